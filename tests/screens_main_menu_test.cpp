// The main menu: the menus built from the settings, the options it writes, the creature picture,
// and its loop driven by clicks until a game starts (or the celebration when there is no level).
#include "screens_frontend_fixture.h"

#include "platform/handles.h"
#include "platform/image.h"
#include "screens/main_menu.h"
#include "services/settings.h"
#include "screens/profiles.h"

namespace {

// Every menu of the screen has its buttons at x 20..148 and rows of 32 pixels from y 180.
constexpr int row_x = 84;
int row_y(int row) { return 180 + 32 * row + 16; }

class MainMenu : public FrontEndScreen {
protected:
    void SetUp() override {
        FrontEndScreen::SetUp();
        restore_settings();
    }
    void TearDown() override {
        restore_settings();
        FrontEndScreen::TearDown();
    }
    static void restore_settings() {
        game_mode = 1;
        player_shape = 0;
        flip_mode = -1;
        fps_choice = 0;
        frame_divisor = 30.0f;
        music_volume = 0.5f;
        sfx_volume = 0.5f;
        set_sound_volume(0.5f, -1);
        game_completed = 0;
        player_name = "";
        current_level = 1;
    }
    static void command(const std::string& key, int value = 0) {
        menu_command = key;
        menu_value = value;
        handle_main_menu_command();
    }
};

TEST_F(MainMenu, TheMenusShowTheSettingsTheyWrite) {
    game_mode = 0;
    player_shape = 1;
    flip_mode = 0;
    fps_choice = 2;
    music_volume = 0.7f;   // the slider shows 69: the 32-bit volume widened, times 100, truncated
    sfx_volume = 0.6f;
    build_main_menu();
    EXPECT_EQ(current_menu, main_menu);

    std::vector<tmenu_ref> main = menu_entries(main_menu);
    ASSERT_EQ(main.size(), 8u);
    const char* keys[] = {"START", "GAMEMODE", "SHAPE", "OPTIONS", "TUTOR", "FILE", "WWW", "QUIT"};
    for (size_t i = 0; i < main.size(); ++i) EXPECT_EQ(main[i]->key, keys[i]);
    EXPECT_EQ(main[1]->choice, 0);
    EXPECT_EQ(main[2]->choice, 1);
    EXPECT_EQ(main[0]->frame_hover, 2);
    EXPECT_EQ(main[0]->frame_normal, 3);
    EXPECT_EQ(main[2]->frame_hover, 12);
    EXPECT_EQ(main[3]->target, options_menu);
    EXPECT_EQ(main[5]->target, file_menu);
    EXPECT_EQ(main[7]->target, quit_menu);

    std::vector<tmenu_ref> options = menu_entries(options_menu);
    ASSERT_EQ(options.size(), 5u);
    EXPECT_EQ(options[0]->value, 69);
    EXPECT_EQ(options[1]->value, 60);
    EXPECT_EQ(options[0]->max, 100);
    EXPECT_EQ(options[0]->step, 10);
    EXPECT_EQ(options[2]->choices[options[2]->choice], "Flip 0");
    EXPECT_EQ(options[3]->choices[options[3]->choice], "FPS: 100");
    EXPECT_EQ(options[4]->target, main_menu);

    std::vector<tmenu_ref> quit = menu_entries(quit_menu);
    ASSERT_EQ(quit.size(), 2u);
    EXPECT_EQ(quit[0]->key, "YES");
    EXPECT_EQ(quit[0]->frame_hover, 10);
    EXPECT_EQ(quit[1]->target, main_menu);
    std::vector<tmenu_ref> file = menu_entries(file_menu);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0]->key, "LOAD");
    EXPECT_EQ(file[1]->target, main_menu);
}

TEST_F(MainMenu, FlipModeCyclesAndTheFrameRateSetsTheDivisor) {
    const int expected_flip[] = {0, 1, -1};
    for (int want : expected_flip) {
        command("FLIPMODE");
        EXPECT_EQ(flip_mode, want);
    }

    const struct {
        int choice;
        float divisor;
        const char* line;
    } rates[] = {{1, 60.0f, "FPS 60"}, {2, 100.0f, "FPS 100"}, {0, 30.0f, "FPS 30"}};
    for (const auto& rate : rates) {
        command("FPS", rate.choice);
        EXPECT_EQ(frame_divisor, rate.divisor);
        EXPECT_EQ(fps_choice, rate.choice);
        EXPECT_TRUE(log_has(rate.line)) << rate.line;
    }
    build_main_menu();
    EXPECT_EQ(menu_entries(options_menu)[3]->choice, 0);

    command("GAMEMODE", 0);
    EXPECT_EQ(game_mode, 0);
    command("GAMEMODE", 1);
    EXPECT_EQ(game_mode, 1);
}

TEST_F(MainMenu, VolumesAreWrittenButTheMenuLeavesThePoolAlone) {
    command("MUSIC", 70);
    EXPECT_EQ(music_volume, 0.7f);
    command("SOUND FX", 30);
    EXPECT_EQ(sfx_volume, 0.3f);
    // Only the pause screen's slider reaches the ten pool channels.
    for (const tsnd& place : sound_pool) EXPECT_EQ(place.volume, 0.5f);
    build_main_menu();
    EXPECT_EQ(menu_entries(options_menu)[0]->value, 69);
    EXPECT_EQ(menu_entries(options_menu)[1]->value, 30);
}

TEST_F(MainMenu, TheShapeOptionLoadsTheOtherCreaturePicture) {
    const TImageRef first = rt_handle_resolve(player_image);
    command("SHAPE", 1);
    EXPECT_EQ(player_shape, 1);
    const TImageRef second = rt_handle_resolve(player_image);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(img_width(second), 32);
    EXPECT_EQ(img_frame_count(second), 64);

    command("SHAPE", 0);
    EXPECT_EQ(player_shape, 0);
    EXPECT_TRUE(rt_handle_resolve(player_image));
    EXPECT_FALSE(log_has("IMAGE ERROR"));
}

TEST_F(MainMenu, OptionsThenStartPlaysTheProfilesLevel) {
    player_name = "Tester";
    start_script(click(2, row_x, row_y(3))            // OPTIONS
                 + click(6, row_x, row_y(3))          // FPS: 60
                 + click(10, row_x, row_y(2))         // Flip 0
                 + click(14, row_x, row_y(4))         // BACK
                 + click(18, row_x, row_y(0))         // START
                 + "200 key 27 down\n");
    build_main_menu();
    main_menu_loop();
    EXPECT_EQ(game_state, 1);
    EXPECT_EQ(testmode_frame(), 22);   // the two resets of START present a frame each
    EXPECT_EQ(frame_divisor, 60.0f);
    EXPECT_EQ(fps_choice, 1);
    EXPECT_EQ(flip_mode, 0);
    EXPECT_TRUE(log_has("START - Inizio livello"));
    EXPECT_TRUE(log_has("Livello: 1"));
    EXPECT_TRUE(map_loaded());
    EXPECT_EQ(current_menu, nullptr);
    EXPECT_EQ(list_count(*notice_list), 0);
}

// Dark pixels where the high-score rows stand (x 180..500, y 180..380): the table is drawn in dark
// grey over the light backdrop, which holds none there.
int dark_pixels_in_table(const std::string& png) {
    TImageRef shot = img_load(png, 0);
    if (!shot) return -1;
    TPixmapRef pixels = img_lock_pixels(shot, 0, true, false);
    int dark = 0;
    for (int y = 180; y < 380; ++y)
        for (int x = 180; x < 500; ++x) {
            const uint32_t argb = img_get_pixel(pixels, x, y);
            if (((argb >> 16) & 0xFF) < 128 && ((argb >> 8) & 0xFF) < 128 && (argb & 0xFF) < 128) ++dark;
        }
    img_unlock_pixels(shot, 0);
    return dark;
}

TEST_F(MainMenu, TheHighScoreTableComesEveryFiveSecondsAndAgainAfterALongTutorial) {
    player_name = "Tester";
    setenv("QUILLIMO_CAPTURE", dir_.c_str(), 1);
    // The table shows from 5 s on (frame 301), for five seconds. TUTOR, clicked while it shows,
    // runs the tutorial for more than 5 s; back in the menu the table's time is over, so it shows
    // again for five seconds from the next pass.
    start_script("200 capture hidden\n"
                 "305 capture shown\n" +
                 click(306, row_x, row_y(4)) +     // TUTOR
                 "625 key 27 down\n"
                 "626 key 27 up\n"
                 "635 capture after_tutorial\n" +
                 click(640, row_x, row_y(0)));     // START
    build_main_menu();
    main_menu_loop();
    unsetenv("QUILLIMO_CAPTURE");
    EXPECT_EQ(game_state, 1);
    EXPECT_EQ(dark_pixels_in_table((dir_ / "hidden.png").string()), 0);
    EXPECT_GT(dark_pixels_in_table((dir_ / "shown.png").string()), 200);
    EXPECT_GT(dark_pixels_in_table((dir_ / "after_tutorial.png").string()), 200);
}

class MainMenuWithoutLevels : public MainMenu {
protected:
    bool link_maps() const override { return false; }
};

TEST_F(MainMenuWithoutLevels, StartWithoutALevelFileShowsTheCelebrationAndStays) {
    player_name = "Tester";
    start_script("3 key 27 down\n");
    build_main_menu();
    command("START");
    EXPECT_EQ(game_state, 3);
    EXPECT_EQ(game_completed, 1);
    EXPECT_TRUE(log_has("START - Livello = -1"));
    EXPECT_FALSE(log_has("START - Inizio livello"));
    EXPECT_EQ(current_menu, main_menu);   // the menu is still there to be shown
}

TEST_F(MainMenuWithoutLevels, StartWithADamagedLevelTellsThePlayerAndStaysWithoutCompletion) {
    player_name = "Tester";
    write_file("maps/1.map", "back_1\n0\n1\n4\n4\n");   // one layer: no usable map
    // The box's OK button lies at (288..352, 90..122). The Escape would end a celebration.
    start_script("6 move 320 100\n7 press 1\n8 release 1\n200 key 27 down\n");
    build_main_menu();
    command("START");
    EXPECT_EQ(game_state, 3);
    EXPECT_EQ(game_completed, 0);
    EXPECT_GE(testmode_frame(), 8) << "the box waited for its OK";
    EXPECT_TRUE(log_has("Map file error: maps/1.map refused: fewer than two layers (1)"));
    EXPECT_FALSE(log_has("START - Livello = -1"));
    EXPECT_FALSE(log_has("START - Inizio livello"));
}

}  // namespace
