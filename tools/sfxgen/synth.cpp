/*
 * Computes single samples and levels for a renderer that calls it once per output sample. Envelope
 * levels and oscillator values depend on the arguments passed in, while noise and the two filters
 * carry state from call to call. Their samples must therefore be fed in order, with a separate
 * object for each independent signal.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

double Envelope::level(double t, double held) const
{
    if (t < 0.0) return 0.0;
    auto before_release = [this](double at) {
        if (at < attack) return attack > 0.0 ? at / attack : 1.0;
        at -= attack;
        if (at < decay) return 1.0 - (1.0 - sustain) * (at / decay);
        return sustain;
    };
    if (t < held) return before_release(t);
    if (release <= 0.0) return 0.0;
    // Release starts from the level reached at `held`, so a note let go early does not jump. With
    // attack 0.005 and held 0.0025 it falls from 0.5.
    double from = before_release(held);
    double r = (t - held) / release;
    if (r >= 1.0) return 0.0;
    // A curved release sounds natural and reaches zero without a step.
    return from * (1.0 - r) * (1.0 - r);
}

uint32_t Noise::next_bits()
{
    // Zero would map to itself forever; the constructor replaces a zero seed for that reason.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Noise::next()
{
    return (next_bits() / 2147483648.0) - 1.0;
}

double Filter::process(double in, double cutoff_hz, double resonance)
{
    // Kept well below the frequency where this filter turns unstable.
    double f = 2.0 * std::sin(pi * std::clamp(cutoff_hz, 20.0, sample_rate / 6.5) / sample_rate);
    double q = 1.0 - std::clamp(resonance, 0.0, 0.95);
    // `high` uses the previous sample's `low` and `band`, then each update feeds the next, so the
    // order matters. More resonance lowers `q` and damps `band` less.
    double high = in - low - 2.0 * q * band;
    band += f * high;
    low += f * band;
    switch (mode) {
    case Mode::high: return high;
    case Mode::band: return band;
    case Mode::low: break;
    }
    return low;
}

double OnePole::process(double in, double cutoff_hz)
{
    double a = 1.0 - std::exp(-2.0 * pi * cutoff_hz / sample_rate);
    state += a * (in - state);
    return state;
}

// Smooths the jump of a wave at phase 0 over one sample on either side.
static double edge_correction(double phase, double step)
{
    // Just after the wrap this gives -1 and just before it nearly +1, so subtracting it brings
    // both sides of the saw's jump to 0.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double step, double pulse_width, Noise& noise)
{
    // Modulation can push the phase outside 0..1, even below zero: -0.25 wraps to 0.75.
    phase -= std::floor(phase);
    step = std::clamp(step, 1e-6, 0.5);
    switch (wave) {
    case Wave::sine: return std::sin(2.0 * pi * phase);
    case Wave::square: {
        // Shifts the phase so that the falling edge, at `pulse_width`, lands on 0 where the
        // correction applies.
        double falling = phase + 1.0 - pulse_width;
        falling -= std::floor(falling);
        return (phase < pulse_width ? 1.0 : -1.0) + edge_correction(phase, step)
               - edge_correction(falling, step);
    }
    case Wave::saw: return 2.0 * phase - 1.0 - edge_correction(phase, step);
    case Wave::triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::noise: return noise.next();
    }
    return 0.0;
}

double note_frequency(double midi_note)
{
    return 440.0 * std::pow(2.0, (midi_note - 69.0) / 12.0);
}
