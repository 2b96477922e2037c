// The deterministic mode, driving a tiny program of its own: a dummy display presenting frames,
// with scripted input arriving at its frames, the virtual clock, captures, failing displays and the
// scripted end of the process.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display_internal.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/sys.h"
#include "platform/testmode.h"

namespace fs = std::filesystem;

namespace {

constexpr long long clock_start = 10'000'000;

class PlatformTestMode : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        char tmpl[] = "/tmp/quillimo_testmode_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        reset_input();
    }
    void TearDown() override {
        gfx_close();
        for (const char* v : {"QUILLIMO_TEST_CLOCK", "QUILLIMO_SCRIPT", "QUILLIMO_CAPTURE", "QUILLIMO_FAIL_DISPLAY",
                              "QUILLIMO_FRAME_TIMES"})
            unsetenv(v);
        testmode_init();   // off again for the other tests
        reset_input();
        fs::remove_all(dir);
    }
    static void reset_input() {
        inp_clear_keys();
        inp_clear_mouse();
        sys_close_requested();
        inp_feed_pointer(0, 0);
    }
    // Switches the mode on with this script and a virtual clock.
    void start(const std::string& script, const char* fail_displays = nullptr) {
        std::string path = (dir / "script.txt").string();
        std::ofstream(path, std::ios::binary) << script;
        setenv("QUILLIMO_SCRIPT", path.c_str(), 1);
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        setenv("QUILLIMO_CAPTURE", dir.c_str(), 1);
        if (fail_displays) setenv("QUILLIMO_FAIL_DISPLAY", fail_displays, 1);
        testmode_init();
    }
    static std::string typed() {
        std::string s;
        while (int c = inp_next_char()) s += static_cast<char>(c);
        return s;
    }
};

}  // namespace

TEST_F(PlatformTestMode, OffUnlessAVariableIsSet) {
    testmode_init();
    EXPECT_FALSE(testmode_active());
    EXPECT_FALSE(testmode_virtual_clock());
    EXPECT_FALSE(testmode_scripted_input());
    EXPECT_TRUE(testmode_script_done());
    EXPECT_FALSE(testmode_display_fails(640, 480, 0));
}

TEST_F(PlatformTestMode, ScriptedEventsArriveAtTheirFramesAndTheClockIsVirtual) {
    testing::internal::CaptureStderr();
    start("# a comment, then a blank line\n"
          "\n"
          "2 press 1\r\n"
          "1 move 320 240\n"
          "3 release 1\n"
          "3 key 27 down\n"
          "4 text Hi there\n"
          "4 key 13 down\n"
          "5 close\n"
          "6 bogus 1 2\n"
          "6 press 9\n"
          "x move 1 1\n"
          "7 key 27 up\n");
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("unknown command"), std::string::npos);
    EXPECT_NE(errors.find("bad arguments"), std::string::npos);
    EXPECT_NE(errors.find("bad frame"), std::string::npos);
    ASSERT_TRUE(testmode_active() && testmode_scripted_input() && testmode_virtual_clock());

    ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0));
    EXPECT_EQ(sys_time_ms(), clock_start);
    sys_sleep_ms(40);   // a sleep moves the clock by its length
    EXPECT_EQ(sys_time_ms(), clock_start + 40);

    struct Frame {
        int x, y, held1, clicks1, esc_held, esc_presses, close;
        const char* typed;
    };
    const Frame expected[] = {
        {320, 240, 0, 0, 0, 0, 0, ""},         // after present 1
        {320, 240, 1, 1, 0, 0, 0, ""},         // 2
        {320, 240, 0, 0, 1, 1, 0, ""},         // 3
        {320, 240, 0, 0, 1, 0, 0, "Hi there\r"},   // 4
        {320, 240, 0, 0, 1, 0, 1, ""},         // 5
        {320, 240, 0, 0, 1, 0, 0, ""},         // 6: the bad lines did nothing
        {320, 240, 0, 0, 0, 0, 0, ""},         // 7
    };
    for (int f = 0; f < 7; ++f) {
        SCOPED_TRACE(f + 1);
        gfx_flip(-1);
        EXPECT_EQ(testmode_frame(), f + 1);
        // Each paced present moves the clock on by one frame at 60 Hz.
        EXPECT_EQ(sys_time_ms(), clock_start + 40 + static_cast<long long>((f + 1) * 1000.0 / 60.0));
        const Frame& e = expected[f];
        EXPECT_EQ(inp_pointer_x(), e.x);
        EXPECT_EQ(inp_pointer_y(), e.y);
        EXPECT_EQ(inp_button_held(1), e.held1);
        EXPECT_EQ(inp_button_clicks(1), e.clicks1);
        EXPECT_EQ(inp_key_held(27), e.esc_held);
        EXPECT_EQ(inp_key_presses(27), e.esc_presses);
        EXPECT_EQ(sys_close_requested(), e.close);
        EXPECT_EQ(typed(), e.typed);
    }
    EXPECT_TRUE(testmode_script_done());
    // A present at once does not pace, so it does not move the clock.
    long long before = sys_time_ms();
    gfx_flip(0);
    EXPECT_EQ(sys_time_ms(), before);
}

TEST_F(PlatformTestMode, RealInputIsIgnoredUnderAScript) {
    start("100 move 1 1\n");
    ASSERT_TRUE(gfx_open(320, 240, 0, 60, 0));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 50;
    e.button.y = 60;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;   // a real close still counts
    SDL_PushEvent(&e);
    EXPECT_EQ(inp_button_clicks(1), 0);
    EXPECT_EQ(inp_pointer_x(), 0);
    EXPECT_EQ(sys_close_requested(), 1);
}

TEST_F(PlatformTestMode, ClickWaitCountsItsPollsAsFrames) {
    start("3 press 2\n5 release 2\n");
    long long t0 = sys_time_ms();
    inp_wait_click();   // nothing is presented; the script still moves on
    EXPECT_EQ(testmode_frame(), 3);
    EXPECT_EQ(sys_time_ms(), t0 + static_cast<long long>(3 * 1000.0 / 60.0));
    EXPECT_EQ(inp_button_held(2), 0);   // the press was used up
    EXPECT_FALSE(testmode_script_done());
    inp_wait_click();   // the release is no click: the wait ends when the script has nothing left
    EXPECT_TRUE(testmode_script_done());
}

TEST_F(PlatformTestMode, BusyWaitPollsCountAsFramesAndEndWithTheScript) {
    // The right-button drag's wait: the move and the release arrive while it polls.
    start("2 press 2\n4 move 30 40\n6 release 2\n");
    gfx_open(640, 480, 0, 60, 0);
    gfx_flip(-1);
    gfx_flip(-1);
    ASSERT_EQ(inp_button_held(2), 1);
    int polls = 0;
    while (inp_button_held(2) == 1 && polls < 1000) {
        inp_wait_step();
        ++polls;
    }
    EXPECT_EQ(inp_pointer_x(), 30);
    EXPECT_GE(testmode_frame(), 6);
    EXPECT_LT(polls, 20);   // the release, then at most the latch of the press
    // Held with no line left to release it: the wait gives up at its next poll.
    ASSERT_TRUE(testmode_script_done());
    inp_feed_button(1, true);
    for (polls = 0; inp_button_held(1) == 1 && polls < 1000; ++polls) inp_wait_step();
    EXPECT_LT(polls, 20);
}

TEST_F(PlatformTestMode, HeadlessDisplaysAndTheFrameHook) {
    testmode_init();
    testmode_use_virtual_clock();
    gfx_set_headless(true);
    int calls = 0;
    testmode_set_frame_hook([&] { ++calls; });
    ASSERT_NE(gfx_open(640, 480, 0, 60, 0), nullptr);
    EXPECT_EQ(gfx_width(), 640);
    EXPECT_EQ(gfx_height(), 480);
    EXPECT_EQ(gfx_sdl_window(), nullptr);
    EXPECT_EQ(gfx_grab_screen(0, 0, 8, 8), nullptr);   // nothing is drawn, nothing to grab
    gfx_fill_rect(0, 0, 10, 10);
    const int t0 = sys_time_ms();
    gfx_flip(-1);
    EXPECT_EQ(calls, 1);
    inp_wait_step();   // a poll of a busy wait: a frame for the hook as well
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sys_time_ms(), t0 + static_cast<int>(2 * 1000.0 / 60.0));
    testmode_set_frame_hook(nullptr);
    gfx_flip(-1);
    EXPECT_EQ(calls, 2);
    gfx_set_headless(false);
}

TEST_F(PlatformTestMode, CapturesAndFailingDisplays) {
    testing::internal::CaptureStderr();
    start("1 capture first\n2 capture second\n", "640x480x0,800x600x32,junk");
    EXPECT_EQ(gfx_open(640, 480, 0, 60, 0), nullptr);
    EXPECT_EQ(gfx_width(), 0);
    EXPECT_EQ(gfx_open(800, 600, 32, 60, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("junk"), std::string::npos);
    ASSERT_TRUE(gfx_open(800, 600, 0, 60, 0));   // not on the list
    gfx_set_clear_color(255, 0, 0);
    gfx_clear();
    gfx_flip(-1);
    gfx_flip(-1);
    for (const char* name : {"first.png", "second.png"}) {
        std::ifstream in(dir / name, std::ios::binary);
        std::string head(8, '\0');
        in.read(head.data(), 8);
        EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << name;
    }
}

// The frame-time file: a time per present in steady order, the marks at their frames, and a wait's
// polls as idle lines, so that a reader never takes a wait for a frame.
TEST_F(PlatformTestMode, FrameTimesNameEveryPresentAndEveryMark) {
    std::string times = (dir / "times.txt").string();
    setenv("QUILLIMO_FRAME_TIMES", times.c_str(), 1);
    start("0 mark menu\n2 mark play\n");
    ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0));
    for (int i = 0; i < 3; ++i) gfx_flip(-1);
    testmode_idle_frame();
    gfx_flip(-1);
    unsetenv("QUILLIMO_FRAME_TIMES");
    testmode_init();   // closes the file
    std::ifstream in(times);
    std::vector<std::string> words;
    // Before every mark the sprite counts so far: "sprites" and six numbers.
    int sprite_lines = 0;
    bool last_was_sprites = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream line_words(line);
        std::vector<std::string> w;
        for (std::string x; line_words >> x;) w.push_back(x);
        if (!w.empty() && w[0] == "sprites") {
            EXPECT_EQ(w.size(), 7u) << line;
            ++sprite_lines;
            last_was_sprites = true;
            continue;
        }
        if (!w.empty() && w[0] == "mark") {
            EXPECT_TRUE(last_was_sprites) << line;
        }
        last_was_sprites = false;
        words.insert(words.end(), w.begin(), w.end());
    }
    EXPECT_EQ(sprite_lines, 2);
    // 1 t1, mark 1 menu, 2 t2, mark 2 play, 3 t3, idle 4, 5 t5
    ASSERT_EQ(words.size(), 16u);
    EXPECT_EQ(words[0], "1");
    EXPECT_EQ((std::vector<std::string>{words[2], words[3], words[4]}), (std::vector<std::string>{"mark", "1", "menu"}));
    EXPECT_EQ((std::vector<std::string>{words[7], words[8], words[9]}), (std::vector<std::string>{"mark", "2", "play"}));
    EXPECT_EQ((std::vector<std::string>{words[12], words[13]}), (std::vector<std::string>{"idle", "4"}));
    EXPECT_EQ(words[14], "5");
    EXPECT_LE(std::stoll(words[1]), std::stoll(words[6]));
    EXPECT_LE(std::stoll(words[6]), std::stoll(words[15]));
}

// The end line closes everything and ends the process with its own exit code; the death test runs
// in a fresh process, so the mode is started there from scratch.
TEST_F(PlatformTestMode, EndLineEndsTheProcessWithItsExitCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            start("2 end\n");
            gfx_open(320, 240, 0, 60, 0);
            for (int i = 0; i < 10; ++i) gfx_flip(-1);
            std::exit(1);   // not reached
        },
        testing::ExitedWithCode(testmode_exit_code), "");
}
