// Process-wide services: start-up, arguments, the clock, date and time text, the console, memory
// figures, window signals, embedded files, the browser and the end of the process.
#include "platform/sys.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/display_internal.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/sound.h"
#include "platform/str.h"
#include "platform/testmode.h"

extern char** environ;

namespace {

std::vector<std::string> program_args;
std::string app_title;

// Bytes held by pictures and sounds, and how many of them were let go since the last collect.
std::atomic<long long> managed_bytes{0};
std::atomic<long long> released_bytes{0};

struct EmbeddedFile {
    const unsigned char* data;
    size_t size;
};
std::map<std::string, EmbeddedFile> embedded_files;

// A termination signal (kill, Ctrl+C, the desktop's logout) only leaves a mark here; the game acts
// on it at its next present, outside the signal's context (sys_act_on_termination).
volatile std::sig_atomic_t termination_signal = 0;
void (*termination_handler)() = nullptr;
bool termination_handled = false;

void on_termination_signal(int signo) { termination_signal = signo; }

// The clock starts at this figure, so that a timer stamped 0 counts as long expired, as it would on
// a machine that has been up for hours. Counting from our own start (not the machine's) keeps the
// 32-bit figure far from wrapping however long the machine has been running.
constexpr long long clock_start_ms = 10'000'000;

int clamp_to_int(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

std::tm local_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The full path of a program found on PATH, "" when there is none. An empty entry of PATH stands
// for the current folder.
std::string find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

}  // namespace

void platform_init() {
    testmode_init();
    // Past a file-size limit the system would end the process at the very write; ignored, the write
    // fails instead, and the log and the saves handle that like any other failed write (a save
    // keeps the old file).
    std::signal(SIGXFSZ, SIG_IGN);
    // SDL would turn SIGINT and SIGTERM into a window-close request, which most screens take as
    // "pause" or ignore; the game ends on them instead, through its own handler.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        std::fprintf(stderr, "sys: SDL could not start: %s\n", SDL_GetError());
    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    snd_open_device();
    // A scripted run must repeat exactly; otherwise any seed will do until the game sets its own.
    math_random_seed(testmode_active() ? 1 : static_cast<int>(std::time(nullptr)));
}

void platform_init_headless() {
    testmode_init();
    testmode_use_virtual_clock();
    gfx_set_headless(true);
    math_random_seed(1);
}

void sys_set_args(int argc, char** argv) {
    program_args.clear();
    for (int i = 1; i < argc; ++i) program_args.push_back(argv[i]);
}

int sys_arg_count() { return static_cast<int>(program_args.size()); }

std::string sys_arg(int i) {
    if (i < 1 || i > sys_arg_count()) return "";
    return program_args[static_cast<size_t>(i - 1)];
}

// The title is kept as Latin-1 text like every game string; displays opened later take it, and
// an open window takes it at once.
void sys_set_app_title(const std::string& title) {
    app_title = title;
    if (SDL_Window* window = gfx_sdl_window()) SDL_SetWindowTitle(window, str_latin1_to_utf8(title).c_str());
}

std::string sys_app_title() { return app_title; }

int sys_time_ms() {
    if (testmode_virtual_clock()) return clamp_to_int(testmode_clock_ms());
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return clamp_to_int(clock_start_ms + elapsed.count());
}

void sys_sleep_ms(int ms) {
    if (ms <= 0) return;
    if (testmode_virtual_clock()) {
        testmode_advance_clock(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// English month names whatever the locale: the log's file name is built from this text.
std::string sys_date_text() {
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm = local_now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, months[tm.tm_mon % 12], tm.tm_year + 1900);
    return buf;
}

std::string sys_clock_text() {
    std::tm tm = local_now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

void sys_print_line(const std::string& latin1) {
    std::string line = str_latin1_to_utf8(latin1) + "\r\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

// Objects are freed as soon as their last reference goes, so a "collection" has nothing left to
// do; it reports the picture and sound bytes released since the previous call.
int sys_collect_garbage() { return clamp_to_int(released_bytes.exchange(0)); }

int sys_managed_bytes() { return clamp_to_int(managed_bytes.load()); }

void sys_track_bytes(long long delta) {
    managed_bytes += delta;
    if (delta < 0) released_bytes -= delta;
}

int sys_close_requested() {
    inp_pump_events();
    return inp_take_close_request() ? 1 : 0;
}

int sys_termination_requested() { return termination_signal != 0 ? 1 : 0; }

void sys_set_termination_handler(void (*handler)()) { termination_handler = handler; }

void sys_act_on_termination() {
    if (termination_signal == 0 || !termination_handler || termination_handled) return;
    termination_handled = true;   // the handler's own presents (the quit's fade) must not start it again
    termination_handler();
}

int sys_is_suspended() {
    inp_pump_events();
    return inp_suspended() ? 1 : 0;
}

void sys_embed_file(const std::string& name, const unsigned char* data, size_t size) {
    embedded_files[name] = EmbeddedFile{data, size};
}

bool sys_embedded_file(const std::string& name, const unsigned char*& data, size_t& size) {
    auto it = embedded_files.find(name);
    if (it == embedded_files.end()) return false;
    data = it->second.data;
    size = it->second.size;
    return true;
}

// The address goes to xdg-open as its one argument, with no shell in between, so nothing in it is
// ever run as a command. xdg-open is started through a short-lived child, which is reaped at once;
// the browser's process is then nobody's child of ours and the game never waits for it.
void sys_shell_open(const std::string& url) {
    bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) {
        std::fprintf(stderr, "sys: refusing to open %s (only http and https addresses)\n", url.c_str());
        return;
    }
    if (testmode_active()) {   // a headless test run never starts a browser
        std::fprintf(stderr, "sys: test mode, not opening %s\n", url.c_str());
        return;
    }
    std::string program = find_on_path("xdg-open");
    if (program.empty()) {
        std::fprintf(stderr, "sys: cannot open %s: xdg-open not found\n", url.c_str());
        return;
    }
    // Everything the children need is prepared here: after fork they only call exec and _exit.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "sys: cannot open %s: fork failed\n", url.c_str());
        return;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

void sys_exit(int code) {
    snd_close_device();
    gfx_close();
    SDL_Quit();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);
}
