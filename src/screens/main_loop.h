#pragma once
// The main loop: one pass per iteration, a switch on game_state, then the common tail
// (suspend and close signals into the pause state, the present, the renderer sync).

// The screen state it switches on, game_state, belongs to the game's flow (flow/game_flow.h).

// One pass: the state's work, then the tail.
void main_loop_pass();
// The endless loop; the process ends only through the quit sequence.
[[noreturn]] void run_main_loop();
// Waits until the presented frame has really been drawn (only the DirectX 7 renderer needs it).
int sync_frame();
