/*
 * Turns a drum name, a time and a velocity into samples added to a Mix. drum_hit picks the recipe:
 * make_hit first reserves room in the mix and works out the gains, then thump (pitched) or hiss
 * (noise) writes through Hit::put. Hits add to what is already there, so they may overlap and come
 * in any order. The length given to make_hit must cover the length given to the generator.
 */
#include "drums.h"

#include <algorithm>
#include <cmath>

#include "synth.h"

namespace {

// Where a hit goes in the mix: its level, its place between the speakers, its reverb.
struct Hit {
    // Borrowed, not owned: a Hit must not outlive its Mix.
    Mix& mix;
    // Index in the mix of the hit's first sample; put counts from here.
    std::size_t first;
    double gain_l, gain_r, reverb;

    // The reverb send gets the already panned signal, so the echo of the room keeps the hit's
    // place. There is no growing here: make_hit has reserved the range.
    void put(std::size_t i, double s)
    {
        mix.dry.add(first + i, s * gain_l, s * gain_r);
        if (reverb > 0.0) mix.reverb_send.add(first + i, s * gain_l * reverb, s * gain_r * reverb);
    }
};

Hit make_hit(Mix& mix, const DrumKit& kit, double time, double seconds, double gain, double pan, double reverb)
{
    // A hit placed slightly before the start is moved to sample 0, as a negative time has no valid
    // index.
    std::size_t first = static_cast<std::size_t>(std::max(0.0, time) * sample_rate);
    mix.ensure(first + static_cast<std::size_t>(seconds * sample_rate) + 1);
    // Equal-power panning: pan -1..1 becomes an angle of 0 to a quarter turn. Pan 0 gives cos =
    // sin = 0.71 on both sides, so loudness holds steady as a sound moves; pan -1 is left only.
    double angle = (pan + 1.0) * 0.25 * pi;
    double g = gain * kit.gain;
    return Hit{mix, first, g * std::cos(angle), g * std::sin(angle), reverb};
}

std::size_t samples(double seconds)
{
    return static_cast<std::size_t>(seconds * sample_rate);
}

// A sine whose pitch falls from `from` to `to` Hz, with an exponential decay.
void thump(Hit& hit, double from, double to, double sweep, double decay, double length, double click)
{
    // Counted in cycles and summed sample by sample. With a moving pitch, sin(freq * t) would jump
    // in phase; the running sum stays continuous.
    double phase = 0.0;
    for (std::size_t i = 0; i < samples(length); ++i) {
        double t = double(i) / sample_rate;
        double freq = to + (from - to) * std::exp(-t / sweep);
        phase += freq / sample_rate;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.001);
        double s = std::sin(2.0 * pi * phase) * env;
        // The click is added after the envelope, so the decay does not touch it; its own straight
        // ramp ends it at 4 ms.
        if (t < 0.004) s += click * (1.0 - t / 0.004) * std::sin(2.0 * pi * 1800.0 * t);
        // End at silence: the last few milliseconds ramp down.
        double left = length - t;
        if (left < 0.005) s *= left / 0.005;
        hit.put(i, s);
    }
}

// Filtered noise with a fast attack and an exponential decay.
void hiss(Hit& hit, Filter::Mode mode, double cutoff, double resonance, double attack, double decay,
          double length, uint32_t seed)
{
    Noise noise(seed);
    Filter filter;
    filter.mode = mode;
    for (std::size_t i = 0; i < samples(length); ++i) {
        double t = double(i) / sample_rate;
        // The attack test avoids a division by zero when no attack is wanted.
        double env = std::exp(-t / decay) * (attack > 0.0 ? std::min(1.0, t / attack) : 1.0);
        double left = length - t;
        if (left < 0.005) env *= left / 0.005;
        hit.put(i, filter.process(noise.next(), cutoff, resonance) * env);
    }
}

} // namespace

void drum_hit(Mix& mix, const DrumKit& kit, Drum drum, double time, double velocity)
{
    // The noise depends only on time and drum, so the same beat renders identically each run,
    // while repeated hits and different drums at one moment get different noise.
    uint32_t seed = static_cast<uint32_t>(time * 48271.0) * 2654435761u + static_cast<uint32_t>(drum) + 1u;
    switch (drum) {
    case Drum::kick: {
        // Four decay times leave exp(-4), about 2% of the level, for the closing ramp to remove.
        // With the default kit the pitch falls from 52 * 3.2 = 166 Hz towards 52 Hz.
        Hit hit = make_hit(mix, kit, time, kit.kick_decay * 4.0, kit.kick_gain * velocity, 0.0, 0.0);
        thump(hit, kit.kick_pitch * 3.2, kit.kick_pitch, 0.03, kit.kick_decay, kit.kick_decay * 4.0, 0.25);
        break;
    }
    case Drum::snare: {
        double length = kit.snare_decay * 4.0;
        // Body and rattle are separate hits because they differ in gain and reverb.
        Hit body = make_hit(mix, kit, time, length, kit.snare_gain * velocity * 0.8, 0.05, kit.reverb);
        thump(body, kit.snare_tone * 1.6, kit.snare_tone, 0.01, kit.snare_decay * 0.5, length, 0.0);
        Hit rattle = make_hit(mix, kit, time, length, kit.snare_gain * velocity, 0.05, kit.reverb * 1.5);
        hiss(rattle, Filter::Mode::band, kit.snare_brightness, 0.3, 0.0005, kit.snare_decay, length, seed);
        break;
    }
    case Drum::clap: {
        // Several hands not quite together, then the room.
        for (int k = 0; k < 4; ++k) {
            double at = time + 0.009 * k;
            // Three 6 ms bursts at 0, 9 and 18 ms, then one at 27 ms with a long tail. Each has
            // its own seed so the hands do not sound like copies.
            double decay = k == 3 ? 0.09 : 0.006;
            Hit hit = make_hit(mix, kit, at, 0.35, kit.snare_gain * velocity * 0.9, -0.1, kit.reverb * 2.0);
            hiss(hit, Filter::Mode::band, 1300.0, 0.45, 0.0003, decay, k == 3 ? 0.35 : 0.04, seed + k);
        }
        break;
    }
    case Drum::hat: {
        Hit hit = make_hit(mix, kit, time, 0.12, kit.hat_gain * velocity, 0.3, kit.reverb * 0.5);
        hiss(hit, Filter::Mode::high, kit.hat_brightness, 0.2, 0.0003, 0.025, 0.12, seed);
        break;
    }
    case Drum::open_hat: {
        Hit hit = make_hit(mix, kit, time, 0.5, kit.hat_gain * velocity * 0.8, 0.3, kit.reverb);
        hiss(hit, Filter::Mode::high, kit.hat_brightness * 0.9, 0.2, 0.0005, 0.14, 0.5, seed);
        break;
    }
    case Drum::shaker: {
        Hit hit = make_hit(mix, kit, time, 0.12, kit.hat_gain * velocity * 1.1, -0.35, kit.reverb * 0.5);
        hiss(hit, Filter::Mode::band, 6500.0, 0.3, 0.012, 0.03, 0.12, seed);
        break;
    }
    case Drum::tom_low:
    case Drum::tom_high: {
        double pitch = drum == Drum::tom_low ? kit.tom_pitch : kit.tom_pitch * 1.5;
        double pan = drum == Drum::tom_low ? -0.3 : 0.3;
        Hit hit = make_hit(mix, kit, time, 0.6, kit.kick_gain * velocity * 0.6, pan, kit.reverb * 1.5);
        thump(hit, pitch * 1.7, pitch, 0.04, 0.16, 0.6, 0.05);
        break;
    }
    case Drum::rim: {
        Hit hit = make_hit(mix, kit, time, 0.06, kit.snare_gain * velocity * 0.7, -0.2, kit.reverb);
        hiss(hit, Filter::Mode::band, 1900.0, 0.85, 0.0002, 0.008, 0.06, seed);
        break;
    }
    case Drum::crash: {
        Hit hit = make_hit(mix, kit, time, 2.0, kit.hat_gain * velocity * 1.2, 0.0, kit.reverb * 2.0);
        hiss(hit, Filter::Mode::high, kit.hat_brightness * 0.6, 0.1, 0.001, 0.5, 2.0, seed);
        break;
    }
    }
}
