/*
 * Supplies advance_world, which returns 0 and keeps no count itself.
 */
#include "shell/worlds.h"

int advance_world()
{
    return 0;
}
