// Level results and the tally: the bonus paid for a level, the accelerator charge it may earn,
// the tally box's lines, and how long the result screens last. The screens run headless on the
// platform's virtual clock, so their six and ten seconds pass without waiting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/results.h"
#include "platform/input.h"
#include "platform/list.h"
#include "platform/sys.h"
#include "platform/testmode.h"
#include "screens/language.h"
#include "services/display.h"
#include "services/settings.h"
#include "services/sound_pool.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/fades_notices.h"
#include "widgets/particles.h"
#include "world/model.h"

namespace fs = std::filesystem;

namespace {

// Every global the tally and the result screens read or write, kept and restored around a test.
struct saved_state {
    int score_ = score, charge_points_ = charge_points, charges = accelerator_charges;
    int level_time_ = level_time, spawned = creatures_spawned, lost = creatures_lost;
    int mode = game_mode, lives_ = lives, level = current_level, track = music_track;
    int cx = screen_center_x, cy = screen_center_y;
    ~saved_state()
    {
        score = score_;
        charge_points = charge_points_;
        accelerator_charges = charges;
        level_time = level_time_;
        creatures_spawned = spawned;
        creatures_lost = lost;
        game_mode = mode;
        lives = lives_;
        current_level = level;
        music_track = track;
        screen_center_x = cx;
        screen_center_y = cy;
    }
};

class Results : public testing::Test {
protected:
    void SetUp() override
    {
        lang_text[12] = "Level";
        lang_text[13] = "Score";
        lang_text[33] = "Click to go on";
        lang_text[34] = "Lives";
        lang_text[35] = "Made";
        lang_text[36] = "Lost";
        screen_center_x = 320;
        screen_center_y = 240;
    }
    void TearDown() override
    {
        for (int i : {12, 13, 33, 34, 35, 36}) lang_text[i].clear();
        clear_notices();
        clear_particles();
        for (const char* v : {"QUILLIMO_TEST_CLOCK", "QUILLIMO_SCRIPT"}) unsetenv(v);
        testmode_init();   // off again for the other tests
        inp_clear_mouse();
    }

    // The virtual clock, and a script of input events when given.
    void start_test_mode(const std::string& script = "")
    {
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        if (!script.empty()) {
            script_path = fs::temp_directory_path() / ("quillimo_results_" + std::to_string(getpid()) + ".txt");
            std::ofstream(script_path) << script;
            setenv("QUILLIMO_SCRIPT", script_path.c_str(), 1);
        }
        testmode_init();
        if (!script.empty()) fs::remove(script_path);
    }

    saved_state saved;
    fs::path script_path;
};

TEST_F(Results, BonusOfALevel)
{
    struct Case {
        const char* what;
        int level_ms, spawned, lost, mode;
        int paid;
    };
    const Case cases[] = {
        {"45.9 seconds", 45900, 0, 0, 0, 255},
        {"300.9 seconds", 300900, 0, 0, 0, 0},
        {"301 seconds or more pays the large bonus", 301000, 0, 0, 0, 1500},
        {"no level completed yet", 0, 0, 0, 0, 300},
        {"creatures in game mode 1", 300000, 30, 4, 1, 260},
        {"creatures in game mode 0", 300000, 30, 4, 0, 130},
        {"more lost than made", 300000, 2, 5, 0, -15},
        {"both together", 45900, 30, 4, 1, 515},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level_time = c.level_ms;
        creatures_spawned = c.spawned;
        creatures_lost = c.lost;
        game_mode = c.mode;
        score = 1000;
        charge_points = 10;
        accelerator_charges = 0;
        EXPECT_EQ(pay_level_bonus(), c.paid);
        EXPECT_EQ(score, 1000 + c.paid);
        EXPECT_EQ(charge_points, 10 + c.paid);
        EXPECT_EQ(creatures_spawned, c.spawned) << "the tally leaves the level's counts alone";
    }
}

TEST_F(Results, OneAcceleratorChargePerFiveThousandPointsUpToThree)
{
    struct Case {
        int points_before, charges_before;
        int points_after, charges_after;
    };
    // Every tally pays 255 (a level of 45.9 seconds without creatures).
    const Case cases[] = {
        {4900, 2, 0, 3},      // the mark is reached: a charge, and the points start again
        {4900, 3, 5155, 3},   // all three charges: the points keep growing
        {5155, 2, 0, 3},      // ... so a used charge comes back at the next tally
        {4744, 0, 4999, 0},   // one short of the mark
        {4745, 0, 0, 1},      // exactly on it
        {20000, 0, 0, 1},     // at most one charge per tally
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("points " + std::to_string(c.points_before) + ", charges " + std::to_string(c.charges_before));
        level_time = 45900;
        creatures_spawned = creatures_lost = 0;
        charge_points = c.points_before;
        accelerator_charges = c.charges_before;
        pay_level_bonus();
        EXPECT_EQ(charge_points, c.points_after);
        EXPECT_EQ(accelerator_charges, c.charges_after);
    }
}

TEST_F(Results, AScoreAtTheLimitStaysThere)
{
    level_time = 0;
    creatures_spawned = creatures_lost = 0;
    score = INT_MAX - 100;
    charge_points = INT_MAX - 100;
    accelerator_charges = 3;
    pay_level_bonus();
    EXPECT_EQ(score, INT_MAX);
    EXPECT_EQ(charge_points, INT_MAX);
}

TEST_F(Results, TallyLinesAreLabelsAndSixWideNumbers)
{
    score = 1234;
    lives = 2;
    creatures_spawned = 30;
    creatures_lost = 4;
    current_level = 7;
    EXPECT_EQ(tally_lines(), (std::vector<std::string>{"Score   1234", "Lives      2", "Made     30",
                                                        "Lost      4", "Level      7"}));
    score = 12345678;
    EXPECT_EQ(tally_lines()[0], "Score 345678") << "a longer number keeps its last six digits";
}

TEST_F(Results, TallyPaysAndWaitsForTheOkButton)
{
    // The box's OK button: centred on screen_center_x, its top at 120 + 25 x 5 + 25.
    start_test_mode("3 move 320 280\n3 press 1\n4 release 1\n");
    level_time = 45900;
    creatures_spawned = creatures_lost = 0;
    score = 100;
    charge_points = 0;
    accelerator_charges = 3;
    EXPECT_EQ(level_tally(), 0);
    EXPECT_EQ(score, 355);
    EXPECT_EQ(testmode_frame(), 4) << "the box closes on the frame after the click";
}

TEST_F(Results, ResultScreensLastTheirTimeOrEndOnAClick)
{
    fx_rain = create_effect();
    fx_star_rain = create_effect();
    fx_result_zoom = create_effect();
    fx_sparkle = create_effect();
    auto object = std::make_shared<tentity>();
    object->cell_x = 2;
    object->cell_y = 3;
    list_append(*entity_list, object);

    struct Case {
        int kind;
        bool click;
        int min_ms, max_ms;
    };
    const double frame = 1000.0 / 60;
    const Case cases[] = {
        {result_game_over, false, 10000, int(10000 + frame + 1)},
        {result_complete, false, 6000, int(6000 + frame + 1)},
        {result_failed, false, 6000, int(6000 + frame + 1)},
        {result_complete, true, 16, 17},   // a click on the first frame ends it there
        {result_game_over, true, 16, 17},
    };
    clear_notices();
    int notices = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.click ? " with a click" : ""));
        start_test_mode();
        inp_clear_mouse();
        if (c.click) inp_feed_button(1, true);
        music_track = 0;
        const int start = sys_time_ms();
        EXPECT_EQ(show_level_result(c.kind, ""), 0);
        const int elapsed = sys_time_ms() - start;
        EXPECT_GE(elapsed, c.min_ms);
        EXPECT_LE(elapsed, c.max_ms);
        EXPECT_EQ(list_count(*particle_list), 0) << "the effects end with the screen";
        EXPECT_EQ(music_track, 1) << "the world music follows";
        EXPECT_EQ(list_count(*notice_list), ++notices) << "each screen adds its footer to the list";
        if (c.click) inp_feed_button(1, false);
    }

    // A kind that does not exist shows nothing.
    start_test_mode();
    EXPECT_EQ(show_level_result(0, ""), 0);
    EXPECT_EQ(show_level_result(4, ""), 0);
    EXPECT_EQ(testmode_frame(), 0);
    EXPECT_EQ(list_count(*notice_list), notices);

    list_clear(*entity_list);
    free_all_effects();
    fx_rain = fx_star_rain = fx_result_zoom = fx_sparkle = nullptr;
}

}  // namespace
