#include "screens/profiles.h"

std::string player_name;

int game_completed = 0;

int save_profile(const std::string& name)
{
    (void)name;
    return 0;
}

int profile_screen()
{
    return -1;
}
