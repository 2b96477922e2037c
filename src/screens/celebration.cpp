#include "screens/celebration.h"

int game_complete_screen()
{
    return 0;
}
