// The language files (reading, the 100-line cap, the listing of game/) and the two screens that
// choose and greet: the language menu and the logo splash.
#include "screens_front_fixture.h"

#include "screens/language.h"

namespace {

class Language : public FrontScreen {
protected:
    void SetUp() override {
        FrontScreen::SetUp();
        for (std::string& t : lang_text) t = "";
        for (std::string& t : help_text) t = "";
        language_code = "";
    }
    void TearDown() override {
        for (std::string& t : lang_text) t = "";
        for (std::string& t : help_text) t = "";
        language_code = "";
        FrontScreen::TearDown();
    }
    static std::string numbered_lines(const std::string& prefix, int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += prefix + std::to_string(i) + "\n";
        return s;
    }
};

TEST_F(Language, ATableTakesAtMostAHundredLinesAndAShortFileLeavesTheRest) {
    write_file("long.txt", numbered_lines("L", 150));
    ASSERT_TRUE(read_text_table("long.txt", lang_text));
    EXPECT_EQ(lang_text[0], "L0");
    EXPECT_EQ(lang_text[99], "L99");

    // A shorter file overwrites only its own lines.
    write_file("short.txt", numbered_lines("S", 40));
    ASSERT_TRUE(read_text_table("short.txt", lang_text));
    EXPECT_EQ(lang_text[39], "S39");
    EXPECT_EQ(lang_text[40], "L40");

    std::string fresh[100];
    ASSERT_TRUE(read_text_table("short.txt", fresh));
    EXPECT_EQ(fresh[40], "");

    EXPECT_FALSE(read_text_table("missing.txt", fresh));
}

TEST_F(Language, LineEndsCarriageReturnsAndEmptyLines) {
    std::string t[100];
    write_file("a.txt", "one\r\n\r\nthree");   // the last line has no line end
    ASSERT_TRUE(read_text_table("a.txt", t));
    EXPECT_EQ(t[0], "one");
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(t[2], "three");

    std::string u[100];
    u[2] = "kept";
    write_file("b.txt", "one\nt\xE9o\n");   // a closing line end adds no entry; bytes stay Latin-1
    ASSERT_TRUE(read_text_table("b.txt", u));
    EXPECT_EQ(u[1], "t\xE9o");
    EXPECT_EQ(u[2], "kept");
}

TEST_F(Language, TheListingTakesEveryNameHoldingDotLang) {
    EXPECT_TRUE(list_language_files().empty());   // no game/ folder
    write_file("game/English.lang", "a\n");
    write_file("game/English.help.txt", "h\n");
    write_file("game/x.lang.bak", "b\n");
    write_file("game/notes.txt", "c\n");
    EXPECT_EQ(list_language_files(), (std::vector<std::string>{"English.lang", "x.lang.bak"}));
}

TEST_F(Language, LoadingSetsTheCodeAndReadsTheMatchingHelpFile) {
    write_file("game/x.lang.bak", "hello\n");
    write_file("game/x.lan.help.txt", "hint one|two\n");
    load_language("x.lang.bak");
    EXPECT_EQ(lang_text[0], "hello");
    EXPECT_EQ(language_code, "x.lan");
    EXPECT_EQ(help_text[0], "hint one|two");

    // A language without a help file: the texts load, the hints stay as they were.
    write_file("game/Plain.lang", "plain\n");
    load_language("Plain.lang");
    EXPECT_EQ(lang_text[0], "plain");
    EXPECT_EQ(language_code, "Plain");
    EXPECT_EQ(help_text[0], "hint one|two");

    // A file that went missing loads nothing and keeps the code.
    load_language("Gone.lang");
    EXPECT_EQ(lang_text[0], "plain");
    EXPECT_EQ(language_code, "Plain");
}

// Two languages: the column of buttons is centred, rows at y 208..240 and 240..272.
TEST_F(Language, TheMenuLoadsTheClickedLanguageAndDropsEarlierKeys) {
    write_file("game/Alpha.lang", "first A\nsecond A\n");
    write_file("game/Beta.lang", "first B\nsecond B\n");
    write_file("game/Beta.help.txt", "beta hint\n");
    inp_feed_text("zz");
    script(click(1, 320, 256));
    select_language();
    EXPECT_EQ(lang_text[0], "first B");
    EXPECT_EQ(help_text[0], "beta hint");
    EXPECT_EQ(language_code, "Beta");
    EXPECT_EQ(testmode_frame(), 3);   // the press is seen in frame 3, which is still presented
    EXPECT_EQ(inp_next_char(), 0);
}

// One language: its button spans y 224..256.
TEST_F(Language, TheSplashEndsOnAClickAndLeavesNoInputBehind) {
    write_file("game/Alpha.lang", "Welcome\nHave fun\n");
    script(click(1, 320, 240) + "20 press 1\n21 text q\n");
    logo_splash();
    EXPECT_EQ(lang_text[0], "Welcome");
    EXPECT_EQ(testmode_frame(), 20);
    EXPECT_EQ(inp_next_char(), 0);
    EXPECT_EQ(inp_button_clicks(1), 0);
}

TEST_F(Language, TheSplashEndsOnATypedCharacterButNotOnShift) {
    write_file("game/Alpha.lang", "Welcome\n");
    script(click(1, 320, 240) + "10 key 16 down\n11 key 16 up\n30 text x\n");
    logo_splash();
    EXPECT_EQ(testmode_frame(), 30);
}

TEST_F(Language, TheSplashEndsByItselfOnceTheLogoHasFadedOut) {
    write_file("game/Alpha.lang", "Welcome\n");
    script(click(1, 320, 240));
    logo_splash();
    // Three frames of the menu, then 167 frames up and 168 down in single-precision steps.
    EXPECT_EQ(testmode_frame(), 3 + 335);
}

}  // namespace
