/*
 * Both functions return 0 at once; the kind and text passed in have no effect.
 */
#include "world/results.h"

int show_level_result(int kind, const std::string& text)
{
    (void)kind;
    (void)text;
    return 0;
}

int level_tally()
{
    return 0;
}
