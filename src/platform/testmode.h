#pragma once
// The deterministic mode of whole-program tests, switched on only through QUILLIMO_* environment
// variables (documented in full, with the script format, at the top of testmode.cpp). No game
// code knows about it.
//   QUILLIMO_TEST_CLOCK=1        virtual clock: a paced present advances it by 1000/60 ms, a sleep by its length
//   QUILLIMO_SCRIPT=path         input events keyed by frame (see testmode.cpp for the format)
//   QUILLIMO_CAPTURE=dir         where "capture" script lines write frame PNGs
//   QUILLIMO_FAIL_DISPLAY=list   display opens that fail, e.g. "640x480x0,800x600x0"
//   QUILLIMO_FRAME_TIMES=path    the time of every present, for the frame-time benchmark
// The script's "end" line closes audio and display and ends the process with exit code 77.
// Tools that run the game's rules headless (platform_init_headless) switch the virtual clock on
// from code and drive the input through a frame hook instead of a script.
#include <functional>
#include <string>

// Reads the QUILLIMO_* variables (and the script); platform_init calls it first. Until then, and
// when no variable is set, the mode is off.
void testmode_init();
bool testmode_active();
bool testmode_virtual_clock();
long long testmode_clock_ms();
void testmode_advance_clock(double ms);
bool testmode_display_fails(int width, int height, int depth);
// Called by every present, after the frame is shown: runs the script lines of this frame.
void testmode_on_present();
int testmode_frame();
// True while a script drives the input (real pointer, button, key and focus events are ignored then).
bool testmode_scripted_input();
// True when no script line is left to run (or there is no script).
bool testmode_script_done();
// A wait that presents nothing (inp_wait_click, inp_wait_step) calls this for each poll: it counts
// as one frame of the script, and the virtual clock moves on by a frame's time.
void testmode_idle_frame();
// The virtual clock switched on from code, as QUILLIMO_TEST_CLOCK=1 does.
void testmode_use_virtual_clock();
// Called after every present and every poll of a wait, once that frame's script lines have run:
// where a tool feeds the input a player would give. An empty function removes it.
void testmode_set_frame_hook(std::function<void()> hook);
constexpr int testmode_exit_code = 77;
