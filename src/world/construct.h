#pragma once
// The constructors of every map object; each puts its object into entity_list and its kind list by
// the placement rules of the level model.
#include "world/model.h"

// Generator at (x, y); direction 0 is stored as 5 (random at every emission).
int new_generator(int x, int y, int direction, int colour, int period_ms);
// OUT at (x, y); marks the colour's goal record active (colours 0 to 4).
int new_out(int x, int y, int colour);
// Teleporter at (x, y) leading to (dest_x, dest_y); placed directly behind the most recent OUT.
int new_teleporter(int x, int y, int dest_x, int dest_y, int exit_direction);
// Trigger at (x, y) taking the actions of the loader's record.
int new_trigger(int x, int y, const tentity& record);
// A token put on the board: kind 1 to 4, lifetime_ms -1 = permanent.
int new_placed_command(int x, int y, int kind, int lifetime_ms);
// A record in no list, the template that spawn_entity copies.
tentity_ref make_entity(int x, int y, int kind, int a, int b, int c);
// Teleporter (kind 3) or object of kinds 5 to 8 from a record; removes placed commands on its cell.
int spawn_entity(int kind, const tentity& record);
// A creature walking in direction (1 to 4); null once the creature cap applies and is exceeded.
tentity_ref spawn_creature(int x, int y, int direction, int colour);
// 1 when the cell (x + dx, y + dy) is off the map or a hole, else 0.
int cell_blocked(int x, int y, int dx, int dy);
