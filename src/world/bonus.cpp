#include "world/bonus.h"

int pending_creature_change = 0;

int random_map_event()
{
    return 0;
}

int take_magic_bonus(tentity& creature, tentity& bonus)
{
    (void)creature;
    (void)bonus;
    return 0;
}

int run_pending_change()
{
    pending_creature_change = 0;
    return 0;
}
