#pragma once
// An instrument is a recipe for one note: two oscillators, an optional frequency modulator (for
// bells and electric pianos), a filter that can open and close, vibrato and a pitch drop.
#include "mix.h"
#include "synth.h"

struct Instrument {
    Wave wave = Wave::square;
    double pulse_width = 0.5;
    Wave wave2 = Wave::sine;       // second oscillator, mixed in by `mix2`
    double mix2 = 0.0;
    double detune2 = 0.0;          // semitones, for chorus-like thickness or an octave
    double pulse_width2 = 0.5;

    double fm_ratio = 0.0;         // modulator frequency / note frequency; 0 = no modulation
    double fm_index = 0.0;         // modulation depth at the note start ...
    double fm_sustain = 0.0;       // ... falling to this depth ...
    double fm_decay = 0.3;         // ... over this many seconds

    Envelope env;
    double gain = 0.3;
    double pan = 0.0;              // -1 left .. 1 right

    double cutoff = 0.0;           // low-pass in Hz; 0 leaves the sound unfiltered
    double cutoff_env = 0.0;       // extra Hz at the note start, closing over `cutoff_decay`
    double cutoff_decay = 0.2;
    double resonance = 0.1;

    double vibrato_depth = 0.0;    // semitones
    double vibrato_rate = 5.0;     // Hz
    double vibrato_delay = 0.2;    // seconds before the vibrato fades in

    double pitch_drop = 0.0;       // semitones above the note at the start ...
    double pitch_time = 0.03;      // ... gliding down to it over this time

    int octave = 0;                // shifts every note this part plays
    double echo = 0.0;             // send levels
    double reverb = 0.0;
};

// Adds one note to the mix. `start` and `held` in seconds, `note` a MIDI number (fractions
// allowed), `velocity` 0..1. `glide_to` (if not negative) bends the note to that MIDI number over
// the time it is held, for sweeps and slides.
void render_note(Mix& mix, const Instrument& inst, double start, double held, double note,
                 double velocity, double glide_to = -1.0);
