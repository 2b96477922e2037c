#pragma once
// One frame of play: the board drawn in layers, every object advanced, the buttons, scrolling and
// the pointer, random events, the music, the end-of-level sequences, token spawning and Escape.
// The order of the steps matters: the goal check at the top sets level_complete, the goal panels
// later in the frame may clear it again, and only what is left at the end decides.
#include "world/level_format.h"   // the scroll room past the map's edges

// Play-frame constants: the buttons sit at fixed points, the edge tests follow the screen size.
constexpr int accelerator_left = 539;     // pointer x greater than this ...
constexpr int accelerator_right = 570;    // ... and less than this
constexpr int button_row_top = 415;       // pointer y greater than this, for both buttons
constexpr int pause_button_left = 595;    // pointer x greater than this
constexpr int edge_margin = 10;
constexpr int edge_scroll_step = 4;
constexpr int token_bar_height = 96;
constexpr int input_guard_ms = 50;        // after leaving the pause screen

// The whole frame, every step in order: the steps before the end of the level, end_of_level (the
// game's flow, flow/game_flow.h), then
// the steps after it. The level replay (tools/replay) runs the two parts around its own reading
// of level_end_decision, without the result screens.
void play_frame();
void play_frame_before_end();   // background to music: the board, every object, buttons, pointer, events
void play_frame_after_end();    // token spawning and Escape
// An empty per-frame hook, called just before the pointer handling. Returns 0.
int play_frame_noop();

// Steps of the frame, callable on their own.
void accelerator_button();   // one charge for every frame the button is held over its area
void edge_scroll();          // the four screen-edge tests
void clamp_scroll();         // keeps the view on the map plus its extra room
void right_drag_scroll();    // drags the map while the right button is held
