/*
 * Forks one child per run, which plays it and sends the result back as text through its own pipe;
 * the parent collects that text once the child has exited. run_all fills the free worker slots
 * first and otherwise waits for a child to end. Its table of running children, keyed by process
 * id, ties each exit to a pipe and a place in the results.
 */
#include "replay_jobs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

namespace replay {

namespace {

// A result travels from the child as one line: outcome, frames, moves done, creatures walking,
// then the reason.
std::string encode(const RunResult& r) {
    // decode reads the reason up to the first newline, so one inside it would cut the rest off.
    std::string why = r.why;
    std::replace(why.begin(), why.end(), '\n', ' ');
    return std::to_string(int(r.outcome)) + " " + std::to_string(r.frames) + " " + std::to_string(r.moves_done) +
           " " + std::to_string(r.walking) + " " + why + "\n";
}

// For example, "2 630 4 1 no token" gives outcome 2, 630 frames, 4 moves done, 1 walking and the
// reason "no token". Empty text, from a child that died before writing, fails at the first number.
RunResult decode(const std::string& text) {
    RunResult r;
    std::istringstream in(text);
    int outcome = int(Outcome::error);
    if (!(in >> outcome >> r.frames >> r.moves_done >> r.walking)) {
        r.outcome = Outcome::error;
        r.why = "the run ended without a result";
        return r;
    }
    r.outcome = Outcome(outcome);
    std::getline(in, r.why);
    if (!r.why.empty() && r.why[0] == ' ') r.why.erase(0, 1);
    return r;
}

}  // namespace

std::vector<RunResult> run_all(const std::vector<RunSpec>& specs, int parallel) {
    std::vector<RunResult> results(specs.size());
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
        RunResult& result = results[it->second.job];
        result = decode(text);
        // A bad exit overrides even a line that decoded well. The status shown is wait's raw
        // value: on Linux _exit(3) appears as 768.
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            result = {Outcome::error, 0, 0, 0, "the run crashed (status " + std::to_string(status) + ")"};
        running.erase(it);
    };
    while (next < specs.size() || !running.empty()) {
        if (next < specs.size() && int(running.size()) < parallel) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::fprintf(report, "replay: pipe: %s\n", std::strerror(errno));
                std::exit(2);
            }
            // Text still buffered here would be copied into the child, which could print it a
            // second time.
            std::fflush(report);
            const pid_t pid = fork();
            if (pid < 0) {
                std::fprintf(report, "replay: fork: %s\n", std::strerror(errno));
                std::exit(2);
            }
            if (pid == 0) {
                close(fds[0]);
                const std::string line = encode(run_level(specs[next]));
                // One short line goes into the pipe whole; the parent reads it after the exit.
                if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
                _exit(0);
            }
            // While the parent held this write end open, the read in finish_one would never reach
            // end of file.
            close(fds[1]);
            running[pid] = {next, fds[0]};
            ++next;
            continue;
        }
        finish_one();
    }
    return results;
}

}  // namespace replay
