#include "world/bonus.h"

int random_map_event()
{
    return 0;
}
