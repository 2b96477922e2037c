// The start screen: its two entries, and the switch to full screen with its fallback.
#include "screens_front_fixture.h"

#include "screens/language.h"
#include "screens/start_screen.h"

namespace {

class StartScreen : public FrontScreen {
protected:
    void SetUp() override {
        FrontScreen::SetUp();
        write_file("game/Alpha.lang", "Welcome\n");
    }
    void TearDown() override {
        for (std::string& t : lang_text) t = "";
        language_code = "";
        // The other tests expect the plain window.
        if (gfx_depth() != 0 || gfx_width() != 640) gfx_open(640, 480, 0, 60, 0);
        FrontScreen::TearDown();
    }
    // The language button (frames 1 to 3), then a click that ends the splash after frame 10;
    // the start screen runs from frame 11 with FULLSCREEN at y 280..312 and START at 312..344.
    static std::string through_splash() { return click(1, 320, 240) + "10 press 1\n11 release 1\n"; }
    static std::string fullscreen(int frame) { return click(frame, 114, 296); }
    static std::string start(int frame) { return click(frame, 114, 328); }
};

TEST_F(StartScreen, TwoClicksOnFullscreenKeepTheWindow) {
    script(through_splash() + fullscreen(20) + fullscreen(30) + start(40));
    EXPECT_EQ(start_screen(), 0);
    EXPECT_EQ(lang_text[0], "Welcome");
    EXPECT_EQ(testmode_frame(), 42);   // the frame of the START click is still presented
    EXPECT_FALSE(log_has("Changing to full screen mode..."));
    EXPECT_EQ(gfx_depth(), 0);
    EXPECT_EQ(current_menu, nullptr);
}

TEST_F(StartScreen, FullscreenThenStartOpensTheFullScreen) {
    script(through_splash() + fullscreen(20) + start(40));
    EXPECT_EQ(start_screen(), 0);
    EXPECT_TRUE(log_has("Changing to full screen mode..."));
    EXPECT_TRUE(log_has("Graphics: 0\r\n"));
    EXPECT_TRUE(log_has("Start graphics : 0\r\n"));
    EXPECT_TRUE(log_has("Fullscreen mode activated..."));
    EXPECT_EQ(gfx_depth(), 32);
    EXPECT_EQ(gfx_width(), 640);
    EXPECT_EQ(big_screen_mode, 0);
    EXPECT_EQ(screen_center_x, 320);
}

TEST_F(StartScreen, TheLargeLayoutKeepsItsSizeInFullScreen) {
    big_screen_mode = 800;
    switch_to_full_screen();
    EXPECT_EQ(gfx_width(), 800);
    EXPECT_EQ(gfx_depth(), 32);
    EXPECT_EQ(big_screen_mode, 800);
    EXPECT_EQ(screen_center_x, 400);
    EXPECT_EQ(screen_center_y, 300);
    EXPECT_EQ(screen_width, 800);
    EXPECT_EQ(screen_height, 600);
}

TEST_F(StartScreen, AFullScreenThatCannotOpenFallsBackToTheSmallWindow) {
    script("", "800x600x32");
    big_screen_mode = 800;
    screen_width = 800;
    screen_height = 600;
    switch_to_full_screen();
    EXPECT_EQ(gfx_width(), 640);
    EXPECT_EQ(gfx_depth(), 0);
    EXPECT_EQ(big_screen_mode, 0);
    EXPECT_EQ(screen_center_x, 320);
    EXPECT_EQ(screen_height, 480);
    std::string log = read_file("log.txt");
    for (const char* line : {"Graphics: 1\r\n", "Start graphics : 1\r\n", "Graphics width : 0\r\n",
                             "Graphics height: 0\r\n", "Restore to window mode...\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("Fullscreen mode activated"), std::string::npos);
}

}  // namespace
