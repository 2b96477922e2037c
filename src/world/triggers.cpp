#include "world/triggers.h"

int run_trigger_action(tentity& trigger, tazione& action)
{
    (void)trigger;
    (void)action;
    return 0;
}
