#include "world/update.h"

int update_entities()
{
    return 0;
}
