// The solution lines of a level source: what the reader takes, what it refuses (naming the line),
// and that the compiled map does not change with them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../tools/levelc/level_map.h"
#include "../tools/levelc/level_source.h"

namespace {

// Feeds short level texts to the level reader and checks the solution it returns, the error it
// throws or the map text written from the result. The tests share one valid level of eight lines
// and append their own lines to it, so the first appended line is number 9 and the expected line
// numbers count on from there. Adding a line to this base or removing one would shift those
// numbers. Its size, 4 by 3, also decides which cells a move may name: x 0 to 3 and y 0 to 2.
const std::string kLevel = "tileset back_1\nsize 4 3\nlayer 0\n1111\n1.11\n1111\n"
                           "generator 0 0 dir=right colour=blue\nout 3 0 colour=blue\n";

// Parses from memory. A refused text leaves here as a levelsrc::SourceError, which the table of
// mistakes below relies on.
levelsrc::Level read(const std::string& text) {
    std::istringstream in(text);
    return levelsrc::read_level(in, "t.level");
}

TEST(LevelSolution, MovesAreReadInOrderWithTheirTimesKindsAndCells) {
    const levelsrc::Level level = read(kLevel + "# the solution\nsolution within=60.5\n"
                                                "move 5.8 down 3 1\n\nmove 12 bridge 1 1\n"
                                                "accelerate 20.125\nmove 0.001 up 0 2\n");
    const levelsrc::Solution& s = level.solution;
    EXPECT_EQ(s.line, 10);
    // Seconds become whole milliseconds: 60.5 gives 60500 here, and 20.125 gives 20125 below.
    EXPECT_EQ(s.within_ms, 60500);
    ASSERT_EQ(s.moves.size(), 4u);
    using M = levelsrc::Move;
    EXPECT_EQ(s.moves[0].type, M::Token);
    EXPECT_EQ(s.moves[0].time_ms, 5800);
    EXPECT_EQ(s.moves[0].kind, 3);
    EXPECT_EQ(s.moves[0].x, 3);
    EXPECT_EQ(s.moves[0].y, 1);
    EXPECT_EQ(s.moves[0].line, 11);
    EXPECT_EQ(s.moves[1].kind, 5);
    EXPECT_EQ(s.moves[1].time_ms, 12000);
    // An accelerate line goes into the same list as the token moves, so its place among them is
    // kept.
    EXPECT_EQ(s.moves[2].type, M::Accelerate);
    EXPECT_EQ(s.moves[2].time_ms, 20125);
    // A move written earlier than the one above it is kept: it runs right after that one.
    EXPECT_EQ(s.moves[3].time_ms, 1);
    EXPECT_EQ(s.moves[3].kind, 1);

    // Nothing to do is a solution too; a source without one has line 0.
    EXPECT_EQ(read(kLevel + "solution within=30\n").solution.moves.size(), 0u);
    EXPECT_EQ(read(kLevel + "solution within=30\n").solution.line, 9);
    EXPECT_EQ(read(kLevel).solution.line, 0);
}

TEST(LevelSolution, MistakesAreRefusedWithTheirLine) {
    // The message is a fragment that starts at the colon after the file name, so it pins the line
    // number without fixing the whole wording.
    struct Case { const char* what; std::string tail; const char* message; };
    const std::vector<Case> cases = {
        {"a move before the solution line", "move 1 up 1 1\n", ":9: 'move' lines belong after"},
        {"an accelerate before it", "accelerate 3\nsolution within=9\n", ":9: 'accelerate' lines belong after"},
        {"two solution lines", "solution within=9\nsolution within=9\n", ":10: the solution is given twice"},
        {"no bound", "solution\n", ":9: say 'solution within=SECONDS'"},
        {"a bound of another name", "solution in=9\n", ":9: say 'solution within"},
        {"a zero bound", "solution within=0\n", ":9: within=0 is not a time"},
        {"a bound that is no number", "solution within=soon\n", ":9: within=soon is not a time"},
        {"an unknown token kind", "solution within=9\nmove 1 diagonal 1 1\n", ":10: 'diagonal' is no token kind"},
        {"a bar slot instead of a kind", "solution within=9\nmove 1 2 1 1\n", ":10: '2' is no token kind"},
        {"a cell off the map", "solution within=9\nmove 1 up 4 0\n", ":10: the cell lies off the map"},
        {"a negative cell", "solution within=9\nmove 1 up 0 -1\n", ":10: the cell lies off the map"},
        {"a cell that is no number", "solution within=9\nmove 1 up a 1\n", ":10: the cell 'a 1' is not two numbers"},
        {"a move without its cell", "solution within=9\nmove 1 up 1\n", ":10: say 'move SECONDS KIND X Y'"},
        {"a negative time", "solution within=9\nmove -1 up 1 1\n", ":10: '-1' is not a time"},
        {"four decimals", "solution within=9\naccelerate 1.2345\n", ":10: '1.2345' is not a time"},
        {"a dot without decimals", "solution within=9\naccelerate 1.\n", ":10: '1.' is not a time"},
        {"accelerate with a cell", "solution within=9\naccelerate 1 2 3\n", ":10: say 'accelerate SECONDS'"},
        {"an object after the solution", "solution within=9\nout 2 2 colour=blue\n",
         ":10: only move and accelerate lines may follow"},
        {"an action after the solution", "trigger 1 2\nsolution within=9\n- hole 1 1\n",
         ":11: only move and accelerate lines may follow"},
    };
    for (const Case& c : cases) {
        try {
            // Getting past this call means the text was accepted. That failure is recorded without
            // leaving the loop, so the remaining cases still run, while an exception of another
            // type would end the test.
            read(kLevel + c.tail);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const levelsrc::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(LevelSolution, TheCompiledMapLeavesTheSolutionOut) {
    std::ostringstream bare, solved;
    levelsrc::write_map(bare, read(kLevel));
    // The added moves must be valid for this map, since a refused line would throw before the
    // outputs could be compared.
    levelsrc::write_map(solved, read(kLevel + "solution within=20\nmove 2 down 3 1\naccelerate 4\n"));
    EXPECT_EQ(bare.str(), solved.str());
}

}  // namespace
