/*
 * Derives altered plays from a written solution, each on its own copy, so the caller's solution is
 * left unchanged. Whole-play changes are chosen by name; single-move changes take a 0-based index
 * that must be below the number of moves, as it is not checked. A comparison that ignores times
 * and order tells whether an altered play still makes the same moves.
 */
#include "variants.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>

namespace replay {

namespace {

// Token kinds: 1 up, 2 right, 3 down, 4 left, 5 bridge.
int reversed_kind(int kind) { return kind >= 1 && kind <= 4 ? (kind + 1) % 4 + 1 : kind; }
int mirrored_lr_kind(int kind) { return kind == 2 ? 4 : kind == 4 ? 2 : kind; }
int mirrored_ud_kind(int kind) { return kind == 1 ? 3 : kind == 3 ? 1 : kind; }

}  // namespace

const std::vector<std::string>& variant_names() {
    static const std::vector<std::string> names{"nothing", "accelerate", "reversed", "mirror-lr", "mirror-ud",
                                                "earliest"};
    return names;
}

levelsrc::Solution variant(const levelsrc::Solution& written, const std::string& name) {
    levelsrc::Solution s = written;
    if (name == "nothing" || name == "accelerate") {
        s.moves.clear();
        if (name == "accelerate")
            for (int t : {1000, 2000, 3000}) {
                levelsrc::Move m;
                m.type = levelsrc::Move::Accelerate;
                m.time_ms = t;
                s.moves.push_back(m);
            }
        return s;
    }
    for (levelsrc::Move& m : s.moves) {
        // Tested before the move type, so accelerator presses go to 0 as well; the list keeps its
        // written order.
        if (name == "earliest") {
            m.time_ms = 0;
            continue;
        }
        if (m.type != levelsrc::Move::Token) continue;
        if (name == "reversed") {
            // Up (1) becomes (1 + 1) % 4 + 1 = 3, down; left (4) becomes 5 % 4 + 1 = 2, right.
            m.kind = reversed_kind(m.kind);
        } else if (name == "mirror-lr") {
            m.kind = mirrored_lr_kind(m.kind);
        } else if (name == "mirror-ud") {
            m.kind = mirrored_ud_kind(m.kind);
        } else {
            throw std::invalid_argument("no variant " + name);
        }
    }
    return s;
}

levelsrc::Solution without_move(const levelsrc::Solution& written, size_t k) {
    levelsrc::Solution s = written;
    s.moves.erase(s.moves.begin() + long(k));
    return s;
}

levelsrc::Solution shifted(const levelsrc::Solution& written, size_t k, int time_ms) {
    levelsrc::Solution s = written;
    s.moves[k].time_ms = time_ms;
    std::vector<size_t> order(s.moves.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not moves. With times 1000, 2000, 3000 and move 0 shifted to 2500, the order
    // is 1, 0, 2; stability keeps equal times as written.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return s.moves[a].time_ms < s.moves[b].time_ms; });
    std::vector<levelsrc::Move> moves;
    for (size_t i : order) moves.push_back(s.moves[i]);
    s.moves = moves;
    return s;
}

}  // namespace replay

namespace replay {

// Sorting the keys makes order irrelevant while repeated moves still count. Times are left out, so
// "earliest" always matches its source.
bool same_moves(const levelsrc::Solution& a, const levelsrc::Solution& b) {
    auto key = [](const levelsrc::Solution& s) {
        std::vector<std::array<int, 4>> moves;
        for (const levelsrc::Move& m : s.moves) moves.push_back({int(m.type), m.kind, m.x, m.y});
        std::sort(moves.begin(), moves.end());
        return moves;
    };
    return key(a) == key(b);
}

}  // namespace replay
