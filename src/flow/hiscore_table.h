#pragma once
// The top-ten high-score table and its file "user/hiscore.dat". Entry 0 is the best; the table
// keeps the file's own order and is never sorted, only entered into. The file is read once at
// start-up and written only when it was missing then and by the quit sequence.
// File: ten records, entry 0 first, no header: score, level (32-bit little-endian), the name as
// a CR LF line, completed (0/1) and the last level's time in ms (32-bit little-endian).
#include <string>

constexpr int hiscore_entries = 10;

extern int hiscore_scores[hiscore_entries];       // final score
extern int hiscore_levels[hiscore_entries];       // the level being played when the game ended
extern std::string hiscore_names[hiscore_entries];
extern int hiscore_completed[hiscore_entries];    // 1 when the profile had finished the game
extern int hiscore_times[hiscore_entries];        // duration of the last completed level, ms

// Fills the table from its file; a missing file gives the default table (10000 down to 1000
// points, level 1, "Quillimo"), written at once. A short file reads missing numbers as 0 and
// missing names as "". Returns 0.
int load_hiscores();
// Writes the whole table to "user/hiscore.dat" (the folder is never created). Returns 0, or -1
// with a log line when the file could not be created or not be written in full.
int save_hiscores();
// Enters a finished game before the first entry with a strictly smaller score; entry 9 drops
// out. A score of 0 is never entered. Completed flag and time come from game_completed and
// level_time. The file is not written here. Returns 0.
int insert_hiscore(int score, const std::string& name, int level);
