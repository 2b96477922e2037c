#pragma once
// The tutorial: the pages of "game/tutorial." + language + ".txt", one at a time over a drifting
// background, each with up to a row of pictures from "gfx/tutorial.png". A click turns the page,
// Escape leaves.
//
// The file is text, one line per row. A line starting with "*" is a keyword line: its keyword is
// the text up to the first ":" (or the line's end), its value what follows that ":". A page is the
// lines after a "*START_PAGE" line up to the first later line starting with "*END_PAGE"; inside a
// page every line starting with "*" names a picture by its value ("*IMAGE:3"). "*END_FILE" ends
// the tutorial. The file is outside input: anything beyond the 200 lines read, the 20 pictures of
// a page or the 15 pictures of the strip is ignored.
#include <string>
#include <vector>

constexpr int tutorial_max_lines = 200;
constexpr int tutorial_max_pictures = 20;
constexpr int tutorial_picture_count = 15;   // frames 1..15 of the strip can be shown

// A page found in the lines: its first and last line and the picture numbers it names.
struct ttutorial_page {
    int first = 0;
    int last = -1;
    std::vector<int> pictures;
};

// Shows the tutorial in its own loop. Returns 0 when it ends, at once when the file is missing.
int run_tutorial();

// Steps of the reader, callable on their own.
// The keyword of a keyword line (between "*" and the first ":"); "" for any other line.
std::string tutorial_keyword(const std::string& line);
// The value of a keyword line (after the first ":"); "" without one.
std::string tutorial_value(const std::string& line);
// Reads up to 200 lines of the file; the rest of `lines` stays "". False when it cannot be opened.
bool read_tutorial_file(const std::string& path, std::vector<std::string>& lines);
// The page that starts after the "*START_PAGE" line `start_line`: true and the page when a
// "*END_PAGE" line follows within the lines, else false.
bool find_tutorial_page(const std::vector<std::string>& lines, int start_line, ttutorial_page& page);
// Left x of picture j of a row of k on the page.
int tutorial_picture_x(int count, int j);
