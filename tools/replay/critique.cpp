// The critique of the levels. Every run is the replay's own: the level's start and play frames
// through the game's rules, headless; only the moves differ from the written solution. The
// solution itself runs under the level's fixed seed (seed number 0) in game mode 0 unless said
// otherwise; a wrong play runs for 300 s and gives up a move it cannot make, as a player would.
//   C1 every move needed   the solution with any one token move left out does not complete.
//   C2 timing is an idea   per level: does the solution with every move at 0 s (each as soon as
//                          its token can be placed) complete? Of the levels 29 to 100, at least 30
//                          must not complete that way.
//   C3 lazy plays fail     doing nothing, the accelerator alone, every arrow reversed, the
//                          arrows mirrored left-right and up-down on their own cells (see
//                          variants.h) all fail or stay open; a play that puts the same tokens
//                          on the same cells as the solution is not tried. Level 1, won by
//                          doing nothing on purpose, is left out.
//   C4 fair windows        each move, the others at their written times, completes the level
//                          (within its bound) from every start time of a span at least 3 s wide
//                          around its written time. The span is searched outward from the written
//                          time in steps of 1 s up to 6 s each way, its edges refined to 0.1 s; a
//                          gap inside a 1 s step goes unseen. A span that reaches a 6 s end is
//                          printed with '>'.
//   C5 no stall            every play of C1 and C3 ends, won or failed, within 300 s.
//   C6 random tokens       the solution completes under at least 7 of the level's 8 seeds in
//                          game mode 0 and in game mode 1.
//   C7 one idea each       the source's first line states the level's idea ("# Level 73:
//                          accelerators win a race."); the level brings at most one mechanic no
//                          level before it has (mechanics.h); each world's exam is its hardest
//                          level: no level of the world needs more moves, and none that needs as
//                          many has a tighter window. The world of level N is (N + 1) / 10 and its
//                          exam the level ending in 8 (levels 99 and 100 have none).
// Breaches that critique_pending.txt lists are reported but pass; a listed breach that no longer
// occurs fails, so the list only shrinks.
#include "critique.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "mechanics.h"
#include "replay_jobs.h"
#include "replay_run.h"
#include "variants.h"

namespace replay {

namespace {

constexpr int seed_count = 8;
constexpr int seeds_needed = 7;
constexpr int window_needed_ms = 3000;
constexpr int window_reach_ms = 6000;
constexpr int window_steps_ms[] = {1000, 500, 100};
constexpr int timing_first_level = 29, timing_last_level = 100, timing_levels_needed = 30;
const char* const lazy_plays[] = {"nothing", "accelerate", "reversed", "mirror-lr", "mirror-ud"};

std::string seconds(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
}

// One run to make, and its result once made.
struct Run {
    RunSpec spec;
    RunResult result;
};

// The runs of the whole critique; solutions are kept here so that the specs can point at them.
class Runs {
public:
    size_t add(int level, const levelsrc::Solution* solution, uint32_t seed, int mode, int within_ms, bool give_up) {
        RunSpec spec;
        spec.level = level;
        spec.seed = seed;
        spec.mode = mode;
        spec.solution = solution;
        spec.within_ms = within_ms;
        spec.give_up = give_up;
        runs_.push_back({spec, {}});
        return runs_.size() - 1;
    }
    const levelsrc::Solution* keep(levelsrc::Solution s) {
        solutions_.push_back(std::move(s));
        return &solutions_.back();
    }
    // Runs every run added since the last call.
    void run(int jobs) {
        std::vector<RunSpec> specs;
        for (size_t i = done_; i < runs_.size(); ++i) specs.push_back(runs_[i].spec);
        const std::vector<RunResult> results = run_all(specs, jobs);
        for (size_t i = 0; i < results.size(); ++i) runs_[done_ + i].result = results[i];
        done_ = runs_.size();
    }
    const RunResult& result(size_t i) const { return runs_[i].result; }
    size_t count() const { return runs_.size(); }

private:
    std::deque<Run> runs_;
    std::deque<levelsrc::Solution> solutions_;
    size_t done_ = 0;
};

// The search for one move's window: the start times tried and whether each completed.
struct Window {
    size_t move = 0;
    int written_ms = 0;
    std::map<int, size_t> probes;   // start time -> run
    int lo = 0, hi = 0;             // the span found so far, every time tried inside it completed
    bool lo_bad = false, hi_bad = false;   // a time tried just beyond the end failed
    int lo_bad_ms = 0, hi_bad_ms = 0;

    int width() const { return hi - lo; }
    bool capped() const {
        return (!hi_bad && hi >= written_ms + window_reach_ms) || (!lo_bad && lo > 0);
    }
};

struct LevelWork {
    int number = 0;
    const CritiqueSource* source = nullptr;
    size_t seed_runs[2][seed_count] = {};
    std::vector<std::pair<size_t, size_t>> drops;   // (move, run) for every token move
    std::map<std::string, size_t> plays;            // lazy plays and "earliest"
    std::vector<Window> windows;
    std::set<std::string> new_mechanics;
    // Results
    bool solved = false;
    int needed = 0, token_moves = 0;
    int tightest = -1;               // ms; -1 when there is no move or the solution fails
    bool tightest_capped = false;    // the search reached its end: the window is at least that wide

    std::string window_text() const {
        return tightest < 0 ? "-" : (tightest_capped ? ">" : "") + seconds(tightest);
    }
    // Whether this level's tightest window is narrower than the other's; a window the search did
    // not see the end of is no narrower than anything as wide.
    bool tighter_than(const LevelWork& other) const {
        if (tightest < 0) return false;
        if (other.tightest < 0) return true;
        return tightest < other.tightest && !tightest_capped;
    }
    std::map<std::string, std::vector<std::string>> breaches;   // "C1" -> what
};

std::string outcome_text(const RunResult& r) {
    switch (r.outcome) {
    case Outcome::complete: return "completes " + seconds_text(r.frames);
    case Outcome::failed: return "fails " + seconds_text(r.frames);
    case Outcome::open: return r.walking ? "open, " + std::to_string(r.walking) + " walking" : "stalls";
    case Outcome::error: return "error: " + r.why;
    }
    return "?";
}

// A wrong play still open at the end of its 300 s: on a dead board, or with creatures that keep
// walking (a loop, or saves and losses that balance).
std::string stall_text(const RunResult& r) {
    const auto counters = r.why.find(" (");   // after "not complete after 300.00 s"
    return std::string(r.walking ? "is still open after 300 s" : "stalls, nothing walking") +
           (counters == std::string::npos ? ": " + r.why : r.why.substr(counters));
}

std::string move_name(const levelsrc::Solution& s, size_t k) {
    static const char* const kinds[] = {"?", "up", "right", "down", "left", "bridge"};
    const levelsrc::Move& m = s.moves[k];
    std::ostringstream text;
    text << "move " << k + 1 << " (line " << m.line << ": ";
    if (m.type == levelsrc::Move::Accelerate)
        text << "accelerate " << m.time_ms / 1000.0 << ")";
    else
        text << m.time_ms / 1000.0 << ' ' << kinds[m.kind] << ' ' << m.x << ' ' << m.y << ")";
    return text.str();
}

// Adds the probes of one refinement step: from each end toward the failed time beyond it.
void add_probes(Window& w, LevelWork& work, Runs& runs, int step_ms, bool first) {
    const levelsrc::Solution& written = work.source->level.solution;
    auto probe = [&](int t) {
        if (t < 0 || w.probes.count(t)) return;
        w.probes[t] = runs.add(work.number, runs.keep(shifted(written, w.move, t)), level_seed(work.number, 0), 0,
                               written.within_ms, false);
    };
    if (first) {
        for (int t = w.written_ms - step_ms; t > w.written_ms - window_reach_ms - step_ms && t + step_ms > 0; t -= step_ms)
            probe(std::max(t, 0));
        for (int t = w.written_ms + step_ms; t <= w.written_ms + window_reach_ms; t += step_ms) probe(t);
        return;
    }
    if (w.lo_bad)
        for (int t = w.lo - step_ms; t > w.lo_bad_ms; t -= step_ms) probe(t);
    if (w.hi_bad)
        for (int t = w.hi + step_ms; t < w.hi_bad_ms; t += step_ms) probe(t);
}

// Walks outward from the written time over the times tried: each end stops at the first failure.
void settle(Window& w, const Runs& runs) {
    w.lo = w.hi = w.written_ms;
    w.lo_bad = w.hi_bad = false;
    for (auto it = w.probes.upper_bound(w.written_ms); it != w.probes.end(); ++it) {
        if (runs.result(it->second).outcome != Outcome::complete) {
            w.hi_bad = true;
            w.hi_bad_ms = it->first;
            break;
        }
        w.hi = it->first;
    }
    for (auto it = std::make_reverse_iterator(w.probes.lower_bound(w.written_ms)); it != w.probes.rend(); ++it) {
        if (runs.result(it->second).outcome != Outcome::complete) {
            w.lo_bad = true;
            w.lo_bad_ms = it->first;
            break;
        }
        w.lo = it->first;
    }
}

// critique_pending.txt: "N C1 C4 ..." per level, "C2" for the count of C2; '#' starts a comment.
struct Pending {
    std::map<int, std::set<std::string>> levels;
    bool timing = false;
    std::vector<std::string> errors;
};

Pending read_pending(const std::string& path) {
    Pending p;
    std::ifstream in(path);
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
        ++line_number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first;
        if (!(words >> first)) continue;
        if (first == "C2") {
            p.timing = true;
            continue;
        }
        int n = 0;
        try {
            n = std::stoi(first);
        } catch (...) {
            p.errors.push_back(path + ":" + std::to_string(line_number) + ": '" + first + "' is no level number");
            continue;
        }
        for (std::string c; words >> c;) {
            if (c.size() != 2 || c[0] != 'C' || c[1] < '1' || c[1] > '7' || c == "C2")
                p.errors.push_back(path + ":" + std::to_string(line_number) + ": '" + c +
                                   "' is no criterion of a level (C1, C3 to C7)");
            else
                p.levels[n].insert(c);
        }
    }
    return p;
}

bool states_idea(const std::string& first_line, int n) {
    for (const char* sep : {":", ","}) {
        const std::string head = "# Level " + std::to_string(n) + sep;
        if (first_line.rfind(head, 0) == 0) {
            std::istringstream rest(first_line.substr(head.size()));
            int words = 0;
            for (std::string w; rest >> w;) ++words;
            return words >= 1;
        }
    }
    return false;
}

}  // namespace

int critique(const std::map<int, CritiqueSource>& all, int chosen, const std::string& folder, int jobs) {
    const auto started = std::chrono::steady_clock::now();
    Runs runs;
    std::vector<LevelWork> work;

    // New mechanics: those of no level numbered below.
    std::set<std::string> seen;
    std::map<int, std::set<std::string>> new_mechanics;
    for (const auto& [n, source] : all) {
        for (const std::string& m : mechanics(source.level))
            if (seen.insert(m).second) new_mechanics[n].insert(m);
    }

    for (const auto& [n, source] : all) {
        if (chosen != 0 && n != chosen) continue;
        LevelWork w;
        w.number = n;
        w.source = &source;
        w.new_mechanics = new_mechanics[n];
        const levelsrc::Solution& written = source.level.solution;
        for (int mode : {0, 1})
            for (int k = 0; k < seed_count; ++k)
                w.seed_runs[mode][k] = runs.add(n, &written, level_seed(n, k), mode, written.within_ms, false);
        for (size_t k = 0; k < written.moves.size(); ++k)
            if (written.moves[k].type == levelsrc::Move::Token)
                w.drops.push_back({k, runs.add(n, runs.keep(without_move(written, k)), level_seed(n, 0), 0,
                                               wrong_play_bound_ms, true)});
        for (const std::string& name : variant_names()) {
            levelsrc::Solution play = variant(written, name);
            if (name != "earliest" && same_moves(play, written)) continue;   // the solution itself
            w.plays[name] = runs.add(n, runs.keep(play), level_seed(n, 0), 0, wrong_play_bound_ms, true);
        }
        for (size_t k = 0; k < written.moves.size(); ++k) {
            Window win;
            win.move = k;
            win.written_ms = written.moves[k].time_ms;
            w.windows.push_back(win);
        }
        work.push_back(std::move(w));
    }
    // The windows' first probes go with the other runs; each refinement is a round of its own.
    for (LevelWork& w : work)
        for (Window& win : w.windows) add_probes(win, w, runs, window_steps_ms[0], true);
    runs.run(jobs);
    for (size_t step = 1; step < std::size(window_steps_ms); ++step) {
        for (LevelWork& w : work)
            for (Window& win : w.windows) {
                settle(win, runs);
                add_probes(win, w, runs, window_steps_ms[step], false);
            }
        runs.run(jobs);
    }

    // Verdicts.
    int errors = 0;
    for (LevelWork& w : work) {
        const levelsrc::Solution& written = w.source->level.solution;
        const std::string N = std::to_string(w.number);
        auto breach = [&](const char* c, const std::string& what) { w.breaches[c].push_back(what); };
        auto error = [&](const std::string& what) {
            ++errors;
            w.breaches["error"].push_back(what);
        };
        const RunResult& fixed = runs.result(w.seed_runs[0][0]);
        w.solved = fixed.outcome == Outcome::complete;
        if (!w.solved) error("the solution does not complete it: " + fixed.why);

        w.token_moves = int(w.drops.size());
        for (const auto& [k, run] : w.drops) {
            const RunResult& r = runs.result(run);
            if (r.outcome == Outcome::complete)
                breach("C1", "without " + move_name(written, k) + " it " + outcome_text(r));
            else
                ++w.needed;
            if (r.outcome == Outcome::open) breach("C5", "without " + move_name(written, k) + " it " + stall_text(r));
            if (r.outcome == Outcome::error) error("without " + move_name(written, k) + ": " + r.why);
        }
        for (const char* name : lazy_plays) {
            // Level 1 is won by doing nothing on purpose: the player watches the creatures walk.
            if (!w.plays.count(name) || w.number == 1) continue;
            const RunResult& r = runs.result(w.plays[name]);
            if (r.outcome == Outcome::complete) breach("C3", std::string(name) + " " + outcome_text(r));
            if (r.outcome == Outcome::open) breach("C5", std::string(name) + " " + stall_text(r));
            if (r.outcome == Outcome::error) error(std::string(name) + ": " + r.why);
        }
        if (runs.result(w.plays["earliest"]).outcome == Outcome::error)
            error("earliest: " + runs.result(w.plays["earliest"]).why);

        if (w.solved)
            for (Window& win : w.windows) {
                settle(win, runs);
                if (w.tightest < 0 || win.width() < w.tightest || (win.width() == w.tightest && !win.capped())) {
                    w.tightest = win.width();
                    w.tightest_capped = win.capped();
                }
                if (win.width() < window_needed_ms)
                    breach("C4", move_name(written, win.move) + " completes only from " + seconds(win.lo) + " to " +
                                     seconds(win.hi) + " (" + seconds(win.width()) + ")");
            }

        int complete[2] = {0, 0};
        for (int mode : {0, 1})
            for (int k = 0; k < seed_count; ++k)
                complete[mode] += runs.result(w.seed_runs[mode][k]).outcome == Outcome::complete;
        for (int mode : {0, 1})
            if (complete[mode] < seeds_needed) {
                std::string text = "completes under " + std::to_string(complete[mode]) + " of 8 seeds in mode " +
                                   std::to_string(mode);
                for (int k = 0; k < seed_count; ++k)
                    if (runs.result(w.seed_runs[mode][k]).outcome != Outcome::complete)
                        text += "; seed " + std::to_string(k) + " " + outcome_text(runs.result(w.seed_runs[mode][k]));
                breach("C6", text);
            }

        if (!states_idea(w.source->first_line, w.number))
            breach("C7", "the first line does not state the idea as '# Level " + N + ": ...' (it is '" +
                             w.source->first_line + "')");
        if (w.new_mechanics.size() > 1) {
            std::string text = "brings " + std::to_string(w.new_mechanics.size()) + " new mechanics:";
            for (const std::string& m : w.new_mechanics) text += " " + m + ",";
            text.pop_back();
            breach("C7", text);
        }
    }

    // The exams, against the levels of their worlds in this critique.
    std::map<int, std::string> exam_measure;
    for (LevelWork& exam : work) {
        if (exam.number % 10 != 8) continue;
        const int world = (exam.number + 1) / 10;
        std::vector<const LevelWork*> others;
        for (const LevelWork& w : work)
            if ((w.number + 1) / 10 == world && w.number != exam.number) others.push_back(&w);
        if (others.empty()) continue;
        std::string text;
        for (const LevelWork* w : others) {
            if (w->needed > exam.needed)
                text += " level " + std::to_string(w->number) + " needs " + std::to_string(w->needed) + " moves;";
            else if (w->needed == exam.needed && w->tighter_than(exam))
                text += " level " + std::to_string(w->number) + " needs as many and has a window of " +
                        w->window_text() + ";";
        }
        std::string measure = "exam of world " + std::to_string(world) + ": needs " + std::to_string(exam.needed) +
                              " moves, window " + exam.window_text() +
                              "; the world (level needed/window):";
        for (const LevelWork* w : others)
            measure += " " + std::to_string(w->number) + " " + std::to_string(w->needed) + "/" + w->window_text();
        exam_measure[exam.number] = measure;
        if (!text.empty()) {
            text.pop_back();
            exam.breaches["C7"].push_back("not the hardest of its world:" + text);
        }
    }

    // The pending list, and the report.
    const std::string pending_path = folder + "/" + pending_file_name;
    const Pending pending = read_pending(pending_path);
    std::vector<std::string> failures = pending.errors;
    std::map<std::string, int> breach_counts;
    int levels_breaching = 0;
    std::fprintf(report,
                 "level moves needed  window   earliest play       C1234567  (+ holds, x breach, p breach listed in %s;\n"
                 "                                                             C2: + the earliest play fails, . it completes)\n",
                 pending_file_name);
    int timing_fails = 0, timing_levels = 0;
    for (LevelWork& w : work) {
        const RunResult& earliest = runs.result(w.plays["earliest"]);
        const bool earliest_completes = earliest.outcome == Outcome::complete;
        if (w.number >= timing_first_level && w.number <= timing_last_level) {
            ++timing_levels;
            timing_fails += !earliest_completes;
        }
        auto listed = [&](const std::string& c) {
            auto it = pending.levels.find(w.number);
            return it != pending.levels.end() && it->second.count(c) != 0;
        };
        std::string verdicts;
        for (char c = '1'; c <= '7'; ++c) {
            const std::string name = std::string("C") + c;
            if (c == '2')
                verdicts += earliest_completes ? '.' : '+';
            else if (!w.breaches.count(name))
                verdicts += '+';
            else
                verdicts += listed(name) ? 'p' : 'x';
        }
        const std::string window = w.window_text();
        std::fprintf(report, "%5d %5zu %3d/%-3d %8s   %-19s %s\n", w.number, w.source->level.solution.moves.size(),
                     w.needed, w.token_moves, window.c_str(), outcome_text(earliest).substr(0, 19).c_str(),
                     verdicts.c_str());
        if (!w.breaches.empty()) ++levels_breaching;
        for (const auto& [c, whats] : w.breaches) {
            ++breach_counts[c];
            for (const std::string& what : whats) std::fprintf(report, "        %s %s\n", c.c_str(), what.c_str());
            if (c == "error" || !listed(c))
                failures.push_back("level " + std::to_string(w.number) + " breaches " + c +
                                   (c == "error" ? "" : ", which " + std::string(pending_file_name) + " does not list"));
        }
        if (exam_measure.count(w.number)) std::fprintf(report, "        %s\n", exam_measure[w.number].c_str());
        if (auto it = pending.levels.find(w.number); it != pending.levels.end())
            for (const std::string& c : it->second)
                if (!w.breaches.count(c))
                    failures.push_back("level " + std::to_string(w.number) + " no longer breaches " + c +
                                       ": take it off " + pending_file_name);
    }
    // The count of C2 holds for a critique of the whole folder only.
    std::string timing = "-";
    if (chosen == 0) {
        for (const auto& [n, criteria] : pending.levels)
            if (!all.count(n))
                failures.push_back(std::string(pending_file_name) + " lists level " + std::to_string(n) +
                                   ", which the folder does not hold");
        const int needed = std::min(timing_levels_needed, timing_levels);
        timing = std::to_string(timing_fails) + "/" + std::to_string(needed);
        const bool short_of = timing_fails < needed;
        if (short_of && !pending.timing)
            failures.push_back("only " + std::to_string(timing_fails) + " of the levels " +
                               std::to_string(timing_first_level) + " to " + std::to_string(timing_last_level) +
                               " fail with every move at its earliest, " + std::to_string(needed) + " needed (C2)");
        if (!short_of && pending.timing)
            failures.push_back("C2 holds now: take its line off " + std::string(pending_file_name));
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(report, "critique: %zu levels, %d with breaches: C1 %d, C2 %s, C3 %d, C4 %d, C5 %d, C6 %d, C7 %d, errors %d; "
                 "%zu runs in %.0f s on %d workers\n",
                 work.size(), levels_breaching, breach_counts["C1"], timing.c_str(), breach_counts["C3"],
                 breach_counts["C4"], breach_counts["C5"], breach_counts["C6"], breach_counts["C7"], errors,
                 runs.count(), took, jobs);
    for (const std::string& f : failures) std::fprintf(report, "FAIL %s\n", f.c_str());
    std::fflush(report);
    return failures.empty() ? 0 : 1;
}

}  // namespace replay
