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
// Whether "user/" was there at start-up: then saves are expected to work, and one that fails is
// told to the player.
extern bool user_folder_at_start;

// The path of a player's file given by its usual relative name ("user/hiscore.dat").
std::string user_file(const std::string& relative);
// The folder the environment names, and whether the game makes it; "" when none can be named.
std::string choose_user_files_dir(bool& make_it);
// Chooses the folder and makes it when it is the default one. Runs before the log opens.
int open_user_files_dir();
// Moves the files of a "user/" folder beside the program (where earlier versions kept them) into
// the player's folder, once; a file whose name is taken there already stays where it is, and a
// "user/" that is a link is copied from, never emptied.
// Gives how many moved; every move and every file left is logged.
int move_program_user_files();
// Copies a file to `to` through a temporary name beside it, synced before it is renamed into
// place, so that a kill during the copy never leaves a part of the file under the target's name.
// An existing `to` is never replaced. False when the copy could not be made whole.
bool copy_file_into_place(const std::string& from, const std::string& to);

// The player's folder belongs to one running copy of the game at a time: lock_user_files takes an
// exclusive lock (flock) on this file in "user/", which the system drops when the process ends,
// however it ends. 1 when taken (or already held), 0 when another running copy holds it, -1 when
// there is no lock file to be had (no "user/" folder, or a read-only one: nothing is saved then
// either).
constexpr const char* lock_file_name = ".quillimo.lock";
int lock_user_files();
