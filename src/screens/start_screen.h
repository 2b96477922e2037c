#pragma once
// The start screen (after the language menu and the logo splash, which it runs itself): the
// title, the logo, a rotating backdrop, five notices, the version line and two entries,
// FULLSCREEN (a wish toggled by every click) and START.

// Runs the splash, then the start screen until START, then the switch to full screen when it
// was wished. Closing the window here quits the game. Returns 0.
int start_screen();
// Closes the window and opens full screen in the current layout's size (640x480, or 800x600
// when big_screen_mode is 800), falling back to a 640x480 window, with the log lines of the
// display. Returns 0.
int switch_to_full_screen();
