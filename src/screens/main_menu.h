#pragma once
// The main menu: the title screen with its rotating backdrop, the menu with its options, a
// high-score table that shows itself every five seconds, notices and a status line. From here the
// player starts or continues a game, picks a profile, sets the options, runs the tutorial, opens
// the maker's web page or quits.
#include <string>

#include "widgets/menu.h"

// The settings it shows and sets are a service of their own (services/settings.h).
// The maker's web page opened by the WWW entry; the platform opens only http(s) addresses.
extern const std::string web_page_address;

// The menus of the screen, replaced at every build.
extern tmenu_ref main_menu;
extern tmenu_ref options_menu;
extern tmenu_ref quit_menu;
extern tmenu_ref file_menu;

// Builds the four menus from the current settings and makes the main one current. Returns 0.
int build_main_menu();
// The main-menu loop; returns once a game was started or loaded (game_state 1). Returns 0.
int main_menu_loop();
// Acts on the key the last menu update reported (menu_command, menu_value): one pass's dispatch.
// Returns 1 when the rest of the pass is to be skipped (a profile choice was left with BACK),
// else 0.
int handle_main_menu_command();
