#include "services/log.h"

#include "platform/file.h"
#include "platform/str.h"
#include "platform/sys.h"
#include "services/user_files.h"

int log_enabled = 0;
std::string log_path;

int open_log(const std::string& name) {
    log_path = name.empty() ? user_file("game/" + sys_date_text() + "_log.txt") : name;
    file_create_empty(log_path);
    log_enabled = 1;

    write_log("LOG FILE: " + sys_date_text() + " - " + sys_clock_text());
    write_log("----------------------------------------------");
    write_log("Free memory: GC COLLECT " + str_from_int(sys_collect_garbage()));
    write_log("GCMemAlloced            " + str_from_int(sys_managed_bytes()));
    return 0;
}

int write_log(const std::string& message) {
    if (log_enabled == 0) return 0;

    // Reopened for every line so the file is complete on disk at every moment, even after a crash.
    TByteStreamRef file = file_open(log_path);
    if (!file) {
        file_create_empty(log_path);
        file = file_open(log_path);
    }
    // With a missing or read-only "game/" folder the file line is skipped; the console copy
    // below still appears and nothing else in the game depends on the log.
    if (file) {
        file_seek(file, file_size(file));
        file_write_line(file, sys_clock_text() + " : " + message);
        file_close(file);
    }
    sys_print_line(message);
    return 0;
}

int log_end_of_program() {
    if (log_enabled == 0) return 0;
    write_log("Free memory: GC COLLECT " + str_from_int(sys_collect_garbage()));
    write_log("GCMemAlloced            " + str_from_int(sys_managed_bytes()));
    write_log("-------------------------------");
    write_log(sys_clock_text() + " End of Program");
    write_log("-------------------------------");
    return 0;
}
