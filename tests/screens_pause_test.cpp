// The pause screen: what resumes it and what does not, its menus and volume sliders, and the
// clocks it hands back to the level.
#include "screens_frontend_fixture.h"

#include "screens/pause.h"
#include "world/model.h"

namespace {

// The pause menus sit at x 250 (the screen centre less 70), rows of 32 pixels from y 250.
constexpr int row_x = 314;
constexpr int slider_up_x = 350;     // right half of a slider: one step up
constexpr int slider_down_x = 270;   // left half: one step down
int row_y(int row) { return 250 + 32 * row + 16; }

class PauseScreen : public FrontEndScreen {
protected:
    void SetUp() override {
        FrontEndScreen::SetUp();
        game_state = 2;
        music_volume = 0.5f;
        sfx_volume = 0.5f;
        set_sound_volume(0.5f, -1);
    }
    void TearDown() override {
        music_volume = 0.5f;
        sfx_volume = 0.5f;
        set_sound_volume(0.5f, -1);
        FrontEndScreen::TearDown();
    }
    void run_pause(const std::string& script_text) {
        start_script(script_text);
        build_pause_menu();
        pause_screen();
    }
};

TEST_F(PauseScreen, TheEscapePressThatOpenedItDoesNotCloseItANewPressDoes) {
    start_script("5 key 27 up\n12 key 27 down\n");
    inp_feed_key(27, true);   // still held from the play frame
    build_pause_menu();
    pause_screen();
    EXPECT_EQ(game_state, 1);
    EXPECT_EQ(testmode_frame(), 13);   // the frame that sees the press is still presented
}

TEST_F(PauseScreen, ANewPressInTheCornerResumesTheHeldOneDoesNot) {
    start_script("6 release 1\n10 press 1\n");
    inp_feed_pointer(600, 420);
    inp_feed_button(1, true);   // the pause button press, still held
    build_pause_menu();
    pause_screen();
    EXPECT_EQ(game_state, 1);
    EXPECT_EQ(testmode_frame(), 11);
}

TEST_F(PauseScreen, TheCornerStartsPastItsEdges) {
    // Presses on the edge lines themselves do nothing; Escape ends the screen later.
    run_pause("2 move 595 440\n3 press 1\n4 release 1\n"
              "6 move 620 415\n7 press 1\n8 release 1\n"
              "20 key 27 down\n");
    EXPECT_EQ(testmode_frame(), 21);
    EXPECT_EQ(game_state, 1);
}

TEST_F(PauseScreen, ContinueResumesAndExitYesLeavesForTheMainMenu) {
    run_pause(click(2, row_x, row_y(0)));
    EXPECT_EQ(game_state, 1);
    EXPECT_EQ(current_menu, nullptr);   // the menus are cleared at the end

    game_state = 2;
    // EXIT opens the question, NO goes back, EXIT again, then YES.
    run_pause(click(2, row_x, row_y(3)) + click(6, row_x, row_y(1)) + click(10, row_x, row_y(3)) +
              click(14, row_x, row_y(0)) + "40 key 27 down\n");
    EXPECT_EQ(game_state, 3);
    EXPECT_EQ(testmode_frame(), 16);
}

TEST_F(PauseScreen, SlidersSetTheVolumesAndTheEffectSliderReachesThePool) {
    run_pause(click(2, slider_up_x, row_y(1)) + click(5, slider_up_x, row_y(1)) +
              click(8, slider_down_x, row_y(2)) + "15 key 27 down\n");
    EXPECT_FLOAT_EQ(music_volume, 0.7f);
    EXPECT_FLOAT_EQ(sfx_volume, 0.4f);
    for (const tsnd& place : sound_pool) EXPECT_FLOAT_EQ(place.volume, 0.4f);

    // The slider shows the 32-bit volume widened to double, times 100, truncated: 0.7f is 69.
    build_pause_menu();
    std::vector<tmenu_ref> rows = menu_entries(pause_menu);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]->value, 69);
    EXPECT_EQ(rows[2]->value, 40);
    EXPECT_EQ(rows[0]->key, "CONTINUE");
    EXPECT_EQ(rows[3]->target, pause_exit_menu);
    EXPECT_EQ(current_menu, pause_menu);
}

TEST_F(PauseScreen, TheTimeSpentIsHandedBackToTheLevel) {
    start_script("60 key 27 down\n");
    const int opened = sys_time_ms();
    token_spawn_time = opened - 1000;
    level_start_time = opened - 20000;
    auto object = std::make_shared<tentity>();
    object->timer = opened - 500;
    object->entity_link = list_append(*entity_list, object);
    last_frame_time = opened;

    build_pause_menu();
    pause_screen();
    const int paused = sys_time_ms() - opened;
    EXPECT_GE(paused, 990);   // 60 frames of the virtual clock
    EXPECT_EQ(token_spawn_time, opened - 1000 + paused);
    EXPECT_EQ(level_start_time, opened - 20000 + paused);
    EXPECT_EQ(object->timer, opened - 500 + paused);
    EXPECT_EQ(pause_left_time, sys_time_ms());
    EXPECT_EQ(last_frame_time, sys_time_ms());
    EXPECT_FLOAT_EQ(frame_step, 0.0f);   // the whole span since the last frame was the pause
}

TEST(ShiftTimers, MovesEveryClockAndKeepsObjectTimersAtZeroOrMore) {
    fresh_world();
    frame_divisor = 30.0f;
    token_spawn_time = 100;
    level_start_time = 200;
    auto early = std::make_shared<tentity>();
    early->timer = 50;
    early->entity_link = list_append(*entity_list, early);
    auto late = std::make_shared<tentity>();
    late->timer = 5000;
    late->entity_link = list_append(*entity_list, late);
    const int now = sys_time_ms();
    last_frame_time = now - 90 - 10000;   // 90 ms of play before a 10 s pause

    shift_timers(10000);
    EXPECT_EQ(token_spawn_time, 10100);
    EXPECT_EQ(level_start_time, 10200);
    EXPECT_EQ(late->timer, 15000);
    EXPECT_NEAR(frame_step, 3.0f, 0.5f);   // only the 90 ms of play, give or take the clock
    EXPECT_GE(last_frame_time, now);

    // Going back in time leaves no negative object timer.
    shift_timers(-100);
    EXPECT_EQ(early->timer, 10050 - 100);
    shift_timers(-20000);
    EXPECT_EQ(early->timer, 0);
    EXPECT_EQ(late->timer, 0);
    fresh_world();
}

}  // namespace
