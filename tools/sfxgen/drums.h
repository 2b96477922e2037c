#pragma once
// Drum sounds made from scratch: pitched sine thumps for kicks and toms, filtered noise for
// snares, hats, claps and shakers. A kit holds the few numbers that give each world its own beat.
#include "mix.h"

enum class Drum { kick, snare, clap, hat, open_hat, shaker, tom_low, tom_high, rim, crash };

struct DrumKit {
    double kick_pitch = 52.0;      // Hz the kick settles on
    double kick_decay = 0.30;
    double kick_gain = 0.9;
    double snare_tone = 185.0;     // Hz of the drum body
    double snare_decay = 0.16;
    double snare_gain = 0.45;
    double snare_brightness = 4500.0;
    double hat_brightness = 8000.0;
    double hat_gain = 0.16;
    double tom_pitch = 110.0;      // low tom; the high one is a fifth up
    double gain = 1.0;             // the whole kit
    double reverb = 0.08;
};

// Adds one hit at `time` seconds with `velocity` 0..1.
void drum_hit(Mix& mix, const DrumKit& kit, Drum drum, double time, double velocity);
