// The altered plays of the critique: which tokens each puts where and when. A wrong kind or order
// here would make the critique judge a different play from the one it names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../tools/levelc/level_source.h"
#include "../tools/replay/variants.h"

namespace {

// Compares altered copies of a written solution with the move lists they should produce. Each test
// parses its moves through the real level reader, wrapped in a small fixed level of 4 by 3 cells,
// and keeps just the solution. The result of `variant`, `shifted` or `without_move` is then turned
// into strings, so that a mismatch prints as readable moves, while `same_moves` is checked
// directly. Moves are written in seconds but compared in milliseconds: "move 1 up 0 2" becomes
// "1000 up 0 2".
levelsrc::Solution read(const std::string& moves) {
    std::istringstream in("tileset back_1\nsize 4 3\nlayer 0\n1111\n1.11\n1111\n"
                          "generator 0 0 dir=right colour=blue\nout 3 0 colour=blue\nsolution within=60\n" +
                          moves);
    return levelsrc::read_level(in, "t.level").solution;
}

// "1000 up 0 2" per move, in play order.
std::vector<std::string> text(const levelsrc::Solution& s) {
    // Indexed by `m.kind`, so the order must match the numeric values of the kinds; 0 is no real
    // direction and shows as "?".
    static const char* const kinds[] = {"?", "up", "right", "down", "left", "bridge"};
    std::vector<std::string> out;
    // An accelerate move is printed without a cell, as it has no kind or position to compare.
    for (const levelsrc::Move& m : s.moves)
        out.push_back(m.type == levelsrc::Move::Accelerate
                          ? std::to_string(m.time_ms) + " accelerate"
                          : std::to_string(m.time_ms) + " " + kinds[m.kind] + " " + std::to_string(m.x) + " " +
                                std::to_string(m.y));
    return out;
}

// Holds every direction once plus a bridge, so each turn shows up in the result. Two moves share
// second 2 on purpose, to test how ties are ordered.
const std::string kMoves = "move 1 up 0 2\nmove 2 right 2 0\nmove 2 bridge 1 1\nmove 3 left 3 2\nmove 4 down 0 0\n";

TEST(ReplayVariants, EachLazyPlayTurnsTheArrowsItNamesOnTheirOwnCells) {
    const levelsrc::Solution written = read(kMoves);
    struct Case { const char* name; std::vector<std::string> moves; };
    // Turning changes a token's direction but never its cell: "mirror-lr" makes "right 2 0" into
    // "left 2 0", still at column 2. The bridge has no direction and passes through the turns
    // unchanged. "earliest" sets each time to 0 and keeps the written order.
    const Case cases[] = {
        {"reversed", {"1000 down 0 2", "2000 left 2 0", "2000 bridge 1 1", "3000 right 3 2", "4000 up 0 0"}},
        {"mirror-lr", {"1000 up 0 2", "2000 left 2 0", "2000 bridge 1 1", "3000 right 3 2", "4000 down 0 0"}},
        {"mirror-ud", {"1000 down 0 2", "2000 right 2 0", "2000 bridge 1 1", "3000 left 3 2", "4000 up 0 0"}},
        {"earliest", {"0 up 0 2", "0 right 2 0", "0 bridge 1 1", "0 left 3 2", "0 down 0 0"}},
        {"nothing", {}},
        {"accelerate", {"1000 accelerate", "2000 accelerate", "3000 accelerate"}},
    };
    for (const Case& c : cases) EXPECT_EQ(text(replay::variant(written, c.name)), c.moves) << c.name;
}

TEST(ReplayVariants, AShiftedMoveRunsAmongTheOthersByItsNewTimeAndTiesKeepTheWrittenOrder) {
    const levelsrc::Solution written = read(kMoves);
    struct Case { size_t move; int time_ms; std::vector<std::string> moves; };
    // The first number is a zero-based index into the written moves. Moving index 4 to 2000 puts
    // "down 0 0" after both moves already at 2000, because it was written after them; index 0
    // moved there comes before them.
    const Case cases[] = {
        // Later than the moves after it, earlier than those before it.
        {1, 3500, {"1000 up 0 2", "2000 bridge 1 1", "3000 left 3 2", "3500 right 2 0", "4000 down 0 0"}},
        {3, 0, {"0 left 3 2", "1000 up 0 2", "2000 right 2 0", "2000 bridge 1 1", "4000 down 0 0"}},
        // Onto another move's time: the written order decides, so the written time changes nothing.
        {2, 2000, {"1000 up 0 2", "2000 right 2 0", "2000 bridge 1 1", "3000 left 3 2", "4000 down 0 0"}},
        {0, 2000, {"2000 up 0 2", "2000 right 2 0", "2000 bridge 1 1", "3000 left 3 2", "4000 down 0 0"}},
        {4, 2000, {"1000 up 0 2", "2000 right 2 0", "2000 bridge 1 1", "2000 down 0 0", "3000 left 3 2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(replay::shifted(written, c.move, c.time_ms)), c.moves) << "move " << c.move << " at " << c.time_ms;
    // Index 2 is the bridge; the other moves keep their times and order.
    EXPECT_EQ(text(replay::without_move(written, 2)),
              (std::vector<std::string>{"1000 up 0 2", "2000 right 2 0", "3000 left 3 2", "4000 down 0 0"}));
}

// `same_moves` compares tokens and cells and ignores times and order.
TEST(ReplayVariants, APlayIsTheSolutionItselfWhenItPutsTheSameTokensOnTheSameCells) {
    const levelsrc::Solution written = read("move 1 down 1 0\nmove 2 bridge 1 1\n");
    EXPECT_TRUE(replay::same_moves(replay::variant(written, "mirror-lr"), written));   // nothing to swap
    EXPECT_TRUE(replay::same_moves(replay::variant(written, "earliest"), written));
    // Both the times and the order differ from the written solution, yet the same two tokens end
    // up on the same cells.
    EXPECT_TRUE(replay::same_moves(read("move 5 bridge 1 1\nmove 6 down 1 0\n"), written));
    EXPECT_FALSE(replay::same_moves(replay::variant(written, "mirror-ud"), written));  // up on (1,0)
    // The number of moves matters too: repeating a token on its own cell makes a different play,
    // and so does leaving one out.
    EXPECT_FALSE(replay::same_moves(read("move 1 down 1 0\nmove 2 bridge 1 1\nmove 3 down 1 0\n"), written));
    EXPECT_FALSE(replay::same_moves(read("move 1 down 1 0\n"), written));
}

}  // namespace
