#pragma once
// Player profiles: the profile file "user/" + name + ".user". A profile is the set of globals named
// in the file's layout: the name line (CR LF), then the score, the level, the completed flag, the
// last level time and the creature picture as 32-bit little-endian integers, then the music and
// effect volumes as 32-bit floats. The "user/" folder is never created here; without it nothing is
// listed and nothing is saved.
#include <string>

extern std::string player_name;   // the current profile; "" = none; set only by load_profile
extern int game_completed;        // 1 once the profile has finished the game

// "user/" in the player's folder, and the ending of every profile's file in it.
std::string profile_folder();
extern const std::string profile_ending;

// Whether a profile name can become a file name inside "user/": no '/', no '\', no control
// character and no "..". Every other name is refused by load_profile and save_profile.
bool profile_name_is_safe(const std::string& name);
// The file of a profile: "user/" + name + ".user", or an existing file in "user/" whose name
// matches that one regardless of letter case (a profile typed as anna and saved as ANNA is one
// profile, as on a file system that ignores case).
std::string profile_path(const std::string& name);

// Whether a profile's file is there but cannot be read (no permission, not a file, an I/O error):
// such a file is never loaded and never written over.
bool profile_unreadable(const std::string& path);

// Writes the profile globals to the file of the name; "" does nothing. Returns 0.
int save_profile(const std::string& name);
// Reads the file of the name into the globals and makes the name current; a missing file is
// created from the current globals. Missing numbers read as 0, and a file longer than a profile
// can be is read from its start. Returns 0; -1 when the file is there but cannot be read, which
// changes nothing.
int load_profile(const std::string& name);
