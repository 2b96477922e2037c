#pragma once
// Process-wide services: start-up of the platform, the clock, date and time text, the console,
// memory figures, window signals, arguments, embedded files, the browser and the process end.
#include <cstddef>
#include <string>

void platform_init();                    // run time, console, sound, loaders, random, files, renderer
// For tools that run the game's rules without showing them: the virtual clock of the test mode,
// displays without a window whose draws do nothing, no sound device and no window events; the
// random numbers start from seed 1 until the tool seeds them.
void platform_init_headless();
void sys_set_args(int argc, char** argv);
int sys_arg_count();                     // arguments after the program's own path
std::string sys_arg(int i);              // 1-based, as the game counts them
void sys_set_app_title(const std::string& title);
std::string sys_app_title();

int sys_time_ms();                       // monotonic; 10,000,000 at start-up (uptime-like), so timers stamped 0 have expired
void sys_sleep_ms(int ms);
std::string sys_date_text();             // "%d %b %Y", English month names
std::string sys_clock_text();            // "%H:%M:%S"
void sys_print_line(const std::string& latin1);   // UTF-8 on standard output, CR LF, flushed

// There is no collector: objects are freed when their last reference goes. These report the bytes
// held by pictures and sounds, and how much of it was released since the last collect.
int sys_collect_garbage();
int sys_managed_bytes();
void sys_track_bytes(long long delta);   // called by the picture and sound loaders

int sys_close_requested();               // cleared when read
int sys_is_suspended();
// SIGTERM and SIGINT end the game rather than ask for a window close. The handler only marks the
// request; every present then calls sys_act_on_termination, which runs the game's handler (once),
// so the game ends from whatever screen is up. Meanwhile the buttons read as released and the
// click wait returns, so no wait that presents nothing keeps the request from being seen.
int sys_termination_requested();         // 1 once a termination signal came
void sys_set_termination_handler(void (*handler)());
void sys_act_on_termination();
void sys_embed_file(const std::string& name, const unsigned char* data, size_t size);
bool sys_embedded_file(const std::string& name, const unsigned char*& data, size_t& size);
void sys_shell_open(const std::string& url);   // http(s) only, xdg-open without a shell, never blocks
[[noreturn]] void sys_exit(int code);    // closes audio and display, ends the process

// Defined by the game: the process entry calls it once and it never returns.
void main_program();
