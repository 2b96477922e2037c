/*
 * Returns 0 at once, without changing any state.
 */
#include "screens/bonus_game.h"

int bonus_game()
{
    return 0;
}
