/*
 * Supplies fade_out_screen, which returns 0 and touches no state.
 */
#include "shell/quit.h"

int fade_out_screen()
{
    return 0;
}
