#include "world/goals.h"

int alarm_played[5] = {0, 0, 0, 0, 0};

int set_level_goals()
{
    return 0;
}

int level_failed()
{
    return 0;
}

int draw_goal_bars()
{
    return 0;
}
