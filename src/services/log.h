#pragma once
// The debug log: an optional file of time-stamped lines, each also printed to the console.
// It stays off unless the command line asks for it with a "DEBUG" argument.
#include <string>

extern int log_enabled;        // 1 once the log has been opened
extern std::string log_path;   // the file the lines go to

// Opens the log; "" means "game/" + date + "_log.txt". Writes the four header lines. Returns 0.
int open_log(const std::string& name);
// Appends "<time> : <message>" to the file and prints the message; nothing while the log is off.
int write_log(const std::string& message);
// The closing lines written by the quit sequence; nothing while the log is off.
int log_end_of_program();
