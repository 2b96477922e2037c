#pragma once
// Fading pictures and the timed notices shown in turn.
#include "platform/list.h"

struct tfade;
struct tnotice;

extern TListRef<tfade> fade_list;       // the fades of the current screen
extern TListRef<tnotice> notice_list;   // the notices, shown one after the other

// Empties notice_list.
void clear_notices();
