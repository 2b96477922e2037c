#pragma once
// The player's own files — profiles and the high-score table in "user/", the debug log in
// "game/" — live in a per-user folder of their own, so that a rebuild, a fresh copy or a
// read-only installation of the game never costs them; the game's data stays beside the program.
//
// The folder, chosen once at start-up:
//   $QUILLIMO_USER_DIR        when set and not empty, taken as it is: nothing is created in it
//                             (tests point it at a temporary folder; relative to the program's folder)
//   $XDG_DATA_HOME/quillimo   when XDG_DATA_HOME is an absolute path
//   ~/.local/share/quillimo   otherwise
// The last two are made on the first start, with their "user/" and "game/" folders.
#include <string>

extern std::string user_files_dir;   // "" (the program's folder) until start-up chooses

// The path of a player's file given by its usual relative name ("user/hiscore.dat").
std::string user_file(const std::string& relative);
// The folder the environment names, and whether the game makes it; "" when none can be named.
std::string choose_user_files_dir(bool& make_it);
// Chooses the folder and makes it when it is the default one. Runs before the log opens.
int open_user_files_dir();
// Moves the files of a "user/" folder beside the program (where earlier versions kept them) into
// the player's folder, once; a file whose name is taken there already stays where it is.
// Gives how many moved; every move and every file left is logged.
int move_program_user_files();
