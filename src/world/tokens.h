#pragma once
// The token bar and the pointer on the board.

// Queues a new token of kind 1 to 5 (1..4 arrows, 5 bridge). Returns 0.
int add_command_token(int kind);
// Draws the token bar and its read-outs. Returns 0.
int draw_command_bar();
// Draws the pointer, takes a token from the bar and places the held one. Returns 0.
int handle_pointer();
