// The goals: the goal and start value per level, done strictly above the goal, failure below
// zero, the paint and glyph goals holding completion back, and the low-counter alarm.
#include <gtest/gtest.h>

#include <climits>

#include "services/settings.h"
#include "services/display.h"
#include "world/construct.h"
#include "world/goals.h"
#include "world/model.h"
#include "world_fixture.h"

namespace {

// The level state lives in globals that outlast a test, so each test starts from fresh_world with
// the colour table cleared, and TearDown does the same again and restores current_level and
// game_mode for whatever runs next. The alarm flags, the paint and glyph modes and level_complete
// are reset here by hand, because fresh_world does not assign them itself.
class GoalsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_world();
        clear_tlimits();
        saved_level_ = current_level;
        saved_mode_ = game_mode;
        for (int& a : alarm_played) a = 0;
        paint_mode = glyph_mode = 0;
        level_complete = 0;
        screen_width = 640;
    }
    void TearDown() override
    {
        clear_tlimits();
        for (int& a : alarm_played) a = 0;
        paint_mode = glyph_mode = painted_count = floor_cell_count = glyph_done = 0;
        level_complete = 0;
        current_level = saved_level_;
        game_mode = saved_mode_;
        fresh_world();
    }
    int saved_level_ = 1;
    int saved_mode_ = 1;
};

TEST_F(GoalsTest, GoalAndStartValueByLevel)
{
    // In these rows the start value is a quarter of the goal, rounded down but at least 2: goal 19
    // gives 4, goal 5 gives 2. From level 10 the goal is the level plus one, up to 90, so levels
    // 89 and 90 both expect 90.
    const struct { int level, goal, start; } table[] = {
        {1, 5, 2},   {2, 7, 2},    {3, 10, 2},   {4, 13, 3},   {5, 11, 2},   {6, 13, 3},  {9, 19, 4},
        {10, 11, 2}, {11, 12, 3},  {20, 21, 5},  {50, 51, 12}, {89, 90, 22}, {90, 90, 22}, {500, 90, 22},
        {INT_MAX, 90, 22}, {-1, 5, 2}, {INT_MIN, 5, 2},   // out of range: no overflow on the way
    };
    for (const auto& row : table) {
        clear_tlimits();
        tlimit_table[1].active = 1;
        tlimit_table[3].active = 1;
        tlimit_table[2].counter = 40;   // inactive: left as it is
        current_level = row.level;
        set_level_goals();
        EXPECT_EQ(level_goal, row.goal) << "level " << row.level;
        EXPECT_EQ(start_counter, row.start) << "level " << row.level;
        EXPECT_EQ(tlimit_table[1].counter, row.start);
        EXPECT_EQ(tlimit_table[3].counter, row.start);
        EXPECT_EQ(tlimit_table[0].counter, 0);
        EXPECT_EQ(tlimit_table[2].counter, 40);
    }
}

TEST_F(GoalsTest, DoneStrictlyAboveTheGoalAndNeverUndone)
{
    tlimit_table[2].active = 1;
    current_level = 1;
    set_level_goals();
    tlimit_table[2].counter = 5;   // equal to the goal
    update_goals();
    EXPECT_EQ(tlimit_table[2].done, 0);
    tlimit_table[2].counter = 6;
    update_goals();
    EXPECT_EQ(tlimit_table[2].done, 1);
    // The counter drops far below the goal of 5, yet done must stay 1.
    tlimit_table[2].counter = 1;
    update_goals();
    EXPECT_EQ(tlimit_table[2].done, 1);

    // An inactive colour above the goal is never done.
    tlimit_table[4].counter = 50;
    update_goals();
    EXPECT_EQ(tlimit_table[4].done, 0);
}

TEST_F(GoalsTest, GeneratorsOfADoneColourStopOnlyInGameModeZero)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Both passes build their own generators; without new lists the second pass would find
        // those of the first, and first_link would give the wrong one.
        fresh_world();
        clear_tlimits();
        game_mode = mode;
        make_floor_map(6, 6);
        new_out(5, 5, 1);
        new_generator(0, 0, 2, 1, 1000);
        new_generator(0, 2, 2, 3, 1000);   // another colour
        current_level = 1;
        set_level_goals();
        // Colour 1 stands at 6 against the level-1 goal of 5, so its generator goes to state 2 in
        // mode 0. Colour 3 is not raised, so its generator keeps state 1 in both modes.
        tlimit_table[1].counter = 6;
        update_goals();
        auto first = generator_list->first_link()->value;
        auto second = generator_list->last_link()->value;
        EXPECT_EQ(first->state, mode == 0 ? 2 : 1);
        EXPECT_EQ(second->state, 1);
    }
}

TEST_F(GoalsTest, PaintAndGlyphGoalsHoldCompletionBack)
{
    const struct { int paint, painted, floor, glyph, glyph_done_, complete; } cases[] = {
        {0, 0, 30, 0, 0, 1}, {1, 29, 30, 0, 0, 0}, {1, 30, 30, 0, 0, 1},
        {0, 0, 30, 1, 0, 0}, {0, 0, 30, 1, 1, 1},  {1, 30, 30, 1, 0, 0},
    };
    for (const auto& c : cases) {
        paint_mode = c.paint;
        painted_count = c.painted;
        floor_cell_count = c.floor;
        glyph_mode = c.glyph;
        glyph_done = c.glyph_done_;
        // Set again for each case, since update_goals may have cleared it in the one before. A 0
        // afterwards means that a goal held completion back, as with 29 of 30 cells painted.
        level_complete = 1;
        update_goals();
        EXPECT_EQ(level_complete, c.complete)
            << "paint " << c.paint << " " << c.painted << "/" << c.floor << ", glyph " << c.glyph << " " << c.glyph_done_;
    }
}

TEST_F(GoalsTest, FailureBelowZeroForActiveColoursOnly)
{
    EXPECT_EQ(level_failed(), 0);
    tlimit_table[0].counter = -5;   // inactive: never fails
    EXPECT_EQ(level_failed(), 0);
    tlimit_table[3].active = 1;
    // Zero is the boundary: a colour at 0 has not failed, one at -1 has.
    tlimit_table[3].counter = 0;
    EXPECT_EQ(level_failed(), 0);
    tlimit_table[3].done = 1;
    tlimit_table[3].counter = -1;   // done colours count too
    EXPECT_EQ(level_failed(), 1);
}

TEST_F(GoalsTest, LowCounterSoundsTheAlarmOncePerDrop)
{
    // Level 3: goal 10 and low mark 2, so the start value 2 is already low.
    tlimit_table[1].active = 1;
    tlimit_table[4].active = 1;
    current_level = 3;
    set_level_goals();
    alarm_played[4] = 1;   // still set from an earlier level
    draw_goal_bars();
    EXPECT_EQ(alarm_played[1], 1);
    EXPECT_EQ(alarm_played[4], 1);
    EXPECT_EQ(alarm_played[0], 0) << "inactive colours are not looked at";

    // 3 is one above the mark of 2, so the flag is cleared and the next drop can sound again.
    // Colour 4 still stands at 2, so its flag stays.
    tlimit_table[1].counter = 3;   // above the mark again
    draw_goal_bars();
    EXPECT_EQ(alarm_played[1], 0);
    EXPECT_EQ(alarm_played[4], 1);

    // draw_goal_bars runs the goal update.
    tlimit_table[1].counter = 11;
    draw_goal_bars();
    EXPECT_EQ(tlimit_table[1].done, 1);
}

}  // namespace
