// The deterministic mode that whole-program tests run the real game in. It is off unless one of
// these environment variables is set (read once, by platform_init):
//
//   QUILLIMO_TEST_CLOCK=1       A virtual clock for sys_time_ms. It starts at 10,000,000 ms and moves
//                               only when the game waits: by 1000/60 ms for each paced present (and
//                               for each poll of a click wait), and by the length of each sleep.
//   QUILLIMO_SCRIPT=path        Input comes from this script alone; the real pointer, buttons, keys,
//                               typed text and window focus are ignored (a real window close still
//                               counts). A script that cannot be read ends the process with code 2.
//   QUILLIMO_CAPTURE=dir        The folder that "capture" lines write into (default: the working
//                               directory, which is the game's folder).
//   QUILLIMO_FAIL_DISPLAY=list  Display opens that fail, as WIDTHxHEIGHTxDEPTH separated by commas,
//                               e.g. "640x480x0,800x600x0" (depth 0 is a window, 32 full screen).
//   QUILLIMO_FRAME_TIMES=path   Every present writes "FRAME MICROSECONDS" (a steady clock) to this
//                               file, every wait poll "idle FRAME", and "mark" lines "mark FRAME NAME";
//                               before each mark and at the end a line "sprites HITS FILLS DIRECT
//                               EVICTIONS BYTES PEAK_BYTES" (the ready-drawn sprites' counts so far);
//                               the frame-time benchmark reads it.
//
// The script holds one event per line, "FRAME COMMAND ARGUMENTS"; blank lines and lines that start
// with '#' are skipped. Frames are counted by presents: the lines of frame n run right after the
// n-th present, so the game sees them in the frame it draws next (frame 0 runs with frame 1). While
// a wait presents nothing (inp_wait_click, and the busy waits that poll through inp_wait_step, such
// as the right-button drag), each of its polls counts as a frame. Lines run in
// frame order, lines of one frame in file order. Commands:
//   move X Y            the pointer moves to (X, Y) in display pixels
//   press B, release B  mouse button B goes down or up (1 left, 2 right, 3 middle)
//   key CODE down|up    the key of that code (input.h) goes down or up
//   text CHARACTERS     the rest of the line is typed, one Latin-1 character per byte
//   close               a window-close request
//   capture NAME        the frame just presented is written to QUILLIMO_CAPTURE/NAME.png
//   mark NAME           names the frames from here on in the QUILLIMO_FRAME_TIMES file
//   end                 audio and display are closed and the process ends with exit code 77
// A line with an unknown command or bad arguments is reported on standard error and skipped.
// Without an "end" line the game runs on after the last event until it ends by itself.
#include "platform/testmode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/sprite_cache.h"
#include "platform/sys.h"

namespace {

struct ScriptLine {
    int frame = 0;
    std::string command;
    std::vector<int> numbers;     // move, press, release, key
    std::string text;             // text, capture; "down"/"up" of key
};

struct TestMode {
    bool virtual_clock = false;
    double clock_ms = 10'000'000.0;
    bool scripted = false;
    std::vector<ScriptLine> script;
    size_t next_line = 0;
    std::string capture_dir;
    bool capture_set = false;
    struct Size { int w, h, depth; };
    std::vector<Size> failing_displays;
    int frame = 0;
    std::function<void()> frame_hook;
    FILE* frame_times = nullptr;
};

TestMode mode;

constexpr double frame_ms = 1000.0 / 60.0;

void report(int line_no, const std::string& line, const char* why) {
    std::fprintf(stderr, "testmode: script line %d skipped (%s): %s\n", line_no, why, line.c_str());
}

// Reads whole numbers from `in` into `out`; false unless exactly `count` of them are there.
bool read_numbers(std::istringstream& in, std::vector<int>& out, size_t count) {
    long long v;
    while (out.size() < count && in >> v) out.push_back(static_cast<int>(v));
    std::string rest;
    return out.size() == count && !(in >> rest);
}

bool parse_line(const std::string& raw, int line_no, ScriptLine& out) {
    std::istringstream in(raw);
    long long frame;
    if (!(in >> frame) || frame < 0 || frame > 1'000'000'000) {
        report(line_no, raw, "bad frame");
        return false;
    }
    out.frame = static_cast<int>(frame);
    in >> out.command;
    const std::string& c = out.command;
    bool ok = true;
    if (c == "move") {
        ok = read_numbers(in, out.numbers, 2);
    } else if (c == "press" || c == "release") {
        ok = read_numbers(in, out.numbers, 1) && out.numbers[0] >= 1 && out.numbers[0] <= 3;
    } else if (c == "key") {
        long long code = 0;
        ok = in >> code >> out.text && (out.text == "down" || out.text == "up") && code > 0 && code < 256;
        out.numbers.push_back(static_cast<int>(code));
    } else if (c == "text") {
        // Everything after the one blank that follows the command, blanks included.
        size_t at = raw.find("text") + 4;
        out.text = at < raw.size() ? raw.substr(at + 1) : "";
    } else if (c == "capture" || c == "mark") {
        ok = static_cast<bool>(in >> out.text);
    } else if (c == "close" || c == "end") {
        std::string rest;
        ok = !(in >> rest);
    } else {
        report(line_no, raw, "unknown command");
        return false;
    }
    if (!ok) report(line_no, raw, "bad arguments");
    return ok;
}

void load_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "testmode: cannot read the script %s\n", path.c_str());
        std::fflush(stderr);
        _exit(2);
    }
    std::string raw;
    for (int line_no = 1; std::getline(in, raw); ++line_no) {
        raw.erase(std::remove(raw.begin(), raw.end(), '\r'), raw.end());
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#') continue;
        ScriptLine line;
        if (parse_line(raw, line_no, line)) mode.script.push_back(line);
    }
    std::stable_sort(mode.script.begin(), mode.script.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
}

void parse_failing_displays(const std::string& list) {
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        TestMode::Size s{};
        char x1 = 0, x2 = 0;
        std::istringstream one(item);
        if (one >> s.w >> x1 >> s.h >> x2 >> s.depth && x1 == 'x' && x2 == 'x')
            mode.failing_displays.push_back(s);
        else if (!item.empty())
            std::fprintf(stderr, "testmode: QUILLIMO_FAIL_DISPLAY entry \"%s\" is not WIDTHxHEIGHTxDEPTH\n", item.c_str());
    }
}

void write_sprite_counts() {
    SpriteCacheStats c = sprite_cache_stats();
    std::fprintf(mode.frame_times, "sprites %lld %lld %lld %lld %zu %zu\n", c.hits, c.fills, c.direct, c.evictions,
                 c.bytes, c.peak_bytes);
}

void run_line(const ScriptLine& line) {
    const std::string& c = line.command;
    if (c == "move") {
        inp_feed_pointer(line.numbers[0], line.numbers[1]);
    } else if (c == "press" || c == "release") {
        inp_feed_button(line.numbers[0], c == "press");
    } else if (c == "key") {
        inp_feed_key(line.numbers[0], line.text == "down");
    } else if (c == "text") {
        inp_feed_text(line.text);
    } else if (c == "close") {
        inp_feed_close_request();
    } else if (c == "capture") {
        std::string dir = mode.capture_set ? mode.capture_dir : ".";
        std::string path = dir + "/" + line.text + ".png";
        if (!gfx_save_backbuffer_png(path)) std::fprintf(stderr, "testmode: cannot capture %s\n", path.c_str());
    } else if (c == "mark") {
        if (mode.frame_times) {
            write_sprite_counts();
            std::fprintf(mode.frame_times, "mark %d %s\n", mode.frame, line.text.c_str());
        }
    } else if (c == "end") {
        if (mode.frame_times) {
            write_sprite_counts();
            std::fflush(mode.frame_times);
        }
        sys_exit(testmode_exit_code);
    }
}

void run_due_lines() {
    while (mode.next_line < mode.script.size() && mode.script[mode.next_line].frame <= mode.frame)
        run_line(mode.script[mode.next_line++]);
    if (mode.frame_hook) mode.frame_hook();
}

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

void testmode_init() {
    if (mode.frame_times) std::fclose(mode.frame_times);
    mode = TestMode{};
    if (const char* times = env("QUILLIMO_FRAME_TIMES")) {
        mode.frame_times = std::fopen(times, "w");
        if (!mode.frame_times) std::fprintf(stderr, "testmode: cannot write the frame times to %s\n", times);
    }
    if (const char* clock = env("QUILLIMO_TEST_CLOCK")) mode.virtual_clock = std::string(clock) != "0";
    if (const char* dir = env("QUILLIMO_CAPTURE")) {
        mode.capture_dir = dir;
        mode.capture_set = true;
    }
    if (const char* list = env("QUILLIMO_FAIL_DISPLAY")) parse_failing_displays(list);
    if (const char* script = env("QUILLIMO_SCRIPT")) {
        mode.scripted = true;
        load_script(script);
    }
}

bool testmode_active() {
    return mode.virtual_clock || mode.scripted || mode.capture_set || !mode.failing_displays.empty() ||
           mode.frame_times;
}

bool testmode_virtual_clock() { return mode.virtual_clock; }

// Frames of 1000/60 ms add up with rounding errors; a hair of tolerance keeps whole milliseconds whole.
long long testmode_clock_ms() { return static_cast<long long>(std::floor(mode.clock_ms + 1e-6)); }

void testmode_advance_clock(double ms) {
    if (mode.virtual_clock && ms > 0) mode.clock_ms += ms;
}

bool testmode_display_fails(int width, int height, int depth) {
    for (const auto& s : mode.failing_displays)
        if (s.w == width && s.h == height && s.depth == depth) return true;
    return false;
}

void testmode_on_present() {
    if (!testmode_active()) return;
    ++mode.frame;
    if (mode.frame_times) {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::fprintf(mode.frame_times, "%d %lld\n", mode.frame, static_cast<long long>(us.count()));
    }
    run_due_lines();
}

int testmode_frame() { return mode.frame; }

bool testmode_scripted_input() { return mode.scripted; }

bool testmode_script_done() { return !mode.scripted || mode.next_line >= mode.script.size(); }

void testmode_idle_frame() {
    ++mode.frame;
    if (mode.frame_times) std::fprintf(mode.frame_times, "idle %d\n", mode.frame);
    testmode_advance_clock(frame_ms);
    run_due_lines();
}

void testmode_use_virtual_clock() { mode.virtual_clock = true; }

void testmode_set_frame_hook(std::function<void()> hook) { mode.frame_hook = std::move(hook); }
