#pragma once
// The high-score table on screen; the table and its file are the game's flow's
// (flow/hiscore_table.h).
#include "flow/hiscore_table.h"
#include "widgets/text.h"   // pad_number, which the table's rows use

// The header and the ten rows in the current font, colour, alpha and blend; no background,
// nothing presented. Returns 0.
int draw_hiscores();
