#include "screens/main_menu.h"

int game_mode = 1;
int player_shape = 0;

int build_main_menu()
{
    return 0;
}

int main_menu_loop()
{
    return 0;
}
