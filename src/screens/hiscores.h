#pragma once
// The top-ten high-score table and its file.
#include <string>

extern int hiscore_scores[10];
extern int hiscore_levels[10];
extern std::string hiscore_names[10];
extern int hiscore_completed[10];
extern int hiscore_times[10];

// Fills the table from its file, or with the default table written at once. Returns 0.
int load_hiscores();
// Enters a finished game into the table (the file is written at quit). Returns 0.
int insert_hiscore(int score, const std::string& name, int level);
