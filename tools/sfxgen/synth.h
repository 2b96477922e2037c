#pragma once
// The building blocks every sound of the game is made from: oscillators, envelopes, noise and a
// resonant filter. All of it is deterministic, so a rebuild gives the same files bit for bit.
#include <cstdint>

constexpr int sample_rate = 44100;
constexpr double pi = 3.14159265358979323846;

enum class Wave { sine, square, saw, triangle, noise };

// Attack, decay and release in seconds; sustain is a level from 0 to 1.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    // Level at time t after the note started, for a note held for `held` seconds.
    double level(double t, double held) const;
    // How long the note sounds in total, release included.
    double length(double held) const { return held + release; }
};

// A small xorshift generator: white noise and random choices without any global state.
struct Noise {
    uint32_t state = 0x12345678u;
    explicit Noise(uint32_t seed = 0x12345678u) : state(seed ? seed : 1u) {}
    uint32_t next_bits();
    double next();                        // -1 .. 1
    double uniform() { return 0.5 * (next() + 1.0); }   // 0 .. 1
};

// Chamberlin state-variable filter. Cutoff in Hz, resonance 0 (none) .. 0.95 (rings).
struct Filter {
    enum class Mode { low, high, band };
    Mode mode = Mode::low;
    double low = 0.0, band = 0.0;

    double process(double in, double cutoff_hz, double resonance);
};

// A gentle one-pole low-pass, for smoothing noise and taking the edge off bright waves.
struct OnePole {
    double state = 0.0;
    double process(double in, double cutoff_hz);
};

// One sample of a wave; phase runs 0..1 and advances by `step` per sample (frequency / rate).
// Square and saw are band-limited at their edges, so high notes do not turn harsh.
// The pulse width only matters for the square wave.
double oscillator(Wave wave, double phase, double step, double pulse_width, Noise& noise);

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend smoothly.
double note_frequency(double midi_note);
