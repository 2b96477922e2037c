/*
 * Both functions return 0 at once and change no state.
 */
#include "world/resets.h"

int reset_level()
{
    return 0;
}

int init_random()
{
    return 0;
}
