// replay: proves that every level can be solved, by playing the solution written in its source
// through the game's own rules, headless, on the virtual clock at 60 frames a second.
//   replay [--level N] [--jobs J] [FOLDER]      every level N.level of FOLDER (default data/levels)
//   replay --level N --trace [--seed K] [--mode M] [--nothing] [FOLDER]
//                                                one run of level N, every move and the counters
// Per level: the solution under the level's fixed seed (seed number 0) in game mode 0 must complete
// within its bound; from level 2 on, doing nothing for as long must not complete the level; and the
// solution is run under the level's 8 seeds in both game modes, of which at least 6 must complete
// in mode 0. One table line per level; the exit code is 1 when any level fails a check, 2 for a
// source that cannot be read or a bad command line.
// Every run is a fork of one started process, so the game's globals start afresh for each, and up
// to J of them (default: the processors) run at once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../levelc/level_map.h"
#include "../levelc/level_source.h"
#include "replay_run.h"

namespace fs = std::filesystem;

namespace {

constexpr int seed_count = 8;
constexpr int seeds_needed = 6;

struct Options {
    std::string folder = "data/levels";
    int level = 0;
    int jobs = 0;
    bool trace = false;
    int seed = 0;
    int mode = 0;
    bool nothing = false;
};

int usage() {
    std::fprintf(stderr,
                 "usage: replay [--level N] [--jobs J] [FOLDER]\n"
                 "       replay --level N --trace [--seed K] [--mode M] [--nothing] [FOLDER]\n"
                 "FOLDER holds the level sources N.level (default data/levels).\n");
    return 2;
}

bool parse_number(const char* text, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

struct Job {
    int level = 0;
    replay::RunSpec spec;
    enum Kind { solution, nothing } kind = solution;
    int seed_number = 0;
    replay::RunResult result;
};

// A result travels from the child as one line: outcome, frames, moves done, then the reason.
std::string encode(const replay::RunResult& r) {
    std::string why = r.why;
    std::replace(why.begin(), why.end(), '\n', ' ');
    return std::to_string(int(r.outcome)) + " " + std::to_string(r.frames) + " " + std::to_string(r.moves_done) +
           " " + why + "\n";
}

replay::RunResult decode(const std::string& text) {
    replay::RunResult r;
    std::istringstream in(text);
    int outcome = int(replay::Outcome::error);
    if (!(in >> outcome >> r.frames >> r.moves_done)) {
        r.outcome = replay::Outcome::error;
        r.why = "the run ended without a result";
        return r;
    }
    r.outcome = replay::Outcome(outcome);
    std::getline(in, r.why);
    if (!r.why.empty() && r.why[0] == ' ') r.why.erase(0, 1);
    return r;
}

// Runs every job in its own child, at most `jobs` at a time.
void run_all(std::vector<Job>& jobs, int parallel) {
    struct Running { size_t job; int pipe; };
    std::map<pid_t, Running> running;
    size_t next = 0;
    auto finish_one = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        auto it = running.find(pid);
        if (it == running.end()) return;
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(it->second.pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        close(it->second.pipe);
        Job& job = jobs[it->second.job];
        job.result = decode(text);
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            job.result = {replay::Outcome::error, 0, 0, "the run crashed (status " + std::to_string(status) + ")"};
        running.erase(it);
    };
    while (next < jobs.size() || !running.empty()) {
        if (next < jobs.size() && int(running.size()) < parallel) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::fprintf(replay::report, "replay: pipe: %s\n", std::strerror(errno));
                std::exit(2);
            }
            std::fflush(replay::report);
            const pid_t pid = fork();
            if (pid < 0) {
                std::fprintf(replay::report, "replay: fork: %s\n", std::strerror(errno));
                std::exit(2);
            }
            if (pid == 0) {
                close(fds[0]);
                const std::string line = encode(replay::run_level(jobs[next].spec));
                // One short line goes into the pipe whole; the parent reads it after the exit.
                if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
                _exit(0);
            }
            close(fds[1]);
            running[pid] = {next, fds[0]};
            ++next;
            continue;
        }
        finish_one();
    }
}

// Level 1 may be won by doing nothing; from level 2 on that is a fault, written in capitals.
const char* nothing_text(int level, const replay::RunResult& r, char* buffer, size_t size) {
    switch (r.outcome) {
    case replay::Outcome::complete:
        std::snprintf(buffer, size, "%s %s", level >= 2 ? "WINS" : "wins", replay::seconds_text(r.frames).c_str());
        break;
    case replay::Outcome::failed: std::snprintf(buffer, size, "fails %s", replay::seconds_text(r.frames).c_str()); break;
    case replay::Outcome::open: std::snprintf(buffer, size, "open"); break;
    case replay::Outcome::error: std::snprintf(buffer, size, "error"); break;
    }
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](int lo, int hi, int& out) { return i + 1 < argc && parse_number(argv[++i], lo, hi, out); };
        if (a == "--level") { if (!value(1, 100000, o.level)) return usage(); }
        else if (a == "--jobs") { if (!value(1, 256, o.jobs)) return usage(); }
        else if (a == "--seed") { if (!value(0, seed_count - 1, o.seed)) return usage(); }
        else if (a == "--mode") { if (!value(0, 1, o.mode)) return usage(); }
        else if (a == "--trace") o.trace = true;
        else if (a == "--nothing") o.nothing = true;
        else if (a.rfind("--", 0) == 0) return usage();
        else o.folder = a;
    }
    if (o.trace && o.level == 0) return usage();
    if (o.jobs == 0) o.jobs = std::max(1u, std::thread::hardware_concurrency());

    // The sources, read and checked with the level compiler's own reader.
    std::map<int, levelsrc::Level> levels;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(o.folder, ec)) {
        const fs::path& path = entry.path();
        int n = 0;
        if (path.extension() != ".level" || !parse_number(path.stem().c_str(), 1, 100000, n)) continue;
        if (o.level != 0 && n != o.level) continue;
        std::ifstream in(path, std::ios::binary);
        try {
            levels[n] = levelsrc::read_level(in, path.string());
        } catch (const levelsrc::SourceError& e) {
            std::fprintf(stderr, "replay: %s\n", e.what());
            return 2;
        }
    }
    if (ec) {
        std::fprintf(stderr, "replay: cannot read the folder %s: %s\n", o.folder.c_str(), ec.message().c_str());
        return 2;
    }
    if (levels.empty()) {
        std::fprintf(stderr, "replay: no level source%s in %s\n",
                     o.level ? (" " + std::to_string(o.level) + ".level").c_str() : "s", o.folder.c_str());
        return 2;
    }
    for (const auto& [n, level] : levels)
        if (level.solution.line == 0) {
            std::fprintf(stderr, "replay: %s/%d.level has no 'solution within=SECONDS' line\n", o.folder.c_str(), n);
            return 2;
        }

    // The compiled maps go into a folder of our own, which the game reads as its working folder.
    std::string scratch = (fs::temp_directory_path() / "quillimo-replay-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        std::perror("replay: mkdtemp");
        return 2;
    }
    fs::create_directories(fs::path(scratch) / "maps");
    for (const auto& [n, level] : levels) {
        std::ofstream out(fs::path(scratch) / "maps" / (std::to_string(n) + ".map"), std::ios::binary);
        levelsrc::write_map(out, level);
    }
    fs::current_path(scratch);
    replay::start_headless_game();

    if (o.trace) {
        const levelsrc::Level& level = levels.begin()->second;
        replay::RunSpec spec;
        spec.level = levels.begin()->first;
        spec.seed = replay::level_seed(spec.level, o.seed);
        spec.mode = o.mode;
        spec.solution = o.nothing ? nullptr : &level.solution;
        spec.within_ms = level.solution.within_ms;
        spec.trace = true;
        std::fprintf(replay::report, "level %d, seed number %d (%u), mode %d, %s, within %s\n", spec.level, o.seed, spec.seed,
                    spec.mode, o.nothing ? "doing nothing" : (std::to_string(level.solution.moves.size()) + " moves").c_str(),
                    replay::seconds_text(replay::frames_per_second * level.solution.within_ms / 1000).c_str());
        const replay::RunResult r = replay::run_level(spec);
        fs::remove_all(scratch, ec);
        return r.outcome == replay::Outcome::complete ? 0 : 1;
    }

    const auto started = std::chrono::steady_clock::now();
    std::vector<Job> jobs;
    for (const auto& [n, level] : levels) {
        for (int mode : {0, 1})
            for (int k = 0; k < seed_count; ++k) {
                Job job;
                job.level = n;
                job.seed_number = k;
                job.spec = {n, replay::level_seed(n, k), mode, &level.solution, level.solution.within_ms, false};
                jobs.push_back(job);
            }
        Job nothing;
        nothing.level = n;
        nothing.kind = Job::nothing;
        nothing.spec = {n, replay::level_seed(n, 0), 0, nullptr, level.solution.within_ms, false};
        jobs.push_back(nothing);
    }
    run_all(jobs, o.jobs);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::fprintf(replay::report, "level  moves   solved  mode 0  mode 1  nothing done\n");
    std::vector<std::string> faults;
    for (const auto& [n, level] : levels) {
        int complete[2] = {0, 0};
        const Job* fixed = nullptr;
        const Job* nothing = nullptr;
        std::vector<std::string> seed_faults;
        for (const Job& job : jobs) {
            if (job.level != n) continue;
            if (job.kind == Job::nothing) {
                nothing = &job;
                continue;
            }
            if (job.result.outcome == replay::Outcome::complete) ++complete[job.spec.mode];
            else if (job.spec.mode == 0)
                seed_faults.push_back("seed " + std::to_string(job.seed_number) + ": " + job.result.why);
            if (job.spec.mode == 0 && job.seed_number == 0) fixed = &job;
        }
        char nothing_buffer[48];
        std::fprintf(replay::report, "%5d  %5zu  %7s  %4d/8  %4d/8  %s\n", n, level.solution.moves.size(),
                    fixed->result.outcome == replay::Outcome::complete
                        ? replay::seconds_text(fixed->result.frames).c_str()
                        : "-",
                    complete[0], complete[1], nothing_text(n, nothing->result, nothing_buffer, sizeof nothing_buffer));
        const std::string name = "level " + std::to_string(n);
        if (fixed->result.outcome != replay::Outcome::complete)
            faults.push_back(name + ": the solution does not complete it under its fixed seed in mode 0: " +
                             fixed->result.why);
        if (nothing->result.outcome == replay::Outcome::error)
            faults.push_back(name + ": the run doing nothing went wrong: " + nothing->result.why);
        if (n >= 2 && nothing->result.outcome == replay::Outcome::complete)
            faults.push_back(name + ": doing nothing completes it, after " +
                             replay::seconds_text(nothing->result.frames));
        if (complete[0] < seeds_needed) {
            std::string text = name + ": the solution completes under only " + std::to_string(complete[0]) +
                               " of 8 seeds in mode 0 (at least 6 needed): it depends on luck";
            // When the fixed seed fails too, its line above already says why.
            if (fixed->result.outcome == replay::Outcome::complete)
                for (const std::string& s : seed_faults) text += "\n    " + s;
            faults.push_back(text);
        }
    }
    std::fprintf(replay::report, "%zu levels, %zu runs in %.1f s on %d workers\n", levels.size(), jobs.size(), seconds, o.jobs);
    fs::current_path("/");
    fs::remove_all(scratch, ec);
    std::fflush(replay::report);
    for (const std::string& f : faults) std::fprintf(replay::report, "FAIL %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}
