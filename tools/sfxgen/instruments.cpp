/*
 * Builds the instrument presets by filling in a local Instrument and returning it by value, so a
 * song can alter its own copy without touching the preset. Fields a preset does not name keep the
 * defaults of Instrument, so a change to those defaults reaches the presets too. The helper
 * envelope() packs the four envelope numbers, and sad_horn() is the one preset that starts from
 * another. In a song, Sequencer::end_part measures and rescales each part as a whole, so the final
 * balance comes from the song's levels rather than from gain alone.
 */
#include "instruments.h"

namespace {

// The four arguments are plain doubles, so swapping two still compiles; keep them in the order
// attack, decay, sustain, release. Sustain is a level, the other three are times.
Envelope envelope(double attack, double decay, double sustain, double release)
{
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.release = release;
    return e;
}

} // namespace

Instrument flute()
{
    Instrument i;
    i.wave = Wave::sine;
    i.wave2 = Wave::triangle;
    i.mix2 = 0.3;
    i.env = envelope(0.04, 0.1, 0.8, 0.12);
    i.vibrato_depth = 0.15;
    i.vibrato_rate = 5.0;
    i.gain = 0.34;
    i.echo = 0.2;
    i.reverb = 0.3;
    return i;
}

Instrument square_lead()
{
    Instrument i;
    i.wave = Wave::square;
    i.pulse_width = 0.25;
    i.wave2 = Wave::square;
    i.pulse_width2 = 0.5;
    i.mix2 = 0.4;
    i.detune2 = 0.08;
    i.cutoff = 2600.0;
    i.cutoff_env = 2000.0;
    i.cutoff_decay = 0.1;
    i.env = envelope(0.005, 0.15, 0.6, 0.1);
    i.vibrato_depth = 0.1;
    i.vibrato_delay = 0.25;
    i.gain = 0.2;
    i.echo = 0.25;
    i.reverb = 0.15;
    return i;
}

Instrument pluck()
{
    Instrument i;
    i.wave = Wave::saw;
    i.cutoff = 700.0;
    i.cutoff_env = 3500.0;
    i.cutoff_decay = 0.08;
    // With a sustain of 0 the note dies away during its decay even if the melody holds it for
    // longer.
    i.env = envelope(0.002, 0.3, 0.0, 0.12);
    i.gain = 0.3;
    i.echo = 0.2;
    i.reverb = 0.2;
    return i;
}

Instrument marimba()
{
    Instrument i;
    i.wave = Wave::sine;
    i.fm_ratio = 4.0;
    i.fm_index = 2.0;
    i.fm_decay = 0.03;
    i.env = envelope(0.002, 0.35, 0.0, 0.1);
    i.gain = 0.45;
    i.reverb = 0.2;
    return i;
}

Instrument music_box()
{
    Instrument i;
    i.wave = Wave::sine;
    i.fm_ratio = 3.5;
    i.fm_index = 2.0;
    i.fm_sustain = 0.2;
    i.fm_decay = 0.1;
    // The release of 0.4 is the longest of the presets that have no sustain, so notes that follow
    // closely ring over one another.
    i.env = envelope(0.001, 0.7, 0.0, 0.4);
    i.gain = 0.35;
    i.echo = 0.25;
    i.reverb = 0.35;
    return i;
}

Instrument steel_drum()
{
    Instrument i;
    i.wave = Wave::sine;
    i.wave2 = Wave::sine;
    i.mix2 = 0.3;
    i.detune2 = 12.0;
    i.fm_ratio = 2.0;
    i.fm_index = 1.5;
    i.fm_sustain = 0.3;
    i.fm_decay = 0.08;
    i.env = envelope(0.003, 0.4, 0.15, 0.15);
    i.gain = 0.4;
    i.reverb = 0.25;
    return i;
}

Instrument brass()
{
    Instrument i;
    i.wave = Wave::saw;
    i.wave2 = Wave::saw;
    i.mix2 = 0.5;
    i.detune2 = 0.1;
    i.cutoff = 1100.0;
    i.cutoff_env = 2200.0;
    i.cutoff_decay = 0.15;
    i.env = envelope(0.03, 0.2, 0.75, 0.12);
    i.vibrato_depth = 0.1;
    i.vibrato_delay = 0.3;
    i.gain = 0.22;
    i.reverb = 0.25;
    return i;
}

Instrument electric_piano()
{
    Instrument i;
    i.wave = Wave::sine;
    i.fm_ratio = 1.0;
    i.fm_index = 1.8;
    i.fm_sustain = 0.3;
    i.fm_decay = 0.3;
    i.env = envelope(0.002, 1.0, 0.3, 0.3);
    i.gain = 0.3;
    i.reverb = 0.25;
    return i;
}

Instrument organ()
{
    Instrument i;
    i.wave = Wave::sine;
    i.wave2 = Wave::sine;
    i.mix2 = 0.4;
    i.detune2 = 12.0;
    i.fm_ratio = 3.0;
    i.fm_index = 0.4;
    i.fm_sustain = 0.4;
    i.env = envelope(0.01, 0.1, 0.9, 0.08);
    i.vibrato_depth = 0.05;
    i.vibrato_rate = 6.5;
    // Set although it is zero, because flute() shows the alternative: a preset that leaves this
    // field out gets the default of Instrument.
    i.vibrato_delay = 0.0;
    i.gain = 0.25;
    i.reverb = 0.3;
    return i;
}

Instrument soft_pad()
{
    Instrument i;
    i.wave = Wave::saw;
    i.wave2 = Wave::saw;
    i.mix2 = 0.5;
    i.detune2 = 0.12;
    i.cutoff = 1100.0;
    // Attack and decay together take 0.9 s. At 120 bpm a chord of half a bar lasts 1 s, so faster
    // chord changes would leave little of the sustained level.
    i.env = envelope(0.4, 0.5, 0.7, 0.6);
    // This gain is per note, and the pad layer plays each tone of a chord at once, so three or
    // four of these add up.
    i.gain = 0.06;
    i.reverb = 0.5;
    return i;
}

Instrument glass_pad()
{
    Instrument i;
    i.wave = Wave::triangle;
    i.wave2 = Wave::sine;
    i.mix2 = 0.5;
    i.detune2 = 12.05;
    i.fm_ratio = 2.0;
    i.fm_index = 0.6;
    i.fm_sustain = 0.3;
    i.fm_decay = 0.5;
    i.env = envelope(0.5, 0.8, 0.6, 0.8);
    i.gain = 0.08;
    i.reverb = 0.6;
    return i;
}

Instrument round_bass()
{
    Instrument i;
    i.wave = Wave::triangle;
    i.wave2 = Wave::sine;
    i.mix2 = 0.4;
    i.env = envelope(0.005, 0.2, 0.7, 0.06);
    i.gain = 0.5;
    // No echo or reverb is set here, nor in the other two basses, so those sends stay at the
    // defaults of Instrument.
    return i;
}

Instrument synth_bass()
{
    Instrument i;
    i.wave = Wave::saw;
    i.wave2 = Wave::square;
    i.mix2 = 0.4;
    i.detune2 = -12.0;
    i.cutoff = 350.0;
    i.cutoff_env = 1300.0;
    i.cutoff_decay = 0.08;
    i.resonance = 0.4;
    i.env = envelope(0.003, 0.2, 0.6, 0.05);
    i.gain = 0.42;
    return i;
}

Instrument plucked_bass()
{
    Instrument i;
    i.wave = Wave::triangle;
    i.wave2 = Wave::sine;
    i.mix2 = 0.3;
    i.pitch_drop = 0.4;
    i.pitch_time = 0.02;
    i.env = envelope(0.003, 0.35, 0.0, 0.1);
    i.gain = 0.6;
    return i;
}

Instrument arp_pluck()
{
    Instrument i;
    i.wave = Wave::square;
    i.cutoff = 1200.0;
    i.cutoff_env = 2500.0;
    i.cutoff_decay = 0.06;
    i.env = envelope(0.002, 0.12, 0.0, 0.06);
    i.gain = 0.12;
    i.echo = 0.35;
    i.reverb = 0.2;
    return i;
}

Instrument clarinet()
{
    Instrument i;
    i.wave = Wave::square;
    i.pulse_width = 0.5;
    i.cutoff = 1600.0;
    i.cutoff_env = 600.0;
    i.cutoff_decay = 0.2;
    i.env = envelope(0.03, 0.1, 0.85, 0.1);
    i.vibrato_depth = 0.08;
    i.vibrato_delay = 0.3;
    i.gain = 0.22;
    i.reverb = 0.3;
    return i;
}

Instrument sad_horn()
{
    // Whatever is not overwritten below comes from brass(): both waves, mix2, detune2,
    // cutoff_decay and vibrato_delay. Changing any of those in brass() changes this preset as
    // well.
    Instrument i = brass();
    i.cutoff = 800.0;
    i.cutoff_env = 1000.0;
    i.env = envelope(0.05, 0.3, 0.7, 0.3);
    i.vibrato_depth = 0.2;
    i.vibrato_rate = 4.5;
    i.gain = 0.3;
    i.reverb = 0.4;
    return i;
}
