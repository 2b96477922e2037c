#include "flow/profile_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "flow/worlds.h"
#include "platform/file.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/display.h"
#include "services/log.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "services/texts.h"
#include "services/user_files.h"
#include "widgets/text.h"
#include "world/model.h"

std::string player_name;
int game_completed = 0;

const std::string profile_ending = ".user";

std::string profile_folder() {
    return user_file("user/");
}

namespace {

constexpr int not_saved_line = 61;
// A profile is its name line and seven numbers; the name is a file name, at most 255 bytes, so a
// longer file is damaged.
constexpr size_t profile_max_bytes = 1024;
// Far beyond any level that can exist (the game holds levels 1 to 100), and far enough below
// the int limit that the level's goal, its event timer (level x 1000 ms) and the level after it
// stay in range.
constexpr int profile_max_level = 10000;

// A volume from a damaged file could be anything; the sliders and channels expect 0..1.
float sane_volume(float v) {
    if (std::isnan(v) || v < 0.0f) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// A save that fails (a full disk, a folder gone or made read-only) keeps the file before it; the
// log says so, and so does a box to the player, who would otherwise quit believing the game
// saved. Without a "user/" folder at start-up nothing was ever to be saved, and a termination's
// save has no one to tell.
void tell_not_saved(const std::string& path) {
    write_log("USER: " + path + " could not be saved; the file before it is kept");
    if (!user_folder_at_start || sys_termination_requested()) return;
    show_message_box(screen_center_x - 200, screen_center_y - 200, {lang_text[not_saved_line]}, 2500, 0);
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && str_upper_ascii(a) == str_upper_ascii(b);
}

}  // namespace

bool profile_unreadable(const std::string& path) {
    return file_present(path) && !file_exists(path);
}

bool profile_name_is_safe(const std::string& name) {
    for (unsigned char c : name)
        if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
    return name.find("..") == std::string::npos;
}

std::string profile_path(const std::string& name) {
    std::string file = name + profile_ending;
    std::string path = profile_folder() + file;
    // The name as it is needs no look at the folder (the profile screen loads every profile of
    // a folder that may hold thousands); only a name that differs in case is searched for.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 || !file_present(path)) return path;
    TDirListingRef dir = file_dir_open(profile_folder());
    std::string found;
    for (std::string entry = file_dir_next(dir); !entry.empty(); entry = file_dir_next(dir)) {
        if (entry == file) return path;
        if (found.empty() && same_ignoring_case(entry, file)) found = entry;
    }
    return found.empty() ? path : profile_folder() + found;
}

int save_profile(const std::string& name) {
    if (name.empty()) return 0;
    if (!profile_name_is_safe(name)) {
        write_log("USER: unsafe profile name not saved: " + name);
        return 0;
    }
    const std::string path = profile_path(name);
    if (profile_unreadable(path)) {
        write_log("USER: " + path + " cannot be read, so it is not replaced");
        tell_not_saved(path);
        return 0;
    }
    // Without the folder this fails and nothing is written: the game never makes "user/".
    TByteStreamRef file = file_open_write(path);
    if (!file) {
        tell_not_saved(path);
        return 0;
    }
    file_write_line(file, name);
    file_write_i32(file, score);
    file_write_i32(file, current_level);
    file_write_i32(file, game_completed);
    file_write_i32(file, level_time);
    file_write_i32(file, player_shape);
    file_write_f32(file, music_volume);
    file_write_f32(file, sfx_volume);
    if (file_close(file) != 0) tell_not_saved(path);
    return 0;
}

int load_profile(const std::string& name) {
    // A file that is there but cannot be read is another player's progress that must not be
    // lost: the current player stays, and no save ever goes to that file.
    if (!name.empty() && profile_name_is_safe(name) && profile_unreadable(profile_path(name))) {
        write_log("USER: cannot read " + profile_path(name) + "; the profile is left as it is");
        return -1;
    }
    game_completed = 0;
    if (name.empty()) return 0;
    if (!profile_name_is_safe(name)) {
        write_log("USER: unsafe profile name refused: " + name);
        return 0;
    }
    std::string path = profile_path(name);
    if (!file_present(path)) {
        // Only a profile that does not exist yet is made from the current values.
        save_profile(name);
        player_name = name;
        return 0;
    }
    // A longer file than a profile can be is damaged; its start is read as any short file is.
    TByteStreamRef file = file_open_read_start(path, profile_max_bytes);
    if (!file) return -1;   // it went between the two looks: nothing read, nothing changed
    // A short file reads its missing numbers as 0.
    file_read_line(file);
    score = file_read_i32(file);
    current_level = file_read_i32(file);
    game_completed = file_read_i32(file);
    file_read_i32(file);   // the last level time is kept for the record only
    file_read_i32(file);   // the creature picture is chosen again in the options
    music_volume = sane_volume(file_read_f32(file));
    sfx_volume = sane_volume(file_read_f32(file));
    // Levels count from 1; a damaged file must not send the game to a level that cannot exist,
    // nor one so far out that the formulas built on the level number overflow.
    current_level = std::clamp(current_level, 1, profile_max_level);
    charge_points = score - (score / 5000) * 5000;
    file_close(file);
    player_name = name;
    world_level_counter = current_level % 10;
    return 0;
}
