// Play-frame steps on their own: edge scrolling with its clamps, the accelerator button and the
// order of the end-of-level sequences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "flow/game_flow.h"
#include "flow/play_frame.h"
#include "platform/input.h"
#include "platform/testmode.h"
#include "screens/profiles.h"
#include "screens/quit.h"
#include "services/display.h"
#include "services/sound_pool.h"
#include "widgets/fades_notices.h"
#include "widgets/particles.h"
#include "world/goals.h"
#include "world/model.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

class PlayFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inp_clear_mouse();
        screen_width = 640;
        screen_height = 480;
        scroll_x = 0;
        scroll_y = 0;
    }
    void TearDown() override
    {
        inp_clear_mouse();
        entity_list->clear();
        map_pixel_width = 0;
        map_pixel_height = 0;
        scroll_x = 0;
        scroll_y = 0;
    }
    // One frame's scrolling with the pointer at (x, y).
    void scroll_with_pointer(int x, int y)
    {
        inp_feed_pointer(x, y);
        edge_scroll();
        clamp_scroll();
    }
};

TEST_F(PlayFrameTest, EdgeScrollAndClamps)
{
    struct Case {
        const char* what;
        int map_w, map_h;       // map pixel size
        int start_x, start_y;   // scroll before the frame
        int px, py;             // pointer
        int want_x, want_y;
    };
    const Case cases[] = {
        // A map no wider than screen_width - 64 never moves sideways, and a drag is undone.
        {"narrow map, right edge", 576, 320, 0, 0, 635, 200, 0, 0},
        {"narrow map, left edge", 576, 320, 0, 0, 3, 200, 0, 0},
        {"narrow map dragged left", 576, 320, -40, 0, 300, 200, 0, 0},
        // A map exactly as wide as the screen scrolls into its 64 px of extra room.
        {"screen-wide map, right edge", 640, 320, 0, 0, 635, 200, -4, 0},
        {"screen-wide map at its room", 640, 320, -64, 0, 635, 200, -64, 0},
        // Six rows (384 px): only the top test moves it, and the clamp takes that back.
        {"six rows, top edge", 1280, 384, 0, 0, 300, 3, 0, 0},
        {"six rows, bottom edge", 1280, 384, 0, 0, 300, 475, 0, 0},
        {"seven rows, bottom edge", 1280, 448, 0, 0, 300, 475, 0, -4},
        // Left edge moves back towards 0; positive offsets are cut to 0.
        {"wide map, left edge", 1280, 448, -100, 0, 3, 200, -96, 0},
        {"dragged past the origin", 1280, 448, 200, 150, 300, 200, 0, 0},
        // Dragged far beyond the map: back to the map plus 64 px right and 128 px below.
        {"dragged past the far corner", 1280, 960, -5000, -5000, 300, 200, 640 - 1280 - 64, 480 - 960 - 128},
    };
    for (const Case& c : cases) {
        map_pixel_width = c.map_w;
        map_pixel_height = c.map_h;
        scroll_x = c.start_x;
        scroll_y = c.start_y;
        scroll_with_pointer(c.px, c.py);
        EXPECT_EQ(scroll_x, c.want_x) << c.what;
        EXPECT_EQ(scroll_y, c.want_y) << c.what;
    }
}

TEST_F(PlayFrameTest, SixRowMapNeverMovesOverManyFrames)
{
    map_pixel_width = 640;
    map_pixel_height = 384;
    for (int frame = 0; frame < 20; ++frame) scroll_with_pointer(300, frame % 2 ? 3 : 475);
    EXPECT_EQ(scroll_y, 0);
}

class AcceleratorTest : public PlayFrameTest {
protected:
    void SetUp() override
    {
        PlayFrameTest::SetUp();
        for (int speed : {0, 1, 2, 3, 4}) {
            auto object = std::make_shared<tentity>();
            object->speed = speed;
            object->entity_link = entity_list->append(object);
            objects.push_back(object);
        }
        saved_charges = accelerator_charges;
    }
    void TearDown() override
    {
        for (auto& object : objects) object->entity_link.reset();
        accelerator_charges = saved_charges;
        PlayFrameTest::TearDown();
    }
    std::vector<int> speeds() const
    {
        std::vector<int> s;
        for (const auto& object : objects) s.push_back(object->speed);
        return s;
    }
    std::vector<tentity_ref> objects;
    int saved_charges = 0;
};

TEST_F(AcceleratorTest, HeldButtonUsesOneChargePerFrame)
{
    accelerator_charges = 3;
    inp_feed_pointer(550, 450);
    inp_feed_button(1, true);

    accelerator_button();
    EXPECT_EQ(accelerator_charges, 2);
    EXPECT_EQ(speeds(), (std::vector<int>{0, 2, 4, 4, 4}));   // 0 stays 0, nothing above 4

    // The same press, held over two more frames, takes the other two charges.
    accelerator_button();
    accelerator_button();
    EXPECT_EQ(accelerator_charges, 0);
    EXPECT_EQ(speeds(), (std::vector<int>{0, 4, 4, 4, 4}));

    // No charge left: nothing changes however long it is held.
    accelerator_button();
    EXPECT_EQ(accelerator_charges, 0);
}

TEST_F(AcceleratorTest, AOneFramePressOrATapCostsOneCharge)
{
    // The button's events reach the game at the frame's first look (the accelerator's); the
    // present ends the frame.
    for (bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "a tap between two frames" : "a press down for one frame");
        accelerator_charges = 3;
        inp_clear_mouse();
        inp_end_frame();
        inp_feed_pointer(550, 450);
        inp_feed_button(1, true);
        if (tap) inp_feed_button(1, false);
        for (int frame = 0; frame < 3; ++frame) {
            accelerator_button();
            if (frame == 0 && !tap) inp_feed_button(1, false);
            inp_end_frame();
        }
        EXPECT_EQ(accelerator_charges, 2);
    }
}

TEST_F(AcceleratorTest, OnlyHeldOverItsArea)
{
    accelerator_charges = 3;
    const int outside[][2] = {{539, 450}, {570, 450}, {550, 415}, {300, 450}};
    inp_feed_button(1, true);
    for (const auto& p : outside) {
        inp_feed_pointer(p[0], p[1]);
        accelerator_button();
    }
    inp_feed_button(1, false);
    inp_end_frame();   // the frames of the press are over
    inp_end_frame();
    inp_feed_pointer(555, 470);
    accelerator_button();
    EXPECT_EQ(accelerator_charges, 3);
    EXPECT_EQ(speeds(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The end-of-level sequences run their result screen and tally box for real: headless, on the
// virtual clock of the test mode, with a script that clicks them away. The level is reloaded from
// a scratch folder, so that the reload shows in the map's size.
class EndOfLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_dir = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quillimo_end_of_level_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "maps");
        fs::current_path(dir);
        fresh_world();
        screen_center_x = 320;
        screen_center_y = 240;
        bonus_counter = 0;   // no bonus game, should a completion run
    }
    void TearDown() override
    {
        clear_notices();
        clear_particles();
        for (const char* v : {"QUILLIMO_TEST_CLOCK", "QUILLIMO_SCRIPT"}) unsetenv(v);
        testmode_init();   // off again for the other tests
        inp_clear_mouse();
        inp_clear_keys();
        fresh_world();
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    // The virtual clock and a script of input events.
    void start_test_mode(const std::string& script)
    {
        const fs::path path = dir / "script.txt";
        std::ofstream(path) << script;
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        setenv("QUILLIMO_SCRIPT", path.c_str(), 1);
        testmode_init();
    }

    // Every global the sequences read or write, kept and put back around the test.
    struct saved_state {
        int level = current_level, lives_ = lives, interval = token_spawn_interval, state = game_state;
        int complete = level_complete, bonus = bonus_counter, start = start_counter;
        int score_ = score, points = charge_points, charges = accelerator_charges, time = level_time;
        int spawned = creatures_spawned, lost = creatures_lost, track = music_track;
        int cx = screen_center_x, cy = screen_center_y;
        ~saved_state()
        {
            current_level = level;
            lives = lives_;
            token_spawn_interval = interval;
            game_state = state;
            level_complete = complete;
            bonus_counter = bonus;
            start_counter = start;
            score = score_;
            charge_points = points;
            accelerator_charges = charges;
            level_time = time;
            creatures_spawned = spawned;
            creatures_lost = lost;
            music_track = track;
            screen_center_x = cx;
            screen_center_y = cy;
        }
    };

    saved_state saved;   // restored after TearDown, which ran fresh_world
    fs::path old_dir;
    fs::path dir;
};

TEST_F(EndOfLevelTest, FailureFirstAndNoCompletionInTheSameFrame)
{
    std::ofstream(dir / "maps" / "7.map") << level_text(6, 5, floor_everywhere, {});
    // A click on the first frame ends the result screen; the tally box then puts the pointer at
    // the screen's centre and waits for a click on its OK button (centred, its top at 120 + 25 x 5
    // + 25), given at frame 5. The click at frame 400 is a spare: a completion wrongly following
    // would time out on its result screen (6 s) and then need it to leave its tally box.
    start_test_mode(
        "1 move 320 280\n1 press 1\n2 release 1\n"
        "5 move 320 280\n5 press 1\n6 release 1\n"
        "400 move 320 280\n400 press 1\n401 release 1\n");

    current_level = 7;
    lives = 3;
    token_spawn_interval = 3000;
    game_state = 1;
    tlimit_table[1].active = 1;
    tlimit_table[1].counter = -1;
    ASSERT_EQ(level_failed(), 1);
    level_complete = 1;

    end_of_level();

    EXPECT_EQ(lives, 2) << "the failure ran";
    EXPECT_EQ(level_failed(), 0) << "the level was reset";
    EXPECT_EQ(map_width, 6) << "the level was loaded again";
    EXPECT_EQ(map_height, 5);
    EXPECT_EQ(current_level, 7) << "no completion after the failure's reset";
    EXPECT_EQ(token_spawn_interval, 3000);
    EXPECT_EQ(level_complete, 0);
    EXPECT_EQ(game_state, 1);
    EXPECT_LT(testmode_frame(), 20) << "both screens closed on their clicks";
}

// A level that cannot be started again after a failure (its file damaged, or gone since it
// started) is no empty level to play on, nor the end of the game: the box, then the main menu.
TEST_F(EndOfLevelTest, ADamagedLevelAfterAWinOrAFailLeadsToTheMenuWithoutCompletion)
{
    struct Case { const char* what; bool won; const char* seventh; };   // seventh: null, no file
    for (const Case c : {Case{"next level after a win", true, nullptr},
                         Case{"the same level after a failure", false, "back_1\n0\n1\n"},
                         Case{"the same level after a failure, its file gone", false, nullptr}}) {
        SCOPED_TRACE(c.what);
        fresh_world();
        fs::remove(dir / "maps" / "7.map");
        if (c.seventh) std::ofstream(dir / "maps" / "7.map") << c.seventh;
        std::ofstream(dir / "maps" / "8.map") << "back_1\n0\n2\n90\n90\n";   // more cells than bytes
        // The result screen and the tally box close on their clicks, then the damaged-level box
        // on a click on its OK button (288..352, 90..122).
        start_test_mode(
            "1 move 320 280\n1 press 1\n2 release 1\n"
            "5 move 320 280\n5 press 1\n6 release 1\n"
            "10 move 320 100\n10 press 1\n11 release 1\n");
        current_level = 7;
        lives = 3;
        game_state = 1;
        game_completed = 0;
        tlimit_table[1].active = 1;
        if (c.won) {
            level_complete = 1;
        } else {
            tlimit_table[1].counter = -1;
        }

        end_of_level();

        EXPECT_EQ(game_state, 3);
        EXPECT_EQ(game_completed, 0);
        EXPECT_EQ(current_level, c.won ? 8 : 7);
        EXPECT_GE(testmode_frame(), 11) << "the box waited for its OK";
    }
}

TEST_F(EndOfLevelTest, ATerminationOnTheResultScreenSavesTheLevelAfterTheWin)
{
    std::ofstream(dir / "maps" / "8.map") << level_text(6, 5, floor_everywhere, {});
    fs::create_directory(dir / "user");
    // The termination's save is made at the result screen's second present, before the click
    // that ends the screen; the tally box closes on its OK button at frame 5.
    start_test_mode(
        "2 move 320 280\n2 press 1\n3 release 1\n"
        "5 move 320 280\n5 press 1\n6 release 1\n");
    int level_saved = 0;
    testmode_set_frame_hook([&] {
        if (testmode_frame() != 2) return;
        save_on_termination();
        std::ifstream in(dir / "user" / "WIN.user", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() >= 9) level_saved = static_cast<unsigned char>(bytes[9]);   // after "WIN\r\n" and the score
    });
    const std::string kept_name = player_name;
    player_name = "WIN";
    current_level = 7;
    lives = 3;
    game_state = 1;
    tlimit_table[1].active = 1;
    level_complete = 1;

    end_of_level();
    testmode_set_frame_hook(nullptr);
    player_name = kept_name;

    EXPECT_EQ(level_saved, 8) << "the level just won counts in a save made on its result screen";
    EXPECT_EQ(current_level, 8) << "and the sequence raises it once";
    EXPECT_FALSE(level_won_pending);
}

}  // namespace
