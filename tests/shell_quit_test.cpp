// The quit sequence: the screen fade it shares with game over, the release of every run-long
// resource, and the whole sequence up to the process exit, run in a child process (it ends the
// process) whose log and high-score file are read back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/list.h"
#include "platform/sound.h"
#include "platform/sys.h"
#include "platform/testmode.h"
#include "screens/hiscores.h"
#include "screens/language.h"
#include "screens/quit.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/fades_notices.h"
#include "widgets/particles.h"
#include "world/model.h"

namespace fs = std::filesystem;

namespace {

// Each test builds a small set of globals, runs one part of the shutdown and then checks what is
// left in memory or on disk. The fade test needs only a screen and a sound channel, while the two
// release tests start from build_small_run and read the log through log_messages. The release test
// runs in the test process itself, so it must end with rebuild_run_objects. The full quit runs in
// a child, so its results come back only through files in the fixture's scratch folder.
const fs::path stage = QUILLIMO_STAGE_DIR;

// A run as start-up leaves it, in small: a few pictures, sounds, templates, objects, particles.
void build_small_run()
{
    init_sound_channels(10);
    music_channel = snd_new_channel();
    background_image = rt_handle_acquire(img_load((stage / "gfx" / "world_0.png").string(), -1));
    star_image = rt_handle_acquire(img_load((stage / "gfx" / "star.png").string(), -1));
    world_music = snd_load((stage / "music" / "o_go.ogg").string(), 0);
    click_sound = snd_load((stage / "music" / "o_click.ogg").string(), 0);
    fx_sparkle = create_effect();
    fx_rain = create_effect();
    // Each object sits in two lists and keeps both links itself, so the release meets objects that
    // are reachable by more than one path.
    for (int i = 0; i < 3; ++i) {
        auto object = std::make_shared<tentity>();
        object->entity_link = list_append(*entity_list, object);
        object->kind_link = list_append(*creature_list, object);
    }
    list_append(*command_list, std::make_shared<tcommand>());
    spawn_emitter(fx_sparkle, 10, 10, 5, 125, 0, 0);
    lang_text[5] = "text";
    sys_collect_garbage();   // only what the release frees is counted from here
}

// Puts back what the other tests expect of a fresh program.
void rebuild_run_objects()
{
    // The release leaves the entity and command lists null, so a later test that appends to them
    // would fail without this.
    create_world_lists();
    create_direction_tables();
    create_tlimit_table();
    // The release also empties the pool; ten default entries match the count build_small_run asks
    // for.
    sound_pool.assign(10, tsnd{});
    music_channel = nullptr;
}

// Returns the message part of each log line. The text up to and including the first " : " is cut,
// so "x : Freeresource 5" gives "Freeresource 5"; a line without that separator is kept whole, and
// a later " : " inside the message survives.
std::vector<std::string> log_messages(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline stops at the line feed, so a carriage return before it would otherwise stay and
        // break the exact comparisons.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t at = line.find(" : ");
        lines.push_back(at == std::string::npos ? line : line.substr(at + 3));
    }
    return lines;
}

// Gives each test its own working directory with a user folder in it, so that log and score files
// land there.
class Quit : public testing::Test {
protected:
    void SetUp() override
    {
        old_dir = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quillimo_quit_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp has replaced the X's inside pattern itself, so it now holds the real folder
        // name.
        dir = pattern;
        fs::create_directories(dir / "user");
        fs::current_path(dir);
    }
    void TearDown() override
    {
        // Logging goes off before the folder that holds the log is deleted.
        log_enabled = 0;
        unsetenv("QUILLIMO_TEST_CLOCK");
        // Must follow the unsetenv: the test mode is set up from the environment, and the virtual
        // clock would otherwise carry over into other tests.
        testmode_init();
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    fs::path dir;
    fs::path old_dir;
};

TEST_F(Quit, ScreenFadeTakesTwentyFramesAndEndsOnTheClearedScreen)
{
    setenv("QUILLIMO_TEST_CLOCK", "1", 1);
    testmode_init();
    // An earlier test may have left a screen of the right size open; only otherwise is one opened
    // here.
    if (gfx_width() != 640 || gfx_height() != 480) {
        ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0));
    }
    gfx_set_clear_color(0, 0, 0);
    gfx_set_blend(2);
    gfx_set_color(200, 100, 50);
    // Fills the screen with a colour unlike the black clear colour, so a first component of 200
    // means the old picture and 0 means a cleared screen.
    gfx_fill_rect(0, 0, 640, 480);
    gfx_set_color(255, 255, 255);
    music_channel = snd_new_channel();
    music_volume = 0.5f;

    EXPECT_EQ(fade_out_screen(), 0);
    EXPECT_EQ(testmode_frame(), 20);
    EXPECT_EQ(list_count(*fade_list), 0);
    ASSERT_NE(screen_pixmap, nullptr) << "the last picture is kept as the frozen backdrop";
    EXPECT_EQ(screen_pixmap->width, 640);
    EXPECT_EQ(screen_pixmap->pixels[0], 200) << "grabbed before anything was cleared";
    TPixmapRef after = gfx_grab_screen(0, 0, 640, 480);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->pixels[0], 0) << "the finishing frame shows only the clear colour";

    music_channel = nullptr;
    screen_pixmap = nullptr;
    gfx_close();
}

TEST_F(Quit, ReleasesEveryRunLongResource)
{
    open_log((dir / "log.txt").string());
    build_small_run();
    hiscore_scores[0] = 777;
    // The release sets the global to 0, so the old handle number is kept to check that it no
    // longer resolves.
    const int background = background_image;
    ASSERT_NE(rt_handle_resolve(background), nullptr);

    EXPECT_EQ(free_resources(), 0);
    EXPECT_EQ(background_image, 0);
    EXPECT_EQ(star_image, 0);
    EXPECT_EQ(rt_handle_resolve(background), nullptr) << "the released picture is no longer reachable";
    EXPECT_EQ(world_music, nullptr);
    EXPECT_EQ(click_sound, nullptr);
    EXPECT_EQ(fx_sparkle, nullptr);
    EXPECT_TRUE(sound_pool.empty());
    // These two lists still exist and are merely empty, unlike the entity and command lists, which
    // are gone.
    EXPECT_EQ(list_count(*effect_list), 0);
    EXPECT_EQ(list_count(*particle_list), 0);
    EXPECT_EQ(entity_list, nullptr);
    EXPECT_EQ(command_list, nullptr);
    EXPECT_TRUE(map_cells.empty());
    EXPECT_EQ(lang_text[5], "");
    EXPECT_EQ(hiscore_scores[0], 0);

    const std::vector<std::string> lines = log_messages(dir / "log.txt");
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 matches only at the start of the line, which makes it a prefix test;
    // the number that follows varies.
    EXPECT_EQ(lines.back().rfind("Freeresource ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back(), "Freeresource 0") << "the pictures and sounds were really let go";

    rebuild_run_objects();
}

// The whole sequence in a child process: it must end with code 0, having written the high
// scores while the table still existed, released the resources, then the closing log lines.
TEST_F(Quit, QuitWritesTheScoresFreesEverythingAndExitsWithZero)
{
    const fs::path log_path = dir / "log.txt";
    // The block runs in a child process, so its changes to globals never reach this one and no
    // rebuild is needed. The empty pattern accepts whatever the child prints to stderr.
    EXPECT_EXIT(
        {
            setenv("QUILLIMO_TEST_CLOCK", "1", 1);
            testmode_init();
            open_log(log_path.string());
            build_small_run();
            for (int i = 0; i < hiscore_entries; ++i) {
                // Falling scores keep the table in rank order and make each row distinct: row 0
                // gets 900 and row 9 gets 891.
                hiscore_scores[i] = 900 - i;
                hiscore_levels[i] = i;
                hiscore_names[i] = "Quitter";
            }
            quit_game();
        },
        testing::ExitedWithCode(0), "");

    const std::vector<std::string> lines = log_messages(log_path);
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // log.
    ASSERT_GE(lines.size(), 7u);
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_EQ(tail[0], "Free sound channel");
    EXPECT_EQ(tail[1].rfind("Freeresource ", 0), 0u) << tail[1];
    EXPECT_EQ(tail[2].rfind("Free memory: GC COLLECT ", 0), 0u) << tail[2];
    EXPECT_EQ(tail[3].rfind("GCMemAlloced", 0), 0u) << tail[3];
    EXPECT_EQ(tail[4], "-------------------------------");
    EXPECT_NE(tail[5].find(" End of Program"), std::string::npos) << tail[5];
    EXPECT_EQ(tail[6], "-------------------------------");

    // The child's table reached the file before the tables were emptied.
    for (int i = 0; i < hiscore_entries; ++i) hiscore_scores[i] = 0;
    load_hiscores();
    EXPECT_EQ(hiscore_scores[0], 900);
    EXPECT_EQ(hiscore_scores[9], 891);
    EXPECT_EQ(hiscore_names[9], "Quitter");
    // The loaded table is global, so it is emptied again for the tests that follow.
    for (int i = 0; i < hiscore_entries; ++i) {
        hiscore_scores[i] = hiscore_levels[i] = 0;
        hiscore_names[i].clear();
    }
}

}  // namespace
