#include "screens/hiscores.h"

int hiscore_scores[10] = {};

int hiscore_levels[10] = {};

std::string hiscore_names[10];

int hiscore_completed[10] = {};

int hiscore_times[10] = {};

int load_hiscores()
{
    return 0;
}

int insert_hiscore(int score, const std::string& name, int level)
{
    (void)score;
    (void)name;
    (void)level;
    return 0;
}
