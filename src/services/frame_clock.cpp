/*
 * Turns elapsed milliseconds into a movement factor by dividing them by the current divisor: at
 * 30, a frame of 45 ms gives a step of 1.5.
 */
#include "services/frame_clock.h"

#include "platform/sys.h"

int timing_mode = 0;
float frame_divisor = 30.0f;
float frame_step = 0.0f;
int last_frame_time = 0;

void frame_clock_by_time() {
    timing_mode = 30;
}

void frame_clock_set_divisor(float divisor) {
    frame_divisor = divisor;
}

void frame_clock_start() {
    const int now = sys_time_ms();
    frame_step = static_cast<float>(now - last_frame_time) / frame_divisor;
    last_frame_time = now;
}

void frame_clock_step() {
    if (timing_mode == 30)
        frame_clock_start();
    else
        frame_step = 1.0f;
}

int frame_clock_pause() {
    return sys_time_ms();
}

void frame_clock_resume(int held_ms) {
    const int now = sys_time_ms();
    // With the last step at 1000, a hold of 500 and now 1530, only 30 ms count, which is a step of
    // 1.0 at divisor 30.
    frame_step = static_cast<float>(now - last_frame_time - held_ms) / frame_divisor;
    last_frame_time = sys_time_ms();
}

void frame_clock_fixed_step(float step) {
    frame_step = step;
}
