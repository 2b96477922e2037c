// Frame times of the real game, screen by screen: the staged game runs headless in its test mode
// (virtual clock, so nothing waits: every present follows the last at once), driven by scripts
// through every screen, and writes the steady-clock time of each present (QUILLIMO_FRAME_TIMES).
// The script's "mark" lines name the frames that follow. Printed per screen: the frames measured,
// the median, the 95th percentile and the longest time between presents, the median and the 95th
// percentile as a ratio to a present-only frame (an empty frame flushed and presented on the same
// software renderer) measured in this process before the game runs, the verdict against the frame
// budgets (a level's 95th percentile at most 8 ms, any other screen's at most 12 ms, no frame over
// 33 ms), and the ready-drawn sprites' hit rate (draws copied from an entry / draws that could
// have been) and the most bytes they held. Last, the largest peak RSS of the game's runs.
//
// The runs: the front end (language, logo splash, start screen, a new profile, the main menu with
// its high-score table shown in turns, the options and the tutorial); every shipped level from a
// profile saved at that level, in play with the accelerator clicked, paused and resumed; level 1
// played to its end for the result screen and the tally box; and the celebration for 60 s from a
// profile beyond the last level.
//
//   SDL_VIDEODRIVER=dummy ./bench/game_frames_bench [--levels LIST] [--screens LIST]
//     LIST: comma-separated, ranges allowed ("79,86,1-10"); "none" for none. Levels default to every
//     shipped level; screens are front (language to tutorial), result (result screen and tally
//     box) and celebration, all by default. A bare number N is --levels 1-N.
//   QUILLIMO_BENCH_STAGE=/path/to/stage ...   another staged build
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/draw_internal.h"
#include "platform/gfx.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The staged game beside the benchmarks, or the one QUILLIMO_BENCH_STAGE names (to compare builds).
fs::path stage_dir() {
    if (const char* dir = std::getenv("QUILLIMO_BENCH_STAGE")) return dir;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().parent_path() / "stage";
}

// The script of one run, built by frame.
struct Script {
    std::ostringstream text;
    void line(int frame, const std::string& s) { text << frame << ' ' << s << '\n'; }
    void click(int frame, int x, int y) {
        line(frame, "move " + std::to_string(x) + " " + std::to_string(y));
        line(frame + 2, "press 1");
        line(frame + 4, "release 1");
    }
    void key(int frame, int code) {
        line(frame, "key " + std::to_string(code) + " down");
        line(frame + 2, "key " + std::to_string(code) + " up");
    }
    void mark(int frame, const std::string& name) { line(frame, "mark " + name); }
};

// Through the language menu, the logo splash and the start screen to the profile screen.
void to_profiles(Script& s) {
    s.mark(1, "language");
    s.click(20, 320, 240);
    s.mark(40, "splash");
    s.click(60, 320, 240);
    s.mark(80, "start_screen");
    s.click(100, 114, 328);
    s.mark(120, "profile");
}

// A profile file as the game saves it: name line, then score, level, completed, level time and
// shape as 32-bit integers and the two volumes as floats, little-endian.
void write_profile(const fs::path& user, int level) {
    fs::create_directories(user);
    std::ofstream f(user / "BENCH.user", std::ios::binary);
    f << "BENCH\r\n";
    auto i32 = [&f](int32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [&f](float v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    i32(0);
    i32(level);
    i32(0);
    i32(0);
    i32(0);
    f32(1.0f);
    f32(1.0f);
}

struct Frame {
    std::string screen;
    double ms;
};

// The ready-drawn sprites' counters as the test mode writes them.
struct Sprites {
    long long hits = 0, fills = 0, direct = 0, evictions = 0;
    long long peak_bytes = 0;
};
std::map<std::string, Sprites> sprites_by_screen;
long long largest_rss_kb = 0;
std::string largest_rss_run;

// Runs the staged game once in a fresh copy of the stage; the frames between presents, named.
std::vector<Frame> run_game(const fs::path& stage, const std::string& script, int profile_level,
                            const std::string& run_name) {
    char tmpl[] = "/tmp/quillimo-frames.XXXXXX";
    if (!mkdtemp(tmpl)) return {};
    fs::path work = tmpl;
    fs::copy(stage, work, fs::copy_options::recursive);
    for (auto& e : fs::directory_iterator(work / "game"))   // one language: the menu has one button
        if (e.path().filename().string().rfind("Italiano", 0) == 0) fs::remove(e.path());
    fs::create_directories(work / "user");
    if (profile_level > 0) write_profile(work / "user", profile_level);
    std::ofstream(work / "script.txt") << script;
    fs::path times = work / "times.txt";

    std::vector<std::string> env_strings = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                            "QUILLIMO_TEST_CLOCK=1",
                                            "QUILLIMO_SCRIPT=" + (work / "script.txt").string(),
                                            "QUILLIMO_FRAME_TIMES=" + times.string(),
                                            "QUILLIMO_USER_DIR=" + work.string()};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_", 4) != 0 && std::strncmp(*e, "QUILLIMO_", 9) != 0) env_strings.push_back(*e);
    std::vector<char*> envp;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = (work / "quillimo").string();
    char* argv[] = {exe.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fs::path here = fs::current_path();
    fs::current_path(work);   // the game runs in its own folder
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    fs::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    if (spawned == 0 && usage.ru_maxrss > largest_rss_kb) {
        largest_rss_kb = usage.ru_maxrss;
        largest_rss_run = run_name;
    }
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 77)
        std::fprintf(stderr, "game run ended with status %d (see %s)\n", status, work.c_str());

    std::vector<Frame> frames;
    std::ifstream in(times);
    std::string word, screen = "unnamed";
    long long last_us = -1;
    Sprites before;
    while (in >> word) {
        if (word == "sprites") {
            Sprites now;
            long long bytes = 0;
            in >> now.hits >> now.fills >> now.direct >> now.evictions >> bytes >> now.peak_bytes;
            Sprites& s = sprites_by_screen[screen];
            s.hits += now.hits - before.hits;
            s.fills += now.fills - before.fills;
            s.direct += now.direct - before.direct;
            s.evictions += now.evictions - before.evictions;
            s.peak_bytes = std::max(s.peak_bytes, now.peak_bytes);
            before = now;
        } else if (word == "mark") {
            int frame;
            in >> frame >> screen;
        } else if (word == "idle") {
            int frame;
            in >> frame;
            last_us = -1;   // a wait for a click presents nothing: the next gap is no frame
        } else {
            long long us;
            in >> us;
            if (last_us >= 0) frames.push_back({screen, (us - last_us) / 1000.0});
            last_us = us;
        }
    }
    if (spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 77) fs::remove_all(work);
    return frames;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, (size_t)(p * (v.size() - 1) + 0.5));
    return v[i];
}

// An empty frame flushed and presented, as the game's frames are, on the same kind of display.
double present_only_ms() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!gfx_open(640, 480, 0, 60, 0)) return 0.0;
    std::vector<double> ms;
    for (int i = 0; i < 600; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        gfx_flip(0);
        SDL_RenderFlush(gfx_renderer());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    gfx_close();
    return percentile(ms, 0.5);
}

int shipped_levels(const fs::path& stage) {
    int n = 0;
    while (fs::exists(stage / "maps" / (std::to_string(n + 1) + ".map"))) ++n;
    return n;
}

// "79,86,1-10" as numbers in order; "none" or "" as none.
bool parse_list(const std::string& text, std::vector<int>& out) {
    out.clear();
    if (text == "none" || text.empty()) return true;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t dash = item.find('-');
        char* end = nullptr;
        long a = std::strtol(item.c_str(), &end, 10);
        long b = a;
        if (dash != std::string::npos) b = std::strtol(item.c_str() + dash + 1, &end, 10);
        if (end == item.c_str() || *end != '\0' || a < 1 || b < a) return false;
        for (long v = a; v <= b; ++v) out.push_back((int)v);
    }
    return true;
}

bool is_level_screen(const std::string& name) { return name.rfind("level_", 0) == 0; }

}  // namespace

int main(int argc, char** argv) {
    fs::path stage = stage_dir();
    if (stage.empty() || !fs::exists(stage / "quillimo")) {
        std::fprintf(stderr, "no staged game beside the benchmarks (build quillimo_stage first)\n");
        return 1;
    }
    std::vector<int> levels;
    for (int l = 1; l <= shipped_levels(stage); ++l) levels.push_back(l);
    std::set<std::string> screens = {"front", "result", "celebration"};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--levels" || a == "--screens") && i + 1 < argc) {
            std::string value = argv[++i];
            if (a == "--levels") {
                if (!parse_list(value, levels)) {
                    std::fprintf(stderr, "--levels: not a list of levels: %s\n", value.c_str());
                    return 2;
                }
            } else {
                screens.clear();
                std::stringstream in(value);
                std::string name;
                while (std::getline(in, name, ','))
                    if (name == "front" || name == "result" || name == "celebration") screens.insert(name);
                    else if (name != "none") {
                        std::fprintf(stderr, "--screens: front, result, celebration or none, not %s\n", name.c_str());
                        return 2;
                    }
            }
        } else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos) {
            parse_list("1-" + a, levels);
        } else {
            std::fprintf(stderr, "usage: %s [--levels LIST] [--screens LIST]\n", argv[0]);
            return 2;
        }
    }
    double reference = present_only_ms();

    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> by_screen;
    auto add = [&](const std::vector<Frame>& frames) {
        for (const auto& f : frames) {
            if (!by_screen.count(f.screen)) order.push_back(f.screen);
            by_screen[f.screen].push_back(f.ms);
        }
    };

    if (screens.count("front")) {   // the front end
        Script s;
        to_profiles(s);
        s.click(140, 314, 116);   // CREATE
        s.line(150, "text bench");
        s.key(151, 13);
        s.click(160, 314, 116);   // the new name at the top
        s.mark(200, "main_menu");
        s.click(1100, 84, 291);   // OPTIONS
        s.mark(1110, "options");
        s.click(1400, 84, 323);   // BACK
        s.mark(1420, "main_menu");
        s.click(1500, 84, 323);   // TUTORIAL
        s.mark(1510, "tutorial");
        for (int f = 1560; f < 2400; f += 60) s.click(f, 320, 470);   // the next page, below every button
        s.line(2400, "end");
        add(run_game(stage, s.text.str(), 0, "front end"));
    }
    for (int level : levels) {   // every level asked for in play, with a pause
        Script s;
        to_profiles(s);
        s.click(140, 314, 116);   // the saved profile
        s.mark(170, "main_menu");
        s.click(180, 84, 195);    // START
        std::string name = "level_" + std::to_string(level);
        s.mark(200, name);
        s.click(230, 555, 455);   // the accelerator
        for (int f = 260; f < 1200; f += 40) s.click(f, 320, 285);   // closes a hint box, harmless in play
        s.key(900, 27);
        s.mark(910, "pause");
        s.key(1000, 27);
        s.mark(1010, name);
        s.line(1200, "end");
        add(run_game(stage, s.text.str(), level, name));
    }
    if (screens.count("result")) {   // level 1 to its end (it completes by itself near frame 1390): the result screen for its
        // 6 s, then the tally box, closed by its OK
        Script s;
        to_profiles(s);
        s.click(140, 314, 116);
        s.click(180, 84, 195);
        s.mark(200, "level_1");
        s.click(230, 555, 455);
        for (int f = 260; f < 1000; f += 40) s.click(f, 320, 285);
        s.mark(1400, "result");
        s.mark(1780, "tally");
        s.click(2000, 320, 285);
        s.line(2010, "end");
        add(run_game(stage, s.text.str(), 1, "result"));
    }
    if (screens.count("celebration")) {   // the celebration, 60 s, from a profile beyond the last level
        Script s;
        to_profiles(s);
        s.click(140, 314, 116);
        s.click(180, 84, 195);
        s.mark(200, "celebration_first_10s");
        s.mark(800, "celebration_middle");
        s.mark(3200, "celebration_last_10s");
        s.key(3800, 27);
        s.line(3860, "end");
        add(run_game(stage, s.text.str(), 100000, "celebration"));
    }

    std::printf("present-only frame: %.3f ms (median of 600)\n", reference);
    std::printf("%-24s %7s %9s %8s %8s %7s %7s %7s %-7s %8s %8s\n", "screen", "frames", "median ms", "p95 ms",
                "max ms", "med/ref", "p95/ref", "budget", "verdict", "sprites", "peak MB");
    int failed = 0;
    for (const auto& name : order) {
        const auto& v = by_screen[name];
        double med = percentile(v, 0.5), p95 = percentile(v, 0.95), most = percentile(v, 1.0);
        double budget = is_level_screen(name) ? 8.0 : 12.0;
        bool ok = p95 <= budget && most <= 33.0;
        if (!ok) ++failed;
        std::string hit_rate = "-", peak = "-";
        auto sp = sprites_by_screen.find(name);
        if (sp != sprites_by_screen.end()) {
            long long asked = sp->second.hits + sp->second.fills + sp->second.direct;
            char buf[32];
            if (asked > 0) {
                std::snprintf(buf, sizeof buf, "%.1f%%", 100.0 * sp->second.hits / asked);
                hit_rate = buf;
            }
            std::snprintf(buf, sizeof buf, "%.1f", sp->second.peak_bytes / 1048576.0);
            peak = buf;
        }
        std::printf("%-24s %7zu %9.3f %8.3f %8.3f %7.1f %7.1f %7.0f %-7s %8s %8s\n", name.c_str(), v.size(), med, p95,
                    most, reference > 0 ? med / reference : 0.0, reference > 0 ? p95 / reference : 0.0, budget,
                    ok ? "ok" : "OVER", hit_rate.c_str(), peak.c_str());
    }
    std::printf("screens over budget: %d of %zu (level p95 <= 8 ms, other screens p95 <= 12 ms, no frame over 33 ms)\n",
                failed, order.size());
    std::printf("largest peak RSS of a run: %.1f MB (%s)\n", largest_rss_kb / 1024.0, largest_rss_run.c_str());
    return 0;
}
