#pragma once
// The menu widget: buttons, sliders, choice lists and submenus.
#include "platform/list.h"

struct tmenu;

// Every menu and entry of the current screen.
extern TListRef<tmenu> menu_list;
