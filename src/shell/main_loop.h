#pragma once
// The main loop: one pass per iteration, a switch on game_state, then the common tail
// (suspend and close signals into the pause state, the present, the renderer sync).

// The screen state it switches on, game_state, belongs to the game's flow (shell/game_flow.h).
extern int scroll_x;            // map scroll offset, 0 or negative after the clamps
extern int scroll_y;
extern int pause_left_time;     // clock value when the pause screen was last left
extern int event_timer;         // clock value of the last random map event
extern int bonus_counter;       // levels completed since the last bonus game (0..4)
extern int accelerator_charges; // uses left of the accelerator button
extern int level_time;          // duration of the level just completed, ms

// One pass: the state's work, then the tail.
void main_loop_pass();
// The endless loop; the process ends only through the quit sequence.
[[noreturn]] void run_main_loop();
// Waits until the presented frame has really been drawn (only the DirectX 7 renderer needs it).
int sync_frame();
