#include "world/tokens.h"

int add_command_token(int kind)
{
    (void)kind;
    return 0;
}

int draw_command_bar()
{
    return 0;
}

int handle_pointer()
{
    return 0;
}
