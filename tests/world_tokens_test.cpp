// The token bar and the pointer: adding with refusal, timing and balancing, the refresh of a full
// bar, taking and returning tokens, and putting arrows and bridges on the board.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/list.h"
#include "platform/math.h"
#include "platform/sys.h"
#include "services/display.h"
#include "world/construct.h"
#include "world/model.h"
#include "world_fixture.h"
#include "world/tokens.h"

namespace {

// Screen point of bar slot i, inside its hit zone.
constexpr int slot_x(int i) { return bar_slot_left + bar_slot_width * i + 16; }
constexpr int bar_y = 450;

class TokenBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_world();
        command_list = list_new<tcommand>();
        held_token = nullptr;
        screen_height = 480;
        bar_refresh_time = 0;
        bar_refresh_interval = 4000;
        inp_clear_mouse();
    }
    void TearDown() override
    {
        inp_clear_mouse();
        held_token = nullptr;
        command_list = list_new<tcommand>();
        fresh_world();
    }

    static tcommand_ref token(int kind, int timed = 0)
    {
        auto t = std::make_shared<tcommand>();
        t->kind = kind;
        t->shown_kind = kind;
        t->timed = timed;
        t->scale = 0.5f;
        return t;
    }
    static void queue(const std::vector<int>& kinds)
    {
        for (int k : kinds) list_append(*command_list, token(k));
    }
    static std::vector<tcommand_ref> bar()
    {
        std::vector<tcommand_ref> out;
        for (TListCursor<tcommand> cur(*command_list); auto t = cur.next();) out.push_back(t);
        return out;
    }
    static std::vector<int> kinds()
    {
        std::vector<int> out;
        for (const auto& t : bar()) out.push_back(t->kind);
        return out;
    }
    // One frame of pointer handling with the pointer at (x, y); `press` puts button 1 down first.
    static void pointer_frame(int x, int y, bool press)
    {
        inp_feed_pointer(x, y);
        if (press) {
            inp_feed_button(1, true);
            inp_feed_button(1, false);
            inp_feed_button(1, true);
        }
        handle_pointer();
        inp_feed_button(1, false);
    }
};

TEST_F(TokenBarTest, ShortBarTakesEveryTokenUntimedAndUnbalanced)
{
    for (int seed = 1; seed <= 20; ++seed) {
        command_list = list_new<tcommand>();
        math_random_seed(seed);
        for (int i = 0; i < 5; ++i) add_command_token(1);
        for (const auto& t : bar()) {
            EXPECT_EQ(t->kind, 1);
            EXPECT_EQ(t->timed, 0) << "with four or fewer queued no token is timed";
            EXPECT_FLOAT_EQ(t->scale, 0.5f);
        }
    }
}

TEST_F(TokenBarTest, SeventhUpArrowRedealsTheFourthToSixth)
{
    bool some_changed = false;
    for (int seed = 1; seed <= 20; ++seed) {
        command_list = list_new<tcommand>();
        queue({1, 1, 1, 1, 1, 1});
        math_random_seed(seed);
        const int timed_draw = math_random_int(1, 10);
        std::vector<int> redeal;
        for (int i = 0; i < 3; ++i) redeal.push_back(math_random_int(1, 4));

        math_random_seed(seed);
        add_command_token(1);

        const auto tokens = bar();
        ASSERT_EQ(tokens.size(), 7u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tokens[i]->kind, 1) << "token " << i << " stays";
        for (int i = 3; i < 6; ++i) {
            EXPECT_EQ(tokens[i]->kind, redeal[i - 3]) << "token " << i << " is dealt again, seed " << seed;
            if (tokens[i]->kind != 1) some_changed = true;
        }
        for (const auto& t : tokens) EXPECT_EQ(t->shown_kind, t->kind) << "a token shows what it places";
        EXPECT_EQ(tokens[6]->kind, 1) << "the new token is not part of the balancing";
        EXPECT_EQ(tokens[6]->timed, timed_draw > 8 ? 1 : 0);
    }
    EXPECT_TRUE(some_changed);
}

TEST_F(TokenBarTest, FullBarRefusesArrowsButTakesABridge)
{
    queue({1, 2, 3, 4, 1, 2, 3, 4, 1});
    math_random_seed(7);
    const int next = math_random_int(1, 1000000);
    math_random_seed(7);
    add_command_token(2);
    EXPECT_EQ(list_count(*command_list), 9) << "an arrow is refused at 9 queued";
    EXPECT_EQ(math_random_int(1, 1000000), next) << "a refusal draws no random number";

    for (int seed = 1; seed <= 10; ++seed) {
        math_random_seed(seed);
        add_command_token(5);
    }
    const auto tokens = bar();
    ASSERT_EQ(tokens.size(), 19u) << "a bridge is always added";
    for (size_t i = 9; i < tokens.size(); ++i) EXPECT_EQ(tokens[i]->timed, 0) << "a bridge is never timed";
}

TEST_F(TokenBarTest, FullBarDropsItsFirstTokenWhenTheRefreshIsDue)
{
    queue({1, 2, 3, 4, 1, 2, 3});
    const int before_ms = sys_time_ms();
    draw_command_bar();
    auto after = kinds();
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(std::vector<int>(after.begin(), after.begin() + 6), (std::vector<int>{2, 3, 4, 1, 2, 3}));
    EXPECT_GE(bar_refresh_time, before_ms);
    EXPECT_LE(bar_refresh_time, sys_time_ms());

    // Not due again yet; and a bar of six is never refreshed.
    auto before = bar();
    draw_command_bar();
    EXPECT_EQ(bar(), before);
    list_remove_value(*command_list, before.front());
    bar_refresh_time = 0;
    draw_command_bar();
    EXPECT_EQ(list_count(*command_list), 6);
}

TEST_F(TokenBarTest, HoverAndTakingUseTheSameHitZone)
{
    queue({1, 2, 3});
    // Slot 1 spans x 59..89 (open interval 58..90).
    pointer_frame(58, bar_y, false);
    for (const auto& t : bar()) EXPECT_FLOAT_EQ(t->scale, 0.5f);
    pointer_frame(59, bar_y, false);
    EXPECT_FLOAT_EQ(bar()[1]->scale, 0.7f);
    // Above the bar zone scales are left as they are.
    pointer_frame(59, 410, false);
    EXPECT_FLOAT_EQ(bar()[1]->scale, 0.7f);

    scroll_x = -200;   // the bar does not scroll
    pointer_frame(89, bar_y, true);
    ASSERT_TRUE(held_token);
    EXPECT_EQ(held_token->kind, 2);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(inp_button_clicks(1), 0) << "the press is used up";

    // A press between two slots takes nothing, but the held token still goes back to the end.
    pointer_frame(90, bar_y, true);
    EXPECT_FALSE(held_token);
    EXPECT_EQ(kinds(), (std::vector<int>{1, 3, 2}));
}

TEST_F(TokenBarTest, TakingWhileHoldingReturnsOrDropsTheHeldToken)
{
    // Seven queued: the held token goes back to the end before the new one is taken.
    queue({1, 2, 3, 4, 1, 2, 3});
    auto first_held = token(4);
    held_token = first_held;
    pointer_frame(slot_x(0), bar_y, true);
    EXPECT_EQ(held_token->kind, 1);
    EXPECT_EQ(bar().back(), first_held);
    EXPECT_EQ(list_count(*command_list), 7);

    // Eight queued: no room to return it, so the new token replaces it and it is gone.
    queue({4});
    auto dropped = held_token;
    pointer_frame(slot_x(0), bar_y, true);
    EXPECT_EQ(list_count(*command_list), 7);
    EXPECT_EQ(held_token->kind, 2);
    for (const auto& t : bar()) EXPECT_NE(t, dropped);
}

TEST_F(TokenBarTest, ATapTakesATokenWhereItWasMadeNeverWhereThePointerGoesAfterwards)
{
    // A click whose press and release both came after the frame's look at the button, so that
    // it is latched into the next frame: the pointer is at the token bar in that frame.
    struct Case { const char* what; int tap_y, next_y; bool taken; };
    const Case cases[] = {
        {"tapped on the board, then moved to the bar", 200, bar_y, false},
        {"tapped on the bar", bar_y, bar_y, true},
        {"tapped on the bar with a tremble", bar_y, bar_y + 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue({1, 2, 3});
        held_token = nullptr;
        inp_clear_mouse();
        inp_end_frame();
        inp_feed_pointer(slot_x(1), c.tap_y);
        handle_pointer();   // the frame looks at the button before the click comes in
        inp_feed_button(1, true);
        inp_feed_button(1, false);
        inp_end_frame();
        inp_feed_pointer(slot_x(1), c.next_y);
        handle_pointer();
        EXPECT_EQ(held_token != nullptr, c.taken);
        list_clear(*command_list);
    }
}

class PointerBoardTest : public TokenBarTest {
protected:
    void SetUp() override
    {
        TokenBarTest::SetUp();
        make_floor_map(8, 5);
        new_out(7, 0, 1);   // so that placed commands enter entity_list
        map_cell(2, 1, 0).tile = 0;
    }
    static int cell_px(int x) { return x * 64 + 32; }
    void click_cell(int x, int y) { pointer_frame(cell_px(x) + scroll_x, cell_px(y) + scroll_y, true); }
    static std::vector<tentity_ref> placed()
    {
        std::vector<tentity_ref> out;
        for (TListCursor<tentity> cur(*placed_list); auto e = cur.next();) out.push_back(e);
        return out;
    }
    static tentity_ref object_at(int x, int y, int kind, int a = 0)
    {
        auto e = std::make_shared<tentity>();
        e->cell_x = x;
        e->cell_y = y;
        e->kind = kind;
        e->param_a = a;
        list_append(*entity_list, e);
        return e;
    }
};

TEST_F(PointerBoardTest, ArrowsBecomePlacedCommands)
{
    held_token = token(3);
    scroll_x = -64;   // the target cell follows the scroll offset
    click_cell(4, 2);
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0]->cell_x, 4);
    EXPECT_EQ(placed()[0]->cell_y, 2);
    EXPECT_EQ(placed()[0]->param_d, 3);
    EXPECT_EQ(placed()[0]->lifetime, -1);
    EXPECT_FALSE(held_token);

    held_token = token(1, 1);
    click_cell(5, 2);
    ASSERT_EQ(placed().size(), 2u);
    EXPECT_EQ(placed()[1]->lifetime, timed_command_ms);

    // A second command may go on a cell that holds one.
    held_token = token(2);
    click_cell(4, 2);
    EXPECT_EQ(placed().size(), 3u);
}

TEST_F(PointerBoardTest, PointerOffTheMapAimsAtTheNearestEdgeCell)
{
    held_token = token(2);
    pointer_frame(600, 400, true);   // below the last row and right of the last column
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0]->cell_x, 7);
    EXPECT_EQ(placed()[0]->cell_y, 4);
}

TEST_F(PointerBoardTest, BridgesFillHolesAndWrongTargetsKeepTheToken)
{
    held_token = token(1);
    click_cell(2, 1);   // an arrow on a hole
    EXPECT_TRUE(held_token);
    EXPECT_TRUE(placed().empty());

    held_token = token(5);
    click_cell(3, 1);   // a bridge on floor
    EXPECT_TRUE(held_token);
    EXPECT_EQ(map_cell(3, 1, 0).tile, 1);

    click_cell(2, 1);
    EXPECT_FALSE(held_token);
    EXPECT_EQ(map_cell(2, 1, 0).tile, 9);
    EXPECT_TRUE(placed().empty());

    // Moving the pointer without a click places nothing.
    held_token = token(1);
    pointer_frame(cell_px(3), cell_px(3), false);
    EXPECT_TRUE(held_token);
}

TEST_F(PointerBoardTest, BlockedAndFreeCells)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> objects;   // kind, subtype, in entity_list order
        int gone;                                   // index of an object with state -1, or -1
        bool blocked;
    };
    const Case cases[] = {
        {"generator", {{kind_generator, 0}}, -1, true},
        {"teleporter", {{kind_teleporter, 0}}, -1, true},
        {"trigger", {{kind_trigger, 0}}, -1, true},
        {"trap", {{kind_special, 1}}, -1, true},
        {"a gone object", {{kind_special, 1}}, 0, false},
        {"creature and command", {{kind_creature, 0}, {kind_placed_command, 0}}, -1, false},
        {"glyph alone", {{kind_special, 10}}, -1, false},
        {"glyph after a trap", {{kind_special, 1}, {kind_special, 10}}, -1, false},
        {"trap after a glyph", {{kind_special, 10}, {kind_special, 1}}, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entity_list = list_new<tentity>();
        placed_list = list_new<tentity>();
        last_out_link = insert_cursor = saved_cursor = nullptr;
        object_at(6, 0, kind_out, 1);
        for (size_t i = 0; i < c.objects.size(); ++i) {
            auto e = object_at(3, 2, c.objects[i].first, c.objects[i].second);
            if (int(i) == c.gone) e->state = -1;
        }
        object_at(4, 2, kind_generator);   // a blocker on the next cell does not count
        held_token = token(2);
        click_cell(3, 2);
        EXPECT_EQ(held_token != nullptr, c.blocked);
        EXPECT_EQ(placed().size(), c.blocked ? 0u : 1u);
    }
}

}  // namespace
