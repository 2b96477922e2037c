// The resets: what a new level and a new game start from, and the release of object lists.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "flow/resets.h"
#include "platform/list.h"
#include "platform/sys.h"
#include "services/frame_clock.h"
#include "world/construct.h"
#include "world/goals.h"
#include "world/model.h"
#include "world_fixture.h"

namespace {

// Each test dirties the global game state, runs a reset and checks what was cleared and what was
// kept. The globals outlive a test, so SetUp records the four campaign values and TearDown puts
// them back, then empties the bar and the goal records that the tests fill.
class ResetsTest : public WorldFolder {
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so this class's own saving and
        // restoring happens inside the base fixture's lifetime.
        WorldFolder::SetUp();
        saved_level_ = current_level;
        saved_lives_ = lives;
        saved_score_ = score;
        saved_charges_ = accelerator_charges;
    }
    void TearDown() override
    {
        current_level = saved_level_;
        lives = saved_lives_;
        score = saved_score_;
        accelerator_charges = saved_charges_;
        held_token = nullptr;
        command_list = list_new<tcommand>();
        clear_tlimits();
        WorldFolder::TearDown();
    }
    // A level with objects of most kinds, a few tokens, goals, modes and a scrolled view.
    void dirty_level()
    {
        make_floor_map(10, 8);
        new_generator(0, 0, 2, 1, 1000);
        new_out(9, 0, 1);
        new_teleporter(3, 3, 5, 5, 2);
        spawn_creature(1, 1, 2, 1);
        new_placed_command(4, 4, 3, -1);
        auto trap = make_entity(6, 6, kind_special, 1, 0, 0);
        spawn_entity(kind_special, *trap);
        held_token = std::make_shared<tcommand>();
        // Kinds 2, 2, 5 differ from the opening bar in both length and content, so tokens left
        // behind cannot pass for a refilled bar.
        for (int k : {2, 2, 5}) {
            auto t = std::make_shared<tcommand>();
            t->kind = t->shown_kind = k;
            list_append(*command_list, t);
        }
        tlimit_table[1].counter = 4;
        tlimit_table[1].done = 1;
        level_complete = 1;
        exit_reached = 1;
        paint_mode = glyph_mode = darkness_mode = 1;
        painted_count = 7;
        glyph_total = 3;
        glyphs_taken = 2;
        glyph_done = 1;
        scroll_x = -128;
        scroll_y = -64;
        bar_refresh_time = 5;
        bar_refresh_interval = 100;
        wander_factor = 2.0f;
        creatures_lost = 3;
        // Level 7, one life and 900 points all differ from a new game's 1, 3 and 0, which lets the
        // tests tell a kept value from a restarted one.
        current_level = 7;
        lives = 1;
        score = 900;
        accelerator_charges = 1;
    }
    // Reduces the command bar to (kind, timed) pairs in list order, so one comparison covers
    // count, order and both fields.
    static std::vector<std::pair<int, int>> bar()
    {
        std::vector<std::pair<int, int>> out;
        for (TListCursor<tcommand> cur(*command_list); auto t = cur.next();) out.emplace_back(t->kind, t->timed);
        return out;
    }
    int saved_level_ = 1, saved_lives_ = 3, saved_score_ = 0, saved_charges_ = 3;
};

const std::vector<std::pair<int, int>> opening_bar = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};

TEST_F(ResetsTest, LevelResetEmptiesTheLevel)
{
    dirty_level();
    // Holding the old list keeps it alive through the reset. Its objects can then expire only if
    // the reset also empties that list; swapping in a new one would not be enough.
    auto old_entities = entity_list;
    // Weak references watch the objects without owning them; a strong copy here would keep them
    // from ever expiring.
    std::vector<std::weak_ptr<tentity>> objects;
    for (TListCursor<tentity> cur(*entity_list); auto e = cur.next();) objects.push_back(e);

    const int before = sys_time_ms();
    // Puts the last frame 300 ms in the past, so the step computed during the reset must be at
    // least 300 / frame_divisor. It is a lower bound because real time passes as well.
    last_frame_time = before - 300;
    reset_level();

    EXPECT_NE(entity_list, old_entities) << "the lists are new";
    for (const auto& list : {entity_list, creature_list, placed_list, generator_list, out_list, teleporter_list,
                             trigger_list, special_list})
        EXPECT_EQ(list_count(*list), 0);
    for (const auto& weak : objects) EXPECT_TRUE(weak.expired()) << "every map object is released";

    EXPECT_EQ(bar(), opening_bar);
    EXPECT_FALSE(held_token);
    EXPECT_FALSE(last_out_link);
    EXPECT_FALSE(insert_cursor);
    for (const tlimit& r : tlimit_table) EXPECT_EQ(r.counter + r.active + r.done, 0);
    EXPECT_EQ(level_complete, 0);
    EXPECT_EQ(goal_count, 0);
    EXPECT_EQ(exit_reached, 0);
    EXPECT_EQ(paint_mode + glyph_mode + darkness_mode + painted_count + glyph_total + glyphs_taken + glyph_done, 0);
    EXPECT_EQ(scroll_x, 0);
    EXPECT_EQ(scroll_y, 0);
    EXPECT_EQ(bar_refresh_time, 0);
    EXPECT_EQ(bar_refresh_interval, 4000);
    EXPECT_EQ(creature_count + creature_cap + creatures_lost + creatures_spawned, 0);
    EXPECT_FLOAT_EQ(wander_factor, 1.0f);
    // The real clock runs on during the reset: its frame clock restarts somewhere inside it.
    EXPECT_GE(last_frame_time, before);
    EXPECT_LE(last_frame_time, sys_time_ms());
    EXPECT_GE(frame_step, 300.0f / frame_divisor) << "the reset's step covers the time before it";
    EXPECT_TRUE(log_has("Reset ALL "));
    // The game itself goes on.
    EXPECT_EQ(current_level, 7);
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(score, 900);
}

// Runs both resets in the order level, then game. Each one fills the bar, so the second must
// replace the four arrows rather than append to them, which would give eight.
TEST_F(ResetsTest, MainMenuResetsLeaveExactlyTheFourArrows)
{
    dirty_level();
    reset_level();
    const int before = sys_time_ms();
    reset_game();
    EXPECT_EQ(bar(), opening_bar);
    EXPECT_EQ(current_level, 1);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(token_spawn_interval, 3000);
    EXPECT_EQ(token_max, 8);
    EXPECT_EQ(accelerator_charges, 1) << "a new game does not refill the charges";
    EXPECT_GE(last_frame_time, before);
    EXPECT_LE(last_frame_time, sys_time_ms());
}

// Without a level reset before it, reset_game still empties the map and bar and scrolls back, but
// the goal counter, its done mark and level_complete keep their dirty values.
TEST_F(ResetsTest, GameResetLeavesTheGoalRecordsAlone)
{
    dirty_level();
    reset_game();
    EXPECT_EQ(tlimit_table[1].counter, 4);
    EXPECT_EQ(tlimit_table[1].done, 1);
    EXPECT_EQ(level_complete, 1);
    EXPECT_EQ(bar(), opening_bar);
    EXPECT_EQ(list_count(*entity_list), 0);
    EXPECT_EQ(scroll_x, 0);
}

TEST_F(ResetsTest, FreeingOneListClearsLinksOfObjectsKeptElsewhere)
{
    make_floor_map(6, 6);
    new_out(5, 5, 1);
    new_generator(0, 0, 2, 1, 1000);
    // This reference keeps the generator readable after its kind list is emptied.
    auto generator = generator_list->first_link()->value;
    auto trigger_record = std::make_shared<tentity>();
    trigger_record->actions.push_back(std::make_shared<tazione>());
    new_trigger(2, 2, *trigger_record);
    auto trigger = trigger_list->first_link()->value;
    // Confirms the action reached the placed trigger; otherwise the later check for an empty list
    // would prove nothing.
    ASSERT_EQ(trigger->actions.size(), 1u);

    free_entity_list(*generator_list);
    free_entity_list(*trigger_list);
    EXPECT_EQ(list_count(*generator_list), 0);
    // Both link fields are cleared although only the kind list was freed, so a null entity_link
    // does not mean that the object has left entity_list.
    EXPECT_FALSE(generator->entity_link);
    EXPECT_FALSE(generator->kind_link);
    EXPECT_TRUE(trigger->actions.empty());
    // Still in entity_list, where it keeps its place.
    EXPECT_EQ(list_count(*entity_list), 3);
    // The order is OUT, generator, trigger, so index 1 is the generator.
    EXPECT_EQ(entity_order()[1], generator);
}

}  // namespace
