#include "flow/hiscore_table.h"

#include "flow/profile_file.h"
#include "platform/file.h"
#include "platform/str.h"
#include "services/log.h"
#include "services/texts.h"
#include "services/user_files.h"
#include "world/model.h"

int hiscore_scores[hiscore_entries] = {};
int hiscore_levels[hiscore_entries] = {};
std::string hiscore_names[hiscore_entries];
int hiscore_completed[hiscore_entries] = {};
int hiscore_times[hiscore_entries] = {};

namespace {

// "user/hiscore.dat" in the player's folder.
std::string hiscore_path() { return user_file("user/hiscore.dat"); }
// Ten records of 18 bytes and a name, which is at most a profile name (a file name, 255 bytes).
constexpr size_t hiscore_max_bytes = 4096;

void fill_default_table() {
    for (int i = 0; i < hiscore_entries; ++i) {
        hiscore_scores[i] = 10000 - 1000 * i;
        hiscore_levels[i] = 1;
        hiscore_names[i] = "Quillimo";
        hiscore_completed[i] = 0;
        hiscore_times[i] = 0;
    }
}

// A name is one line of the file: an LF or NUL inside it would end the line early on reading
// and shift every later record, so those characters never reach the file (a CR is dropped on
// reading anyway).
std::string line_safe(const std::string& name) {
    std::string out;
    for (char c : name)
        if (c != '\n' && c != '\r' && c != '\0') out += c;
    return out;
}

}  // namespace

int load_hiscores() {
    TByteStreamRef file = file_open_read(hiscore_path(), hiscore_max_bytes);
    if (!file && file_exists(hiscore_path())) {
        // Damaged (larger than any table): play with the default table, and leave the file alone
        // until the quit sequence saves the table of this run.
        write_log("Hiscore file cannot be read: " + hiscore_path());
        fill_default_table();
        return 0;
    }
    if (!file) {
        write_log("No file found!");
        fill_default_table();
        save_hiscores();
        return 0;
    }
    // Past the end the stream reads numbers as 0 and lines as "", so a short file still fills
    // all ten entries.
    for (int i = 0; i < hiscore_entries; ++i) {
        hiscore_scores[i] = file_read_i32(file);
        hiscore_levels[i] = file_read_i32(file);
        hiscore_names[i] = file_read_line(file);
        hiscore_completed[i] = file_read_i32(file);
        hiscore_times[i] = file_read_i32(file);
    }
    file_close(file);
    return 0;
}

int save_hiscores() {
    TByteStreamRef file = file_open_write(hiscore_path());
    if (!file) {
        write_log("Hiscore file not written: " + hiscore_path());
        return -1;
    }
    long long expected_bytes = 0;
    for (int i = 0; i < hiscore_entries; ++i) {
        const std::string name = line_safe(hiscore_names[i]);
        file_write_i32(file, hiscore_scores[i]);
        file_write_i32(file, hiscore_levels[i]);
        file_write_line(file, name);
        file_write_i32(file, hiscore_completed[i]);
        file_write_i32(file, hiscore_times[i]);
        expected_bytes += static_cast<long long>(name.size()) + 18;
    }
    // A full disk stops the writes short: the stream's position then lags behind the table.
    const bool complete = file_pos(file) == expected_bytes;
    file_close(file);
    if (!complete) {
        write_log("Hiscore file not written in full: " + hiscore_path());
        return -1;
    }
    return 0;
}

int insert_hiscore(int score, const std::string& name, int level) {
    if (score == 0) return 0;
    int place = 0;
    while (place < hiscore_entries && hiscore_scores[place] >= score) ++place;
    if (place == hiscore_entries) return 0;

    for (int i = hiscore_entries - 1; i > place; --i) {
        hiscore_scores[i] = hiscore_scores[i - 1];
        hiscore_levels[i] = hiscore_levels[i - 1];
        hiscore_names[i] = hiscore_names[i - 1];
        hiscore_completed[i] = hiscore_completed[i - 1];
        hiscore_times[i] = hiscore_times[i - 1];
    }
    hiscore_scores[place] = score;
    hiscore_levels[place] = level;
    hiscore_names[place] = name;
    hiscore_completed[place] = game_completed;
    hiscore_times[place] = level_time;
    return 0;
}
