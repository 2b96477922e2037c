#include "widgets/menu.h"

TListRef<tmenu> menu_list = list_new<tmenu>();
