// The tutorial reader: keyword lines, pages and their pictures, the 200-line file cap, damaged
// files, and the screen turning pages on clicks.
#include "screens_frontend_fixture.h"

#include <random>

#include "screens/tutorial.h"

namespace {

std::vector<std::string> lines_of(std::initializer_list<const char*> text) {
    std::vector<std::string> lines(tutorial_max_lines, "");
    int i = 0;
    for (const char* line : text) lines[i++] = line;
    return lines;
}

TEST(TutorialLines, KeywordsAndValues) {
    const struct {
        const char* line;
        const char* keyword;
        const char* value;
    } cases[] = {
        {"*START_PAGE", "START_PAGE", ""},
        {"*IMAGE:12", "IMAGE", "12"},
        {"*IMAGE:3:4", "IMAGE", "3:4"},
        {"*:5", "", "5"},
        {"*", "", ""},
        {"*end_file", "end_file", ""},   // compared exactly, so this is not the end
        {"plain text: not a keyword", "", " not a keyword"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tutorial_keyword(c.line), c.keyword) << c.line;
        EXPECT_EQ(tutorial_value(c.line), c.value) << c.line;
    }
}

TEST(TutorialLines, APageRunsToTheFirstLineStartingWithEndPage) {
    std::vector<std::string> lines = lines_of({"*START_PAGE", "Hello", "*IMAGE:2", "*IMAGE", "*TEXT:7",
                                               "*END_PAGEs and more", "*END_FILE"});
    ttutorial_page page;
    ASSERT_TRUE(find_tutorial_page(lines, 0, page));
    EXPECT_EQ(page.first, 1);
    EXPECT_EQ(page.last, 4);
    // Every "*" line is a picture whatever its keyword; no value gives 0.
    EXPECT_EQ(page.pictures, (std::vector<int>{2, 0, 7}));

    std::vector<std::string> open_page = lines_of({"*START_PAGE", "never closed", "*END_PAG"});
    EXPECT_FALSE(find_tutorial_page(open_page, 0, page));
    // A page that would start past the last line has no end either.
    EXPECT_FALSE(find_tutorial_page(open_page, tutorial_max_lines - 1, page));
}

TEST(TutorialLines, AtMostTwentyPicturesAndTheirRowIsCentred) {
    std::vector<std::string> lines(tutorial_max_lines, "");
    lines[0] = "*START_PAGE";
    for (int i = 1; i <= 25; ++i) lines[i] = "*IMAGE:" + std::to_string(i);
    lines[26] = "*END_PAGE";
    ttutorial_page page;
    ASSERT_TRUE(find_tutorial_page(lines, 0, page));
    ASSERT_EQ(page.pictures.size(), 20u);
    EXPECT_EQ(page.pictures.back(), 20);
    EXPECT_EQ(page.last, 25);   // the ignored pictures still belong to the page

    ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0));
    EXPECT_EQ(tutorial_picture_x(3, 0), 320 - 104);
    EXPECT_EQ(tutorial_picture_x(3, 1), 320 - 24);
    EXPECT_EQ(tutorial_picture_x(3, 2), 320 + 56);
    gfx_close();
}

class TutorialScreen : public FrontEndScreen {
protected:
    void write_tutorial(const std::string& text) { write_file("game/tutorial.Test.txt", text); }
    void SetUp() override {
        FrontEndScreen::SetUp();
        std::filesystem::remove(dir_ / "game");   // our own game/ folder with the staged texts beside
        std::filesystem::create_directories(dir_ / "game");
        language_code = "Test";
    }
};

TEST_F(TutorialScreen, TheFileIsReadUpToTwoHundredLines) {
    std::string text;
    for (int i = 0; i < 250; ++i) text += "line " + std::to_string(i) + "\r\n";
    write_tutorial(text);
    std::vector<std::string> lines;
    ASSERT_TRUE(read_tutorial_file("game/tutorial.Test.txt", lines));
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines[0], "line 0");
    EXPECT_EQ(lines[199], "line 199");

    write_tutorial("only\n");
    ASSERT_TRUE(read_tutorial_file("game/tutorial.Test.txt", lines));
    EXPECT_EQ(lines[0], "only");
    EXPECT_EQ(lines[1], "");
    EXPECT_FALSE(read_tutorial_file("game/missing.txt", lines));
}

TEST_F(TutorialScreen, AMissingFileReturnsAtOnceAndChangesNothing) {
    start_script("");
    add_notice("kept", 2000, 1, -1, -1);
    gfx_set_clear_color(1, 2, 3);
    run_tutorial();
    EXPECT_EQ(testmode_frame(), 0);
    EXPECT_EQ(list_count(*notice_list), 1);
}

TEST_F(TutorialScreen, ClicksTurnThePagesAndTheLastClickEndsIt) {
    write_tutorial("*START_PAGE\nfirst page\n*IMAGE:1\n*END_PAGE\n"
                   "*START_PAGE\nsecond page\n*END_PAGE\n"
                   "*END_FILE\n");
    start_script(click(3, 320, 200) + click(8, 320, 200) + click(13, 320, 200) + "60 key 27 down\n");
    run_tutorial();
    EXPECT_EQ(testmode_frame(), 15);   // the click on the closing text, in the frame that sees it
    // The menu's notices come back.
    EXPECT_EQ(list_count(*notice_list), 4);
}

TEST_F(TutorialScreen, APageWithoutAnEndLeavesOnlyByEscape) {
    write_tutorial("*START_PAGE\nno end\n");
    start_script(click(3, 320, 200) + click(8, 320, 200) + "20 key 27 down\n");
    run_tutorial();
    EXPECT_EQ(testmode_frame(), 20);   // Escape is looked at after the present
}

TEST_F(TutorialScreen, APageEndingOnTheLastLinesEndsTheTutorialWithItsClick) {
    std::string text = "*START_PAGE\n";
    for (int i = 1; i < 198; ++i) text += "text\n";
    text += "*END_PAGE\n";   // line 198
    write_tutorial(text);
    start_script(click(3, 320, 200) + "40 key 27 down\n");
    run_tutorial();
    EXPECT_EQ(testmode_frame(), 5);
}

// A damaged file: binary noise, pages without ends, picture numbers far outside the strip and
// keyword lines at the very end of the 200 lines. The reader must neither crash nor read outside
// its tables; Escape leaves.
TEST_F(TutorialScreen, DamagedFilesAreShownWithoutHarm) {
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 6000; ++i) noise += static_cast<char>(random() % 256);
    std::string pictures = "*START_PAGE\n";
    for (const char* value : {"-5", "99999999999", "16", "0", "15", "x", ""})
        pictures += std::string("*IMAGE:") + value + "\n";
    pictures += "*END_PAGE\n*START_PAGE\n";
    std::string tail;
    for (int i = 0; i < 199; ++i) tail += "*START_PAGE\n";
    tail += "*END_PAGE\n";

    for (const std::string& text : {noise, pictures, tail, std::string("*START_PAGE"), std::string("\0\0*", 3)}) {
        write_tutorial(text);
        std::string script;
        for (int f = 3; f < 60; f += 4) script += click(f, 320, 200);
        start_script(script + "70 key 27 down\n");
        run_tutorial();
        EXPECT_LE(testmode_frame(), 71);
    }
}

}  // namespace
