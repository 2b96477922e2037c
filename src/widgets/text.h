#pragma once
// One line of text, optionally centred on the display and optionally with a dark outline, and the
// two boxes the play screen opens: the hint box (closed by any click) and the message box (closed
// by its OK button).
#include <string>
#include <vector>

// Draws `text` at (x, y) in the current colour, alpha, blend, scale and font. center 1 ignores x
// and centres the line on the display; outline 1 first draws it in dark grey one pixel to each
// side. Returns 0.
int draw_text(const std::string& text, int x, int y, int center, int outline);

// The boxes open over the play screen, whose drawing lies in a layer above this one: that layer
// fills these in (the board, world/board.cpp). Unset, a box draws nothing behind it.
struct tbox_play_screen {
    void (*redraw)() = nullptr;            // the frozen play screen, behind every frame of a box
    void (*under_hint)() = nullptr;        // drawn over the frame so far, under a hint
    void (*hint_closed)(int ms) = nullptr; // the time a hint was up, handed back to the level
};
extern tbox_play_screen box_play_screen;

// The hint box over the current frame: box_play_screen.under_hint (the goal panels, the upper map
// layer and the token bar) over what the frame holds, the pointing hand at (x, y), and a parchment
// with the lines of `text` (cut at every '|') at the top of the screen when y > 240, else at the
// bottom. Waits for a click of any button, then hands the time it was shown back to the level.
// Returns 0.
int show_hint(const std::string& text, int x, int y);

// A parchment box with `lines` centred on the screen, the first at y, over the frozen play screen;
// it stays until its OK button is clicked. The time it is open counts for the level. The last two
// arguments are not used. Returns 0.
int show_message_box(int x, int y, const std::vector<std::string>& lines, int unused_time,
                     int unused_flag);

// n in decimal, right-aligned in `width` characters; longer numbers keep their last `width`.
std::string pad_number(int n, int width);

// The OK button centred on cx with its top at y, and the pointer over it; 1 when a left click
// arrived since the last call and the pointer is on the button's upper half, else 0. Every call
// uses up the clicks that arrived, so a click beside the button is lost.
int ok_button(int cx, int y);
// Where ok_button last put the button: its centre x and its top; the upper 32 rows are the button.
// Read by the level replay, which clicks it as a player would.
extern int ok_button_x;
extern int ok_button_y;
