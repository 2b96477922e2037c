// Worlds: the background picture and music of every group of ten levels, the ring of ten worlds,
// the fall-backs to the first world's files and the log of a world change. The world files are
// small staged pictures and sounds copied under world names into a scratch folder, each world a
// picture of its own size and a clip of its own length, so the test can tell which one loaded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/worlds.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "world/model.h"

namespace fs = std::filesystem;

namespace {

// Sources of world 0..9: pictures of distinct sizes and short clips.
const char* const picture_sources[10] = {
    "other.png", "sfondo.png", "arrived.png", "command_bar_45.png", "title23.png",
    "back_1.png", "hand.png", "teleporter.png", "shapes.png", "pergamena.png",
};
const char* const music_sources[10] = {
    "o_click.ogg", "o_go.ogg", "o_seq_ok.ogg", "o_magic_1.ogg", "o_destroy.ogg",
    "o_glifo.ogg", "o_wrong.ogg", "o_click_X.ogg", "o_alarm.ogg", "o_accelerator2.ogg",
};

const fs::path stage = QUILLIMO_STAGE_DIR;

struct picture_size {
    int w, h;
    bool operator==(const picture_size&) const = default;
};

picture_size size_of_handle(int handle)
{
    TImageRef image = rt_handle_resolve(handle);
    return {img_width(image), img_height(image)};
}

class Worlds : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        device = snd_open_device();
    }
    static void TearDownTestSuite() { snd_close_device(); }

    void SetUp() override
    {
        old_dir = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quillimo_worlds_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "gfx");
        fs::create_directories(dir / "music");
        for (int w = 0; w < 10; ++w) {
            fs::copy_file(stage / "gfx" / picture_sources[w], dir / "gfx" / world_picture(w));
            fs::copy_file(stage / "music" / music_sources[w], dir / "music" / world_track(w));
        }
        fs::current_path(dir);
        open_log((dir / "log.txt").string());

        music_channel = snd_new_channel();
        current_world = 0;
        world_level_counter = 0;
        current_level = 1;
        background_image = rt_handle_acquire(img_load("gfx/world_0.png", -1));
        world_music = snd_load("music/o_t1.ogg", 0);
    }
    void TearDown() override
    {
        log_enabled = 0;
        snd_stop_channel(music_channel);
        music_channel = nullptr;
        rt_handle_release(background_image);
        background_image = 0;
        world_music = nullptr;
        current_world = 0;
        world_level_counter = 0;
        current_level = 1;
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    static std::string world_picture(int w) { return "world_" + std::to_string(w) + ".png"; }
    static std::string world_track(int w) { return "o_t" + std::to_string(w) + ".ogg"; }

    static picture_size picture_of_world(int w)
    {
        TImageRef image = img_load((stage / "gfx" / picture_sources[w]).string(), -1);
        return {img_width(image), img_height(image)};
    }
    static int length_of_track(int w)
    {
        return snd_clip_length_ms(snd_load((stage / "music" / music_sources[w]).string(), 0));
    }

    // The message part of every log line written since the last call.
    std::vector<std::string> new_log_lines()
    {
        std::ifstream in(dir / "log.txt", std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t at = line.find(" : ");
            lines.push_back(at == std::string::npos ? line : line.substr(at + 3));
        }
        std::vector<std::string> fresh(lines.begin() + static_cast<long>(std::min(seen_lines, lines.size())),
                                       lines.end());
        seen_lines = lines.size();
        return fresh;
    }

    static bool device;
    fs::path dir;
    fs::path old_dir;
    size_t seen_lines = 0;
};

bool Worlds::device = false;

TEST_F(Worlds, TenthLevelChangesTheWorldAndLogsTheChange)
{
    new_log_lines();
    for (int i = 1; i <= 9; ++i) {
        advance_world();
        EXPECT_EQ(world_level_counter, i);
        EXPECT_EQ(current_world, 0);
    }
    EXPECT_TRUE(new_log_lines().empty()) << "the nine counting calls log nothing";

    music_track = 4;
    advance_world();
    EXPECT_EQ(world_level_counter, 0);
    EXPECT_EQ(current_world, 1);
    EXPECT_EQ(size_of_handle(background_image), picture_of_world(1));
    EXPECT_EQ(snd_clip_length_ms(world_music), length_of_track(1));
    if (device) {
        EXPECT_EQ(snd_is_playing(music_channel), 1) << "the new world's music starts at once";
    }
    EXPECT_EQ(music_track, 4) << "the music goes straight onto the channel, not through play_music";

    std::vector<std::string> lines = new_log_lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("GC     :", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("Memoria: ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "Carica nuovo background");
    EXPECT_EQ(lines[3], "Cambia Background world: 1");
    EXPECT_EQ(lines[4], "Loading file : world_1.png");
    EXPECT_EQ(lines[5], "Loaded Background world_1.png");
    EXPECT_EQ(lines[6].rfind("Memoria: ", 0), 0u) << lines[6];
}

TEST_F(Worlds, WorldNineIsFollowedByWorldZero)
{
    current_world = 9;
    world_level_counter = 9;
    advance_world();
    EXPECT_EQ(current_world, 0);
    EXPECT_EQ(size_of_handle(background_image), picture_of_world(0));
    EXPECT_EQ(snd_clip_length_ms(world_music), length_of_track(0)) << "world 0 has a track of its own";

    // Without a track of its own world 0 plays the first world's track.
    fs::remove(dir / "music" / world_track(0));
    current_world = 9;
    world_level_counter = 9;
    advance_world();
    EXPECT_EQ(current_world, 0);
    EXPECT_EQ(snd_clip_length_ms(world_music), length_of_track(1));
}

TEST_F(Worlds, MissingWorldFilesFallBackToTheFirstWorld)
{
    fs::remove(dir / "gfx" / world_picture(3));
    fs::remove(dir / "music" / world_track(3));
    current_world = 2;
    world_level_counter = 9;
    new_log_lines();
    advance_world();
    EXPECT_EQ(current_world, 3);
    EXPECT_EQ(size_of_handle(background_image), picture_of_world(0));
    EXPECT_EQ(snd_clip_length_ms(world_music), length_of_track(1));
    std::vector<std::string> lines = new_log_lines();
    const std::vector<std::string> tail(lines.end() - 4, lines.end() - 1);
    EXPECT_EQ(tail, (std::vector<std::string>{"Errore con background!!! -> world_3.png",
                                              "Probably: Not enough ram - sorry",
                                              "Loaded Background world_3.png"}));

    // Without the first world's picture either there is no background, and no "Loaded" line.
    fs::remove(dir / "gfx" / world_picture(4));
    fs::remove(dir / "gfx" / world_picture(0));
    world_level_counter = 9;
    new_log_lines();
    advance_world();
    EXPECT_EQ(current_world, 4);
    EXPECT_EQ(background_image, 0);
    for (const std::string& line : new_log_lines()) EXPECT_EQ(line.find("Loaded Background"), std::string::npos);
}

TEST_F(Worlds, WorldFromLevelLoadsWithoutInterruptingTheMusic)
{
    // A clip of several seconds, so that it still plays when the loop below is done.
    TSoundClipRef playing = snd_load((stage / "music" / "o_applause.ogg").string(), 0);
    snd_play(playing, music_channel);

    struct Case {
        int level;
        int world;
        int picture_of;   // the world whose files end up loaded
        int track_of;
    };
    // Levels past the tenth world ask for worlds that have no files: the first world's stand in.
    const Case cases[] = {{1, 0, 0, 0}, {9, 0, 0, 0}, {27, 2, 2, 2}, {99, 9, 9, 9}, {105, 10, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        current_level = c.level;
        new_log_lines();
        EXPECT_EQ(set_world_from_level(), 0);
        EXPECT_EQ(current_world, c.world);
        EXPECT_EQ(size_of_handle(background_image), picture_of_world(c.picture_of));
        EXPECT_EQ(snd_clip_length_ms(world_music), length_of_track(c.track_of));
        const std::vector<std::string> lines = new_log_lines();
        EXPECT_EQ(lines, c.picture_of == c.world ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"Errore con background!!!"});
        if (device) {
            EXPECT_EQ(snd_is_playing(music_channel), 1) << "what plays goes on";
        }
    }

    // From world 10 the next world change in play comes back to world 0.
    world_level_counter = 9;
    advance_world();
    EXPECT_EQ(current_world, 0);
}

// The world of every level in play: a profile at level L starts with the counter at L mod 10 and
// world L / 10, START counts once, and each completed level counts once more. While level M is
// played the world is (M + 1) / 10 in the ring, so the change comes on entering 9, 19, 29 ...
TEST_F(Worlds, WorldOfEachLevelInPlay)
{
    for (int start : {1, 8, 9, 10, 19, 27, 95}) {
        SCOPED_TRACE("profile at level " + std::to_string(start));
        current_level = start;
        world_level_counter = current_level % 10;
        set_world_from_level();
        advance_world();   // START
        for (int level = start; level < start + 25; ++level) {
            ASSERT_EQ(current_level, level);
            EXPECT_EQ(current_world, ((level + 1) / 10) % 10) << "playing level " << level;
            EXPECT_EQ(world_level_counter, (level + 1) % 10);
            current_level += 1;   // completed
            advance_world();
        }
    }
}

}  // namespace
