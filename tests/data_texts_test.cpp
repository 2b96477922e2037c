// The staged texts and font: the language files the game offers, the font that draws them, whether
// every line fits the place the game draws it in, and the layout of the tutorial files.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/font.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(QUILLIMO_STAGE_DIR) / "game";
const fs::path kFont = fs::path(QUILLIMO_STAGE_DIR) / "gfx" / "zeroes.TTF";

// A file that is missing or cannot be opened comes back as an empty string, not as an error, so
// callers that need the file must test for emptiness. Binary mode keeps every CR, which the
// control character test has to see.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lines as the game reads them: up to LF, CR dropped, a last line without LF still counts.
std::vector<std::string> read_lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::string line;
    // Tells an unfinished last line from the nothing that follows a final LF: "a\n" gives one
    // line, "a\nb" gives two, and "a\n\n" gives "a" and an empty line. A CR alone does not open a
    // line.
    bool open_line = false;
    for (char c : read_bytes(path)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            open_line = false;
        } else if (c != '\r') {
            line += c;
            open_line = true;
        }
    }
    if (open_line) lines.push_back(line);
    return lines;
}

// The languages the game's menu offers: every entry of game/ whose name contains ".lang".
std::vector<std::string> language_codes() {
    std::vector<std::string> codes;
    for (const auto& entry : fs::directory_iterator(kGame)) {
        const std::string name = entry.path().filename().string();
        // The last five characters, the length of ".lang", are cut, so "English.lang" gives
        // "English". The other file names of a language are built from this code.
        if (name.find(".lang") != std::string::npos) codes.push_back(name.substr(0, name.size() - 5));
    }
    // A directory is listed in no fixed order, and the folder test compares the whole list in
    // sequence.
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<std::string> language_lines(const std::string& code) {
    std::vector<std::string> lines = read_lines(kGame / (code + ".lang"));
    // Padding to at least 100 entries keeps fixed indexes such as t[71] valid for a short file. A
    // line the file lacks becomes an empty string, which passes any width limit, so a separate
    // check looks for empty lines.
    lines.resize(std::max<size_t>(lines.size(), 100));
    return lines;
}

// The font file through FreeType itself (sizes, glyph coverage), and measured through the game's
// own font loader: the sum of the glyph advances at the pixel size, no kerning.
class Font {
public:
    // Both loads, through FreeType and through the game's loader at 18 and 24 pixels, must succeed
    // for ok() to be true. The tests assert ok() before they measure or look up a glyph.
    Font() {
        if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, kFont.c_str(), 0, &face_) == 0)
            ok_ = true;
        small_ = font_load(kFont.string(), 18, 4);
        large_ = font_load(kFont.string(), 24, 4);
        ok_ = ok_ && small_ && large_;
    }
    // The selection is cleared while small_ and large_ still exist, since members are destroyed
    // after this body. The face goes before the library that owns it, because FT_Done_FreeType
    // would free the face too.
    ~Font() {
        font_select(nullptr);
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    bool ok() const { return ok_; }
    // A width of 0 tells FreeType to use the same value as the height. This sizes the FreeType
    // face alone and has no effect on width().
    bool set_size(int px) { return FT_Set_Pixel_Sizes(face_, 0, px) == 0; }
    bool has_glyph(unsigned char c) const { return FT_Get_Char_Index(face_, c) != 0; }
    // Selects the font anew on each call, so calls with different sizes can be mixed freely. Any
    // px other than 24 is measured with the 18 pixel font.
    int width(const std::string& text, int px) {
        font_select(px == 24 ? large_ : small_);
        return font_text_width(text);
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    TGlyphFontRef small_, large_;
    bool ok_ = false;
};

std::vector<fs::path> text_files() {
    std::vector<fs::path> files;
    for (const std::string& code : language_codes()) {
        files.push_back(kGame / (code + ".lang"));
        files.push_back(kGame / (code + ".help.txt"));
        files.push_back(kGame / ("tutorial." + code + ".txt"));
    }
    return files;
}

}  // namespace

TEST(DataTexts, GameFolderOffersEnglishAndItalianWithTheirHelpAndTutorial) {
    // Listing a folder that does not exist throws, so this stops the test with a clear failure
    // first.
    ASSERT_TRUE(fs::is_directory(kGame));
    EXPECT_EQ(language_codes(), (std::vector<std::string>{"English", "Italiano"}));
    for (const std::string& code : language_codes()) {
        EXPECT_TRUE(fs::is_regular_file(kGame / (code + ".help.txt"))) << code;
        EXPECT_TRUE(fs::is_regular_file(kGame / ("tutorial." + code + ".txt"))) << code;
    }
}

TEST(DataTexts, TextFilesAreOneBytePerCharacterWithoutControlCharacters) {
    for (const fs::path& file : text_files()) {
        const std::string bytes = read_bytes(file);
        ASSERT_FALSE(bytes.empty()) << file;
        // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative
        // and count as below 0x20. LF is the one control byte accepted, so a tab or a CR fails
        // even though read_lines would drop the CR.
        for (unsigned char c : bytes) {
            const bool control = (c < 0x20 && c != '\n') || (c >= 0x7F && c < 0xA0);
            EXPECT_FALSE(control) << file << " holds byte " << int(c);
        }
        // The Italian accents are single Latin-1 bytes, never a UTF-8 pair.
        EXPECT_EQ(bytes.find("\xC3"), std::string::npos) << file << " looks like UTF-8";
    }
    const std::string italian = read_bytes(kGame / "Italiano.lang");
    EXPECT_NE(italian.find("S\xEC"), std::string::npos);  // "Sì"
}

TEST(DataTexts, FontLoadsAtBothSizesAndHasAGlyphForEveryCharacterUsed) {
    Font font;
    ASSERT_TRUE(font.ok()) << kFont;
    EXPECT_TRUE(font.set_size(18));
    EXPECT_TRUE(font.set_size(24));

    // Every printable Latin-1 character, which covers the texts the code writes itself.
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0) { EXPECT_TRUE(font.has_glyph(static_cast<unsigned char>(c))) << c; }

    std::set<unsigned char> used;
    for (const fs::path& file : text_files())
        for (unsigned char c : read_bytes(file))
            if (c != '\n') used.insert(c);
    for (unsigned char c : used) EXPECT_TRUE(font.has_glyph(c)) << "byte " << int(c);
    // The same word must come out wider at 24 than at 18, which shows that width() really switches
    // between two fonts.
    EXPECT_GT(font.width("Quillimo", 24), font.width("Quillimo", 18));
}

TEST(DataTexts, EveryLanguageLineFitsItsSpace) {
    Font font;
    ASSERT_TRUE(font.ok());
    using Lines = std::vector<std::string>;
    // One place on the screen: text builds the string shown there from a language's lines, and its
    // width at px pixels may be at most limit. Numbers and names are filled in with samples, so a
    // translation is measured together with what surrounds it.
    struct Space {
        const char* what;
        int px, limit;
        std::function<std::string(const Lines&)> text;
    };
    std::vector<Space> spaces;
    // The index is captured by value because the returned function outlives this call; it runs
    // later, once for each language.
    auto line = [](int i) { return [i](const Lines& t) { return t[i]; }; };
    for (int i : {8, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 31, 47, 50, 51, 68, 69, 70, 71})
        spaces.push_back({"menu label", 18, 128, line(i)});
    for (int i : {37, 38, 39, 44, 45, 46, 53, 54, 55, 56, 57, 58, 59, 60, 61})
        spaces.push_back({"message box line", 24, 380, line(i)});
    for (int i : {12, 13, 34, 35, 36})  // tally lines: label, blank, a six-character number
        spaces.push_back({"tally line", 24, 380, [i](const Lines& t) { return t[i] + " 888888"; }});
    spaces.push_back({"bonus hits", 24, 380, [](const Lines& t) { return t[40] + " 188 " + t[41]; }});
    spaces.push_back({"bonus rate", 24, 380, [](const Lines& t) { return t[42] + " 100 %"; }});
    spaces.push_back({"bonus points", 24, 380, [](const Lines& t) { return t[13] + " 1000"; }});
    spaces.push_back({"hint footer", 18, 330, line(33)});
    spaces.push_back({"profile page button", 18, 128, [](const Lines& t) { return t[63] + " 88/88"; }});
    spaces.push_back({"bonus caption", 18, 195, line(43)});
    spaces.push_back({"celebration headline (drawn twice as wide)", 18, 300, line(66)});
    for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 22, 28, 29, 30, 32, 33, 62, 67})
        spaces.push_back({"screen line", 18, 600, line(i)});
    spaces.push_back({"menu status line", 18, 600, [](const Lines& t) {
                          return t[11] + "[QUILLIMO]" + t[12] + " [100]";
                      }});
    spaces.push_back({"pause line", 18, 600, [](const Lines& t) {
                          return t[12] + " 100 " + t[13] + " 888888";
                      }});
    spaces.push_back({"bar level (up to the charge icons)", 18, 110, [](const Lines& t) {
                          return t[12] + " 100";
                      }});
    spaces.push_back({"bar score (up to the pause button)", 18, 190, [](const Lines& t) {
                          return t[13] + " 888888";
                      }});
    spaces.push_back({"high-score header column", 18, 95, line(12)});
    spaces.push_back({"high-score header column", 18, 95, line(27)});

    for (const std::string& code : language_codes()) {
        const Lines texts = language_lines(code);
        for (const Space& space : spaces) {
            const std::string text = space.text(texts);
            EXPECT_LE(font.width(text, space.px), space.limit)
                << code << ", " << space.what << ": \"" << text << "\"";
        }
        // Every line the game uses says something.
        for (int i = 0; i <= 71; ++i) {
            // Eight of the 72 indexes are exempt, and the other 64 must hold text. A line that
            // comes into use has to leave this list, or an empty translation would go unnoticed.
            const bool unused = i == 7 || i == 9 || i == 15 || i == 48 || i == 49 || i == 52 ||
                                (i >= 64 && i <= 65);
            if (!unused) { EXPECT_FALSE(texts[i].empty()) << code << " line " << i << " is empty"; }
        }
        // The status line joins lines 11 and 12 with no blank of its own in between.
        EXPECT_EQ(texts[11].back(), ' ') << code;
        EXPECT_EQ(texts[12].front(), ' ') << code;
    }
}

TEST(DataTexts, EveryHintFitsTheHintBox) {
    Font font;
    ASSERT_TRUE(font.ok());
    for (const std::string& code : language_codes()) {
        const auto hints = read_lines(kGame / (code + ".help.txt"));
        EXPECT_LE(hints.size(), 100u) << code;
        for (size_t n = 0; n < hints.size(); ++n) {
            // Starting with one empty piece makes back() valid from the first character. Each '|'
            // opens another piece, so "a||b" gives three with an empty one in the middle, and five
            // pieces means at most four bars.
            std::vector<std::string> pieces{""};
            for (char c : hints[n]) {
                if (c == '|') pieces.emplace_back();
                else pieces.back() += c;
            }
            // The sixth display line would land on the box's footer.
            EXPECT_LE(pieces.size(), 5u) << code << " hint " << n + 1;
            for (const std::string& piece : pieces)
                EXPECT_LE(font.width(piece, 18), 330) << code << " hint " << n + 1 << ": " << piece;
        }
    }
}

TEST(DataTexts, TutorialsAreWellFormedPagesThatFitTheScreen) {
    Font font;
    ASSERT_TRUE(font.ok());
    for (const std::string& code : language_codes()) {
        const auto lines = read_lines(kGame / ("tutorial." + code + ".txt"));
        SCOPED_TRACE(code);
        ASSERT_LE(lines.size(), 200u);
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines[0], "*START_PAGE");
        // Index of the *START_PAGE line of the current page. Each round finds the page's end,
        // checks the lines in between and moves to the line after it, so the loop ends at the
        // first line that starts no page.
        size_t at = 0;
        int pages = 0;
        while (lines[at] == "*START_PAGE") {
            size_t end = at + 1;
            while (end < lines.size() && lines[end].compare(0, 9, "*END_PAGE") != 0) ++end;
            ASSERT_LT(end, lines.size()) << "page at line " << at + 1 << " has no *END_PAGE";
            // The search stops at any line that begins with *END_PAGE, and this asks for the exact
            // text. A marker with a trailing blank is therefore reported here instead of being
            // skipped and merging two pages.
            ASSERT_EQ(lines[end], "*END_PAGE");
            // Text and picture lines share the column above the picture row at y 240.
            EXPECT_LE(end - at - 1, 9u) << "page at line " << at + 1 << " runs into the pictures";
            int pictures = 0;
            for (size_t i = at + 1; i < end; ++i) {
                const std::string& l = lines[i];
                if (!l.empty() && l[0] == '*') {
                    // A line starting with '*' inside a page has to be a picture, so a misspelt
                    // marker fails here and is not taken for text.
                    ASSERT_EQ(l.compare(0, 7, "*IMAGE:"), 0) << "line " << i + 1 << ": " << l;
                    // Without digits after the colon std::stoi throws, which GoogleTest reports as
                    // a failure of this test.
                    const int n = std::stoi(l.substr(7));
                    EXPECT_GE(n, 1) << "line " << i + 1;
                    EXPECT_LE(n, 15) << "line " << i + 1;
                    ++pictures;
                } else {
                    EXPECT_FALSE(l.empty()) << "line " << i + 1;
                    EXPECT_LE(font.width(l, 18), 600) << "line " << i + 1 << ": " << l;
                }
            }
            EXPECT_LE(pictures, 20);
            ++pages;
            at = end + 1;
            // Must come before the next two reads of lines[at], here and in the loop condition,
            // which would otherwise run past the end when a file stops after a page.
            ASSERT_LT(at, lines.size()) << "nothing follows the last *END_PAGE";
            ASSERT_TRUE(lines[at] == "*START_PAGE" || lines[at] == "*END_FILE")
                << "line " << at + 1 << ": " << lines[at];
        }
        EXPECT_EQ(lines[at], "*END_FILE");
        EXPECT_LT(at, 199u);  // the reader stops at line 199
        EXPECT_GE(pages, 5);
    }
}
