#pragma once
// The profile screen: the profiles of "user/" to pick from, and a new one to name. The profile file
// and the globals it holds are the game's flow's (flow/profile_file.h).
#include <string>

#include "flow/profile_file.h"

// True while the profile screen runs: the profile globals then may belong to no profile (a new one
// is being named after CREATE cleared them), so nothing may save them.
extern bool profile_screen_open;

// The profile screen: 0 when a profile was chosen (it is loaded and current), -1 on BACK.
int profile_screen();
// The name-entry box with the text and a ">" cursor at (x, y). Returns "".
std::string draw_name_input(const std::string& text, int x, int y);
