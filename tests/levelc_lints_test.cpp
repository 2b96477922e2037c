// The level compiler's author checks: each small source shows one mistake the game would accept.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../tools/levelc/lints.h"

namespace {

std::vector<std::string> lint(const std::string& text, const levelsrc::LintContext& context = {}) {
    std::istringstream in(text);
    const levelsrc::Level level = levelsrc::read_level(in, "t.level");
    return levelsrc::lint_level(level, "t.level", context);
}

std::string joined(const std::vector<std::string>& findings) {
    std::string all;
    for (const auto& f : findings) all += f + "\n";
    return all;
}

// A 10 x 5 board: a corridor in row 2 from the generator to an OUT, and a second island on the right.
const std::string kBoard = "tileset back_1\nsize 10 5\nlayer 0\n"
                           "..........\n"
                           ".#####.##.\n"
                           ".#####.##.\n"
                           ".#####.##.\n"
                           "..........\n"
                           "generator 1 2 dir=right colour=blue\n";

TEST(LevelLints, FindsEachMistakeAndOnlyThat) {
    struct Case {
        const char* what;
        std::string objects;
        const char* finding;   // "" when the level is fine
    };
    const Case cases[] = {
        {"an OUT on the generator's island", "out 4 2 colour=blue\n", ""},
        {"an OUT across a gap", "out 8 2 colour=blue\n", "no creature can ever reach this OUT"},
        {"a teleporter across the gap", "out 8 2 colour=blue\nteleporter 3 2 to=7,2 exit=right\n", ""},
        {"a bridge plate over the gap",
         "out 8 2 colour=blue\ntrigger 2 2\n- bridge 6 2\n", ""},
        {"a bonus may hand out a bridge", "out 8 2 colour=blue\nbonus 3 3 type=6\n", ""},
        {"an OUT moved onto the island", "out 8 2 colour=blue\ntrigger 2 2\n- move_out 5 2 out=1\n", ""},
        {"a paint goal on plain floor", "out 4 2 colour=blue\ntrigger 2 2\n- paint_goal\n", ""},
        {"a paint goal with a toggle trap",
         "out 4 2 colour=blue\ntrigger 2 2\n- paint_goal\ntoggle_trap 3 3 delay=1000 period=1000\n",
         "paint goal on a map with toggle traps"},
        {"a hint with its line", "out 4 2 colour=blue\ntrigger 2 2\n- hint 2 2 number=1\n", ""},
        {"a hint without its line", "out 4 2 colour=blue\ntrigger 2 2\n- hint 2 2 number=2\n",
         "hint 2 has no line in help.txt"},
    };
    levelsrc::LintContext context;
    context.help_files.push_back({"help.txt", {"the first hint", ""}});
    for (const Case& c : cases) {
        const std::string found = joined(lint(kBoard + c.objects, context));
        if (*c.finding == 0)
            EXPECT_EQ(found, "") << c.what;
        else
            EXPECT_NE(found.find(c.finding), std::string::npos) << c.what << ": " << found;
    }
}

TEST(LevelLints, PaintGoalOnAGratingAndHiddenObjects) {
    const std::string grating = "tileset back_1\nsize 10 5\nlayer 0\n"
                                "..........\n"
                                ".#####.##.\n"
                                ".##6##.##.\n"
                                ".#####.##.\n"
                                "..........\n"
                                "generator 1 2 dir=right colour=blue\nout 4 2 colour=blue\n"
                                "trigger 2 2\n- paint_goal\n";
    EXPECT_NE(joined(lint(grating)).find("gratings can never be met"), std::string::npos);

    // Row 0 under the one panel of a one-colour level (the two rightmost cells of a 10-wide board),
    // and the bottom row of a board too short to scroll, under the token bar.
    const std::string hidden = "tileset back_1\nsize 10 7\nlayer 0\n"
                               "1111111111\n"
                               "1111111111\n"
                               "1111111111\n"
                               "1111111111\n"
                               "1111111111\n"
                               "1111111111\n"
                               "1111111111\n"
                               "generator 0 1 dir=right colour=blue\nout 9 0 colour=blue\nout 7 0 colour=blue\n"
                               "trigger 3 6\n";
    const std::string found = joined(lint(hidden));
    // The board scrolls 64 px left, so the panel keeps only the last cell.
    EXPECT_NE(found.find("t.level:12: hidden under the goal panels"), std::string::npos) << found;
    EXPECT_EQ(found.find("t.level:13: hidden"), std::string::npos) << found;
    // Seven rows scroll up by 96 px, so row 6 shows above the bar.
    EXPECT_EQ(found.find("token bar"), std::string::npos) << found;
    // Below the last row with tiles the board does not scroll at all.
    const std::string short_board = "tileset back_1\nsize 10 8\nlayer 0\n"
                                    "1111111111\n1111111111\n1111111111\n1111111111\n1111111111\n"
                                    "..........\n..........\n..........\n"
                                    "generator 0 1 dir=right colour=blue\nout 5 1 colour=blue\ntrigger 3 7\n";
    EXPECT_NE(joined(lint(short_board)).find("t.level:14: hidden under the token bar"), std::string::npos);
}

// The band the lint calls hidden is the game's own token-bar zone (below y 410), not a copy of it:
// a point between 400 and 409 is still clickable above the bar.
TEST(LevelLints, TheTokenBarBandIsTheGames) {
    struct Case {
        int y;
        bool under;
    };
    for (const Case c : {Case{399, false}, Case{400, false}, Case{409, false}, Case{410, true}, Case{479, true}})
        EXPECT_EQ(levelsrc::lint_detail::under_token_bar(c.y), c.under) << "y " << c.y;
    EXPECT_EQ(levelsrc::lint_detail::under_token_bar(bar_zone_top), true);
}

TEST(LevelLints, TheFloorMustStandOutFromTheBackground) {
    levelsrc::LintContext context;
    context.have_colours = true;
    context.frame_colour[1] = {230, 200, 140};    // sand
    context.background_colour = {235, 205, 150};  // a desert sky
    const std::string level = "tileset back_3\nsize 3 1\nlayer 0\n111\n"
                              "generator 0 0 dir=right colour=blue\nout 2 0 colour=blue\n";
    EXPECT_NE(joined(lint(level, context)).find("barely stands out"), std::string::npos);
    context.background_colour = {40, 60, 160};    // a deep blue sky
    EXPECT_EQ(joined(lint(level, context)), "");
}

// An OUT's rim is judged by its lightness against the floor of its own cell and of the cell a
// plate moves it to: a blue rim on a floor of the same lightness is refused whatever its hue.
TEST(LevelLints, AnOutMustStandOutFromItsFloor) {
    levelsrc::LintContext context;
    context.have_colours = true;
    context.have_out_colours = true;
    context.background_colour = {235, 205, 150};
    context.frame_colour[1] = {40, 60, 160};    // deep blue stone
    context.frame_colour[2] = {60, 110, 180};   // blue ice
    context.out_colour[1] = {50, 100, 200};     // a blue rim as light as the ice
    context.out_colour[2] = {250, 200, 200};    // a pale red rim
    struct Case {
        const char* floor;
        const char* objects;
        const char* finding;  // nullptr: none
    };
    const Case cases[] = {
        {"1111", "out 3 0 colour=blue\n", nullptr},
        {"1112", "out 3 0 colour=blue\n", "t.level:6: the blue OUT at (3,0) barely stands out from the floor"},
        {"1112", "out 3 0 colour=red\n", nullptr},
        {"1211", "out 3 0 colour=blue\ntrigger 1 0\n- move_out 1 0 out=1\n",
         "t.level:8: the blue OUT at (1,0) barely stands out from the floor"},
    };
    for (const Case& c : cases) {
        const std::string level = std::string("tileset back_3\nsize 4 1\nlayer 0\n") + c.floor +
                                  "\ngenerator 0 0 dir=right colour=blue\n" + c.objects;
        const std::string found = joined(lint(level, context));
        if (c.finding)
            EXPECT_NE(found.find(c.finding), std::string::npos) << c.floor << " " << c.objects << ": " << found;
        else
            EXPECT_EQ(found.find("OUT at"), std::string::npos) << c.floor << " " << c.objects << ": " << found;
    }
}

}  // namespace
