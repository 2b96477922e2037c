// The bonus game (board size, sprite lifetime, pay-out, placement, hits and a whole timed round)
// and the celebration screen that ends a finished game.
#include "screens_frontend_fixture.h"

#include "flow/bonus_game.h"
#include "platform/math.h"
#include "screens/celebration.h"
#include "screens/profiles.h"

namespace {

TEST(BonusRules, BoardSizeLifetimeAndPayOut) {
    const std::pair<int, int> sizes[] = {{5, 5}, {10, 5}, {15, 7}, {20, 10}, {25, 12}, {100, 12}, {0, 5}};
    for (auto [level, n] : sizes) EXPECT_EQ(bonus_board_size(level), n) << level;

    const std::pair<int, int> lifetimes[] = {{5, 2950}, {100, 2000}, {260, 400}, {300, 400}, {2000000000, 400}};
    for (auto [level, ms] : lifetimes) EXPECT_EQ(bonus_sprite_lifetime(level), ms) << level;

    const struct {
        int hits, placed, percent;
    } shares[] = {{3, 4, 75}, {2, 3, 66}, {0, 5, 0}, {0, 0, 0}, {4, 4, 100}};
    for (const auto& s : shares) EXPECT_EQ(bonus_percent(s.hits, s.placed), s.percent);
}

class BonusGame : public FrontEndScreen {
protected:
    void SetUp() override {
        FrontEndScreen::SetUp();
        current_level = 5;
        score = 0;
        math_random_seed(11);
    }
    void TearDown() override {
        current_level = 1;
        score = 0;
        FrontEndScreen::TearDown();
    }
    // A live sprite of the colour on cell (x, y) of the round's board.
    static tentity_ref put_sprite(tbonus_round& round, int x, int y, int colour) {
        auto sprite = std::make_shared<tentity>();
        sprite->cell_x = x;
        sprite->cell_y = y;
        sprite->pos_x = static_cast<float>(screen_center_x - round.half + x * 32 - 32);
        sprite->pos_y = static_cast<float>(y * 32 + 60);
        sprite->param_d = colour;
        sprite->param_a = bonus_sprite_lifetime(current_level);
        sprite->param_b = sys_time_ms();
        sprite->frame_ms = 125;
        sprite->frame_time = sys_time_ms();
        sprite->last_frame = 6;
        sprite->kind = kind_creature;
        round.occupancy[static_cast<size_t>(x) * (round.board_size + 1) + y] = 1;
        sprite->kind_link = list_append(*entity_list, sprite);
        return sprite;
    }
    static int occupied(const tbonus_round& round, int x, int y) {
        return round.occupancy[static_cast<size_t>(x) * (round.board_size + 1) + y];
    }
};

TEST_F(BonusGame, OneSpriteAtMostEveryFiftyMillisecondsOnAFreeCell) {
    start_script("");
    tbonus_round round = new_bonus_round();
    ASSERT_EQ(round.board_size, 5);
    EXPECT_EQ(round.half, 80);
    bonus_try_place(round);
    ASSERT_EQ(list_count(*entity_list), 1);
    tentity_ref sprite = entity_list->first_link()->value;
    EXPECT_EQ(occupied(round, sprite->cell_x, sprite->cell_y), 1);
    EXPECT_EQ(sprite->pos_x, 320 - 80 + sprite->cell_x * 32 - 32);
    EXPECT_EQ(sprite->pos_y, sprite->cell_y * 32 + 60);
    EXPECT_EQ(sprite->param_a, 2950);
    EXPECT_EQ(sprite->kind_link, entity_list->first_link());

    bonus_try_place(round);   // the same millisecond: no attempt
    EXPECT_EQ(list_count(*entity_list), 1);

    // Attempts every 50+ ms until the 25 cells are full; a taken cell gives nothing.
    int wanted = sprite->param_d == round.wanted_colour ? 1 : 0;
    for (int i = 0; i < 2000 && list_count(*entity_list) < 25; ++i) {
        testmode_advance_clock(51);
        const int before = list_count(*entity_list);
        bonus_try_place(round);
        if (list_count(*entity_list) > before && entity_list->last_link()->value->param_d == round.wanted_colour)
            ++wanted;
    }
    EXPECT_EQ(list_count(*entity_list), 25);
    EXPECT_EQ(round.wanted_placed, wanted);
    testmode_advance_clock(51);
    bonus_try_place(round);
    EXPECT_EQ(list_count(*entity_list), 25);
}

TEST_F(BonusGame, HoldingTheButtonCatchesWantedSpritesOnly) {
    start_script("");
    tbonus_round round = new_bonus_round();
    round.wanted_colour = 2;
    tentity_ref wanted_a = put_sprite(round, 1, 1, 2);
    tentity_ref other = put_sprite(round, 2, 1, 3);
    tentity_ref wanted_b = put_sprite(round, 3, 1, 2);

    inp_feed_button(1, true);
    // The pointer on the top-left corner of the first sprite: strictly outside.
    inp_feed_pointer(static_cast<int>(wanted_a->pos_x), static_cast<int>(wanted_a->pos_y) + 10);
    bonus_update_sprites(round);
    EXPECT_EQ(round.hits, 0);
    inp_feed_pointer(static_cast<int>(wanted_a->pos_x) + 10, static_cast<int>(wanted_a->pos_y));
    bonus_update_sprites(round);
    EXPECT_EQ(round.hits, 0);

    // A sweep with the button held over all three.
    for (const tentity_ref& s : {wanted_a, other, wanted_b}) {
        inp_feed_pointer(static_cast<int>(s->pos_x) + 16, static_cast<int>(s->pos_y) + 16);
        bonus_update_sprites(round);
    }
    EXPECT_EQ(round.hits, 2);
    EXPECT_EQ(list_count(*entity_list), 1);
    EXPECT_EQ(entity_list->first_link()->value, other);
    EXPECT_EQ(occupied(round, 1, 1), 0);
    EXPECT_EQ(occupied(round, 2, 1), 1);
    EXPECT_EQ(occupied(round, 3, 1), 0);
    EXPECT_EQ(wanted_a->kind, 0);
    EXPECT_EQ(wanted_a->kind_link, nullptr);
    EXPECT_EQ(list_count(*particle_list) > 0, true);   // a burst for each catch

    // Without the button nothing is caught.
    tentity_ref wanted_c = put_sprite(round, 4, 4, 2);
    inp_feed_button(1, false);
    inp_end_frame();   // the frames of the sweep are over
    inp_end_frame();
    inp_feed_pointer(static_cast<int>(wanted_c->pos_x) + 16, static_cast<int>(wanted_c->pos_y) + 16);
    bonus_update_sprites(round);
    EXPECT_EQ(round.hits, 2);
}

TEST_F(BonusGame, AnExpiredSpriteCannotBeCaughtAndLeavesTheBoard) {
    start_script("");
    tbonus_round round = new_bonus_round();
    round.wanted_colour = 1;
    tentity_ref sprite = put_sprite(round, 2, 2, 1);
    testmode_advance_clock(2951);
    inp_feed_button(1, true);
    inp_feed_pointer(static_cast<int>(sprite->pos_x) + 16, static_cast<int>(sprite->pos_y) + 16);
    bonus_update_sprites(round);
    EXPECT_EQ(round.hits, 0);
    EXPECT_EQ(list_count(*entity_list), 0);
    EXPECT_EQ(occupied(round, 2, 2), 0);
}

// The intro box's OK button lies at (320, 220..252), the result box's, six lines down, at
// (320, 295..327). The round lasts 15 s of the virtual clock: 900 frames.
TEST_F(BonusGame, AWholeRoundPaysTenPointsPerPercentAndLeavesNothingBehind) {
    score = 1000;
    auto leftover = std::make_shared<tentity>();
    leftover->entity_link = list_append(*entity_list, leftover);
    std::string script = click(2, 320, 236);
    for (int f = 910; f < 1100; f += 10) script += click(f, 320, 311);
    start_script(script);
    bonus_game();
    EXPECT_GE(testmode_frame(), 904);
    EXPECT_LE(testmode_frame(), 920);
    EXPECT_EQ(list_count(*entity_list), 0);
    EXPECT_EQ(list_count(*particle_list), 0);
    EXPECT_EQ((score - 1000) % 10, 0);
    EXPECT_GE(score, 1000);
    EXPECT_LE(score, 2000);
}

TEST_F(BonusGame, TheCelebrationEndsOnEscapeAndMarksTheGameCompleted) {
    player_name = "";
    game_completed = 0;
    inp_feed_key(27, true);   // held while the screen opens: it ends after its first frame
    start_script("");
    inp_feed_key(27, true);
    game_complete_screen();
    EXPECT_EQ(testmode_frame(), 1);
    EXPECT_EQ(game_state, 3);
    EXPECT_EQ(game_completed, 1);
    EXPECT_EQ(list_count(*particle_list), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "user"));   // no profile, nothing saved

    start_script("30 key 27 down\n");
    game_complete_screen();
    EXPECT_EQ(testmode_frame(), 30);   // Escape is looked at after the present
    game_completed = 0;
}

}  // namespace
