#include "screens/pause.h"

int build_pause_menu()
{
    return 0;
}

int pause_screen()
{
    return 0;
}
