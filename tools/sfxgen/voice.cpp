/*
 * Renders one note sample by sample and adds it to the shared mix. For each sample the envelope
 * gives the level, the pitch movements give the phase step, and the modulator offsets both
 * oscillators before their blend passes through the filter. Phases, noise and filter state are
 * local to the call, so overlapping notes meet only as sums in the mix.
 */
#include "voice.h"

#include <algorithm>
#include <cmath>

void render_note(Mix& mix, const Instrument& inst, double start, double held, double note,
                 double velocity, double glide_to)
{
    // Returning here also keeps the glide's division by `held` away from zero.
    if (held <= 0.0 || velocity <= 0.0) return;
    std::size_t first = static_cast<std::size_t>(std::max(0.0, start) * sample_rate);
    std::size_t count = static_cast<std::size_t>(inst.env.length(held) * sample_rate) + 1;
    // The room is reserved up front, release included, before the loop writes up to `count`
    // samples.
    mix.ensure(first + count);

    // Constant-power panning.
    double angle = (inst.pan + 1.0) * 0.25 * pi;
    // At pan 0 the angle is pi/4, so each side gets about 0.707 of the gain.
    double gain = inst.gain * velocity;
    double gain_l = gain * std::cos(angle), gain_r = gain * std::sin(angle);

    // Seeding from note and start makes the noise repeatable, yet able to differ between notes.
    Noise noise(static_cast<uint32_t>(note * 7919.0 + start * 104729.0) | 1u);
    Filter filter;
    double phase = 0.0, phase2 = 0.0, mod_phase = 0.0;
    double base = note + 12.0 * inst.octave;
    // A distance in semitones, added to `base`, so the octave shift moves both ends: 60 to 67 with
    // octave -1 runs from 48 to 55.
    double glide = glide_to >= 0.0 ? glide_to - note : 0.0;
    double detune_factor = std::pow(2.0, inst.detune2 / 12.0);
    bool pitch_moves = glide != 0.0 || inst.pitch_drop != 0.0 || inst.vibrato_depth > 0.0;
    double steady_step = note_frequency(base) / sample_rate;

    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sample_rate;
        double level = inst.env.level(t, held);
        // The level is also 0 at the first sample of an attack, so only silence after `held` ends
        // the loop.
        if (level <= 0.0 && t > held) break;

        double step = steady_step;
        if (pitch_moves) {
            double pitch = base;
            if (glide != 0.0) pitch += glide * std::min(1.0, t / held);
            if (inst.pitch_drop != 0.0) pitch += inst.pitch_drop * std::exp(-t / inst.pitch_time);
            if (inst.vibrato_depth > 0.0 && t > inst.vibrato_delay) {
                double fade_in = std::min(1.0, (t - inst.vibrato_delay) / 0.3);
                pitch += fade_in * inst.vibrato_depth * std::sin(2.0 * pi * inst.vibrato_rate * t);
            }
            step = note_frequency(pitch) / sample_rate;
        }

        double mod = 0.0;
        if (inst.fm_ratio > 0.0) {
            double index = inst.fm_sustain + (inst.fm_index - inst.fm_sustain) * std::exp(-t / inst.fm_decay);
            // Dividing by 2 pi turns the index from radians into cycles, the unit of `phase`.
            mod = index * std::sin(2.0 * pi * mod_phase) / (2.0 * pi);
            mod_phase += step * inst.fm_ratio;
        }
        double s = oscillator(inst.wave, phase + mod, step, inst.pulse_width, noise);
        if (inst.mix2 > 0.0) {
            double step2 = step * detune_factor;
            s = s * (1.0 - inst.mix2)
                + inst.mix2 * oscillator(inst.wave2, phase2 + mod, step2, inst.pulse_width2, noise);
            // The second oscillator needs its own phase because detuning makes it advance at
            // another rate.
            phase2 += step2;
            phase2 -= std::floor(phase2);
        }
        phase += step;
        phase -= std::floor(phase);
        mod_phase -= std::floor(mod_phase);

        if (inst.cutoff > 0.0) {
            // The extra cutoff fades exponentially: after `cutoff_decay` seconds about 37% of
            // `cutoff_env` is left.
            double cutoff = inst.cutoff + inst.cutoff_env * std::exp(-t / inst.cutoff_decay);
            s = filter.process(s, cutoff, inst.resonance);
        }
        s *= level;
        std::size_t at = first + i;
        mix.dry.add(at, s * gain_l, s * gain_r);
        // Sends are taken after envelope and pan, and add to the dry signal rather than replace
        // it.
        if (inst.echo > 0.0) mix.echo_send.add(at, s * gain_l * inst.echo, s * gain_r * inst.echo);
        if (inst.reverb > 0.0) mix.reverb_send.add(at, s * gain_l * inst.reverb, s * gain_r * inst.reverb);
    }
}
