#pragma once
// Player profiles and their files.
#include <string>

extern std::string player_name;   // the current profile; "" = none
extern int game_completed;        // 1 once the last level was completed

// Writes the profile globals to the file of the name; "" does nothing. Returns 0.
int save_profile(const std::string& name);
// The profile screen: 0 when a profile was chosen, -1 on BACK.
int profile_screen();
