#pragma once
// The token bar and the pointer on the board. The bar is the queue command_list, drawn along the
// foot of the play screen; the player presses on a token to take it (held_token) and clicks a
// cell to put it down: an arrow becomes a placed command on free floor, a bridge fills a hole.
// The bar's zone (bar_zone_top) belongs to the level layout.
#include "world/level_format.h"

// Bar layout, in screen pixels. Slot i (from 0) lies at x = bar_slot_left + bar_slot_width * i;
// its hit zone is the open interval from there to bar_slot_hit pixels further right.
constexpr int bar_slot_left = 10;
constexpr int bar_slot_width = 48;
constexpr int bar_slot_hit = 32;
// With more than this many tokens queued only bridges are still accepted.
constexpr int bar_refuse_above = 8;
// A held token goes back to the bar when fewer than this many are queued.
constexpr int bar_return_below = 8;
// A full bar (at least this many tokens) drops its first token every bar_refresh_interval.
constexpr int bar_refresh_count = 7;
// Life of a command placed from a timed token, in ms.
constexpr int timed_command_ms = 2000;

// Queues a new token of kind 1 to 5 (1..4 arrows, 5 bridge), unless the bar is full. Returns 0.
int add_command_token(int kind);
// With flag 0, a burst at the bar slot the next token will take; other flags do nothing. Returns 0.
int token_added_effect(int flag);
// Draws the token bar and its read-outs, and refreshes a full bar when its time has come. Returns 0.
int draw_command_bar();
// Draws the pointer, takes a token from the bar and places the held one. Returns 0.
int handle_pointer();
