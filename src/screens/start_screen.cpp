#include "screens/start_screen.h"

int start_screen()
{
    return 0;
}
