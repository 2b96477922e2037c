// replay: proves that every level can be solved, by playing the solution written in its source
// through the game's own rules, headless, on the virtual clock at 60 frames a second.
//   replay [--level N] [--jobs J] [FOLDER]      every level N.level of FOLDER (default data/levels)
//   replay --critique [--level N] [--jobs J] [FOLDER]
//                                                whether each level is a real puzzle (critique.cpp)
//   replay --level N --trace [--seed K] [--mode M] [--nothing | --variant NAME | --drop K |
//          --shift K:SECONDS] [FOLDER]          one run of level N, every move and the counters
// A traced variant or dropped move (K counts the move lines from 1) runs as the critique runs it:
// for 300 s, giving up a move it cannot make; a shifted move starts at SECONDS, the others as
// written, within the level's bound.
// Per level: the solution under the level's fixed seed (seed number 0) in game mode 0 must complete
// within its bound; from level 2 on, doing nothing for as long must not complete the level; and the
// solution is run under the level's 8 seeds in both game modes, of which at least 6 must complete
// in mode 0. One table line per level; the exit code is 1 when any level fails a check, 2 for a
// source that cannot be read or a bad command line.
// Every run is a fork of one started process, so the game's globals start afresh for each, and up
// to J of them (default: the processors) run at once.
#include <unistd.h>

#include <algorithm>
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
#include "critique.h"
#include "replay_jobs.h"
#include "replay_run.h"
#include "variants.h"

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
    bool critique = false;
    std::string variant;     // a lazy play to trace
    int drop = 0;            // a move to trace without, from 1
    int shift = 0;           // a move to trace at another time, from 1
    int shift_ms = 0;
};

int usage() {
    std::fprintf(stderr,
                 "usage: replay [--level N] [--jobs J] [FOLDER]\n"
                 "       replay --critique [--level N] [--jobs J] [FOLDER]\n"
                 "       replay --level N --trace [--seed K] [--mode M] [--nothing | --variant NAME | --drop K |\n"
                 "              --shift K:SECONDS] [FOLDER]\n"
                 "NAME is nothing, accelerate, reversed, mirror-lr, mirror-ud or earliest.\n"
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
        else if (a == "--critique") o.critique = true;
        else if (a == "--drop") { if (!value(1, 100000, o.drop)) return usage(); }
        else if (a == "--variant") {
            if (i + 1 >= argc) return usage();
            o.variant = argv[++i];
            const auto& names = replay::variant_names();
            if (std::find(names.begin(), names.end(), o.variant) == names.end()) return usage();
        } else if (a == "--shift") {
            if (i + 1 >= argc) return usage();
            const std::string v = argv[++i];
            const auto colon = v.find(':');
            if (colon == std::string::npos || !parse_number(v.substr(0, colon).c_str(), 1, 100000, o.shift) ||
                !levelsrc::detail::parse_seconds(v.substr(colon + 1), o.shift_ms))
                return usage();
        }
        else if (a.rfind("--", 0) == 0) return usage();
        else o.folder = a;
    }
    if (o.trace && (o.level == 0 || o.critique)) return usage();
    if (!o.trace && (o.nothing || !o.variant.empty() || o.drop || o.shift)) return usage();
    if (int(o.nothing) + int(!o.variant.empty()) + int(o.drop != 0) + int(o.shift != 0) > 1) return usage();
    // QUILLIMO_JOBS limits the workers on a shared machine, as it limits the build and the tests.
    const char* jobs_limit = std::getenv("QUILLIMO_JOBS");
    if (o.jobs == 0 && !(jobs_limit && parse_number(jobs_limit, 1, 256, o.jobs)))
        o.jobs = std::max(1u, std::thread::hardware_concurrency());

    // The sources, read and checked with the level compiler's own reader.
    std::map<int, levelsrc::Level> levels;
    std::map<int, std::string> first_lines;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(o.folder, ec)) {
        const fs::path& path = entry.path();
        int n = 0;
        if (path.extension() != ".level" || !parse_number(path.stem().c_str(), 1, 100000, n)) continue;
        // The critique looks at the levels before the chosen one too.
        if (o.level != 0 && n != o.level && !o.critique) continue;
        std::ifstream in(path, std::ios::binary);
        std::getline(in, first_lines[n]);
        in.seekg(0);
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
    if (levels.empty() || (o.level != 0 && !levels.count(o.level))) {
        std::fprintf(stderr, "replay: no level source%s in %s\n",
                     o.level ? (" " + std::to_string(o.level) + ".level").c_str() : "s", o.folder.c_str());
        return 2;
    }
    for (const auto& [n, level] : levels)
        if (level.solution.line == 0) {
            std::fprintf(stderr, "replay: %s/%d.level has no 'solution within=SECONDS' line\n", o.folder.c_str(), n);
            return 2;
        }

    const std::string folder = fs::absolute(o.folder).string();   // before the working folder changes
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

    if (o.critique) {
        std::map<int, replay::CritiqueSource> sources;
        for (auto& [n, level] : levels) sources[n] = {level, first_lines[n]};
        const int code = replay::critique(sources, o.level, folder, o.jobs);
        fs::current_path("/");
        fs::remove_all(scratch, ec);
        return code;
    }

    if (o.trace) {
        const levelsrc::Level& level = levels.begin()->second;
        const levelsrc::Solution& written = level.solution;
        levelsrc::Solution played = written;
        std::string what = std::to_string(written.moves.size()) + " moves";
        replay::RunSpec spec;
        spec.level = levels.begin()->first;
        spec.seed = replay::level_seed(spec.level, o.seed);
        spec.mode = o.mode;
        spec.within_ms = written.within_ms;
        spec.trace = true;
        if (o.drop || o.shift) {
            const size_t k = size_t(std::max(o.drop, o.shift) - 1);
            if (k >= written.moves.size()) {
                std::fprintf(stderr, "replay: level %d has %zu moves\n", spec.level, written.moves.size());
                return 2;
            }
            if (o.drop) {
                played = replay::without_move(written, k);
                what += ", without move " + std::to_string(o.drop);
            } else {
                played = replay::shifted(written, k, o.shift_ms);
                what += ", move " + std::to_string(o.shift) + " at " + std::to_string(o.shift_ms / 1000.0) + " s";
            }
        } else if (!o.variant.empty()) {
            played = replay::variant(written, o.variant);
            what = "the play '" + o.variant + "'";
        }
        if (o.drop || !o.variant.empty()) {
            spec.within_ms = replay::wrong_play_bound_ms;
            spec.give_up = true;
        }
        spec.solution = o.nothing ? nullptr : &played;
        std::fprintf(replay::report, "level %d, seed number %d (%u), mode %d, %s, within %s\n", spec.level, o.seed, spec.seed,
                    spec.mode, o.nothing ? "doing nothing" : what.c_str(),
                    replay::seconds_text(replay::frames_per_second * spec.within_ms / 1000).c_str());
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
    {
        std::vector<replay::RunSpec> specs;
        for (const Job& job : jobs) specs.push_back(job.spec);
        const std::vector<replay::RunResult> results = replay::run_all(specs, o.jobs);
        for (size_t i = 0; i < jobs.size(); ++i) jobs[i].result = results[i];
    }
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
