#include "services/texts.h"

#include "platform/file.h"
#include "platform/str.h"

std::string lang_text[100];
std::string help_text[100];
std::string language_code;

void clear_text_tables() {
    for (std::string& line : help_text) line = "";
    for (std::string& line : lang_text) line = "";
}

bool read_text_table(const std::string& path, std::string (&table)[100]) {
    // 100 lines, each at most a line of text across the screen: 64 KiB is plenty.
    TByteStreamRef file = file_open_read(path, 64 * 1024);
    if (!file) return false;
    // A line end closing the last line gives no extra entry: the loop stops at the end.
    for (int i = 0; i < 100 && file_at_end(file) == 0; ++i) table[i] = file_read_line(file);
    file_close(file);
    return true;
}

std::vector<std::string> list_language_files() {
    std::vector<std::string> files;
    TDirListingRef dir = file_dir_open(file_working_dir() + "/game/");
    if (!dir) return files;
    for (std::string name = file_dir_next(dir); !name.empty(); name = file_dir_next(dir))
        if (str_find(name, ".lang", 1) != 0) files.push_back(name);
    file_dir_close(dir);
    return files;
}

int load_language(const std::string& file) {
    if (!read_text_table("game/" + file, lang_text)) return 0;
    // The code drops the last five characters, whatever follows ".lang": "x.lang.bak" gives "x.lan".
    language_code = file.substr(0, file.size() >= 5 ? file.size() - 5 : 0);
    read_text_table("game/" + language_code + ".help.txt", help_text);
    return 0;
}
