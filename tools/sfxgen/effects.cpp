/*
 * Builds the game's short effects, each from notes and noise layered in a fresh Mix. A make
 * function sets up Instruments, calls render_note and noise_sweep at chosen start times in
 * seconds, and hands the Mix to finish, which adds echo and reverb, cuts, fades and sets the
 * level. Because of that last step, gains inside one effect matter only relative to each other.
 * add_applause is the exception: it writes claps straight into an already rendered sound and
 * leaves the final level to its caller.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

#include "synth.h"
#include "voice.h"

namespace {

// Fills an Envelope by position, times in seconds; sustain is a level, not a time.
Envelope envelope(double attack, double decay, double sustain, double release)
{
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    e.sustain = sustain;
    e.release = release;
    return e;
}

// A struck metal bar: a sine carrier with an inharmonic modulator that dies away quickly.
// Played with a short hold, it rings for about `decay` seconds.
Instrument bell(double decay)
{
    Instrument inst;
    inst.wave = Wave::sine;
    inst.fm_ratio = 3.5;
    inst.fm_index = 3.0;
    inst.fm_sustain = 0.3;
    inst.fm_decay = decay * 0.25;
    // No decay and full sustain, so the ringing is all in the release: the note starts to fade as
    // soon as its hold ends.
    inst.env = envelope(0.001, 0.0, 1.0, decay);
    inst.gain = 0.5;
    return inst;
}

// Noise through a filter whose cutoff glides from `from_hz` to `to_hz` (exponentially).
void noise_sweep(Mix& mix, double start, double length, double from_hz, double to_hz, double resonance,
                 double gain, double attack, Filter::Mode mode = Filter::Mode::band, uint32_t seed = 77u)
{
    // Needs an attack above zero and both frequencies above zero, since it divides by attack and
    // by from_hz.
    std::size_t first = static_cast<std::size_t>(start * sample_rate);
    std::size_t count = static_cast<std::size_t>(length * sample_rate);
    mix.ensure(first + count);
    Noise noise(seed);
    Filter filter;
    filter.mode = mode;
    for (std::size_t i = 0; i < count; ++i) {
        double t = double(i) / sample_rate;
        double k = t / length;
        // Equal time per octave, as the ear hears pitch. For make_move, 700 to 2800 Hz, the
        // midpoint is 700 * 4^0.5 = 1400 Hz rather than 1750.
        double cutoff = from_hz * std::pow(to_hz / from_hz, k);
        // The squared fall reaches zero at the end of the sweep, so no closing ramp is needed;
        // half way through it is at 0.25.
        double env = std::min(1.0, t / attack) * (1.0 - k) * (1.0 - k);
        double s = filter.process(noise.next(), cutoff, resonance) * env * gain;
        mix.dry.add(first + i, s, s);
        // A fixed share goes to the reverb, whatever the effect; the reverb level in Finish
        // decides how loud the room comes back.
        mix.reverb_send.add(first + i, s * 0.3, s * 0.3);
    }
}

// The make functions fill this by position, so the order of the fields is part of its use: {0.35,
// 0.7, 0.25} means at most 0.35 s, peak 0.7, reverb 0.25. Reordering or inserting a field would
// silently change the effects.
struct Finish {
    double max_seconds = 1.0;
    double peak = 0.8;
    double reverb = 0.0;
    double room = 0.4;
    double echo_time = 0.0;
    double echo = 0.0;
};

// The order matters: echo and reverb lengthen the sound, so trimming and cutting follow them; the
// fade then covers the new end, and the level is set last on what is really kept.
Stereo finish(const Mix& mix, const Finish& how)
{
    EchoSettings echo;
    // With no echo asked for, the level is 0 and the time only needs to be a usable value.
    echo.time = how.echo_time > 0.0 ? how.echo_time : 0.1;
    echo.feedback = 0.3;
    echo.level = how.echo;
    ReverbSettings reverb;
    reverb.room = how.room;
    reverb.level = how.reverb;
    Stereo out = mix_down(mix, echo, reverb);
    // The threshold is a thousandth of the sound's own peak, so quiet and loud mixes are trimmed
    // alike.
    trim_end(out, 1e-3 * peak_level(out));
    if (out.size() > how.max_seconds * sample_rate)
        out.resize(static_cast<std::size_t>(how.max_seconds * sample_rate));
    // The fade-out is 40 ms but at most a quarter of the sound: an 80 ms click gets 20 ms, which
    // leaves its start alone.
    fade_edges(out, 0.001, std::min(0.04, out.size() * 0.25 / sample_rate));
    normalise(out, how.peak);
    return out;
}

} // namespace

Stereo make_go()
{
    // A bright little "boo-ip" that rises, then a ringing top note: pleased, not loud, since
    // it comes often.
    Mix mix;
    Instrument voice;
    voice.wave = Wave::triangle;
    voice.wave2 = Wave::sine;
    voice.mix2 = 0.5;
    voice.detune2 = 12.0;
    voice.env = envelope(0.003, 0.08, 0.5, 0.03);
    voice.reverb = 0.3;
    render_note(mix, voice, 0.0, 0.07, 72, 0.8, 79);
    // The same voice is changed between notes, so each assignment must stay before the render_note
    // it is meant for. Zero sustain makes the second note die away by itself.
    voice.env = envelope(0.002, 0.15, 0.0, 0.08);
    render_note(mix, voice, 0.075, 0.16, 84, 1.0);
    Instrument sparkle = bell(0.12);
    sparkle.gain = 0.2;
    render_note(mix, sparkle, 0.075, 0.05, 96, 1.0);
    return finish(mix, {0.35, 0.7, 0.25});
}

Stereo make_click()
{
    Mix mix;
    Instrument tick;
    tick.wave = Wave::sine;
    tick.env = envelope(0.0005, 0.018, 0.0, 0.008);
    tick.pitch_drop = 5.0;
    tick.pitch_time = 0.004;
    render_note(mix, tick, 0.0, 0.02, 93, 1.0);
    // A few milliseconds of high noise give the tick its hard edge.
    noise_sweep(mix, 0.0, 0.012, 6000.0, 3000.0, 0.2, 0.25, 0.0003, Filter::Mode::high);
    return finish(mix, {0.08, 0.6});
}

Stereo make_click_x()
{
    // A small wooden knock, the sound of a token put down firmly.
    Mix mix;
    Instrument wood;
    wood.wave = Wave::sine;
    wood.env = envelope(0.0008, 0.05, 0.0, 0.02);
    wood.pitch_drop = 7.0;
    wood.pitch_time = 0.008;
    render_note(mix, wood, 0.0, 0.05, 67, 1.0);
    // A second, much quieter note on top adds the knock's brightness; it is shorter, so only the
    // low note lingers.
    wood.gain = 0.12;
    wood.env = envelope(0.0005, 0.025, 0.0, 0.01);
    render_note(mix, wood, 0.0, 0.025, 86, 1.0);
    noise_sweep(mix, 0.0, 0.008, 3500.0, 2500.0, 0.4, 0.3, 0.0002);
    return finish(mix, {0.15, 0.75});
}

Stereo make_wrong()
{
    // Two soft, low buzzes going down: "uh-uh". Short, because held buttons repeat it.
    Mix mix;
    Instrument buzz;
    buzz.wave = Wave::square;
    buzz.pulse_width = 0.3;
    buzz.cutoff = 1400.0;
    buzz.resonance = 0.2;
    buzz.env = envelope(0.004, 0.05, 0.6, 0.03);
    buzz.mix2 = 0.4;
    buzz.wave2 = Wave::saw;
    buzz.detune2 = 0.15;
    render_note(mix, buzz, 0.0, 0.07, 50, 1.0);
    // Starts at 0.11 s, after the first buzz's 0.07 s hold and 0.03 s release, which leaves a
    // short gap between the two.
    render_note(mix, buzz, 0.11, 0.09, 45, 1.0);
    return finish(mix, {0.28, 0.4});
}

Stereo make_magic_3()
{
    Mix mix;
    Instrument b = bell(0.12);
    const int notes[] = {88, 91, 95};
    // Each bell starts as the hold of the one before ends, so the rings overlap into a chord.
    for (int i = 0; i < 3; ++i) render_note(mix, b, 0.04 * i, 0.04, notes[i], 0.8);
    return finish(mix, {0.3, 0.6, 0.3});
}

Stereo make_magic_41()
{
    // A rush upwards that lands in a shimmer: a burst of speed, a bit of magic.
    Mix mix;
    noise_sweep(mix, 0.0, 0.45, 400.0, 7000.0, 0.6, 0.5, 0.05);
    Instrument rise;
    rise.wave = Wave::saw;
    rise.mix2 = 0.5;
    rise.wave2 = Wave::saw;
    rise.detune2 = 0.12;
    rise.cutoff = 2500.0;
    rise.resonance = 0.3;
    rise.env = envelope(0.05, 0.2, 0.7, 0.08);
    rise.gain = 0.22;
    rise.reverb = 0.3;
    render_note(mix, rise, 0.0, 0.32, 52, 1.0, 84);
    Instrument b = bell(0.25);
    b.gain = 0.35;
    b.echo = 0.4;
    const int notes[] = {84, 88, 91, 96, 100};
    // The bells start at 0.3 s, just before the rising saw is let go at 0.32 s, so there is no
    // hole between rush and shimmer. Each is softer than the last, from 0.9 down to 0.5.
    for (int i = 0; i < 5; ++i) render_note(mix, b, 0.3 + 0.05 * i, 0.05, notes[i], 0.9 - 0.1 * i);
    return finish(mix, {0.95, 0.75, 0.4, 0.5, 0.09, 0.35});
}

Stereo make_magic_1()
{
    // Sparkles running up a major chord.
    Mix mix;
    Instrument b = bell(0.22);
    b.echo = 0.3;
    b.reverb = 0.3;
    const int notes[] = {79, 84, 88, 91, 96};
    for (int i = 0; i < 5; ++i) {
        // Moves from -0.4 to 0.4 while the velocity grows from 0.7 to 0.94.
        b.pan = -0.4 + 0.2 * i;
        render_note(mix, b, 0.045 * i, 0.05, notes[i], 0.7 + 0.06 * i);
    }
    return finish(mix, {0.6, 0.75, 0.3, 0.5, 0.07, 0.3});
}

Stereo make_move()
{
    Mix mix;
    noise_sweep(mix, 0.0, 0.14, 700.0, 2800.0, 0.5, 0.6, 0.03);
    return finish(mix, {0.2, 0.5});
}

Stereo make_alarm()
{
    // High-low, high-low: urgent but still part of a cheerful game.
    Mix mix;
    Instrument beep;
    beep.wave = Wave::square;
    beep.pulse_width = 0.4;
    beep.cutoff = 3500.0;
    beep.env = envelope(0.003, 0.03, 0.8, 0.02);
    beep.mix2 = 0.3;
    beep.wave2 = Wave::sine;
    beep.detune2 = 12.0;
    // Beeps start every 0.14 s and hold for 0.1 s; the last is released at 0.52 s, inside the 0.62
    // s limit.
    for (int i = 0; i < 4; ++i) render_note(mix, beep, 0.14 * i, 0.1, i % 2 == 0 ? 81 : 76, 1.0);
    return finish(mix, {0.62, 0.45});
}

Stereo make_complete()
{
    // A small fanfare: a quick run up the chord and a held, shining top note.
    Mix mix;
    Instrument horn;
    horn.wave = Wave::square;
    horn.pulse_width = 0.35;
    horn.mix2 = 0.5;
    horn.wave2 = Wave::triangle;
    horn.cutoff = 2400.0;
    horn.cutoff_env = 2000.0;
    horn.cutoff_decay = 0.1;
    horn.env = envelope(0.006, 0.1, 0.7, 0.15);
    horn.vibrato_depth = 0.15;
    // Longer than the 0.07 s hold of the run, so the wobble belongs to the held top note.
    horn.vibrato_delay = 0.15;
    horn.gain = 0.35;
    horn.reverb = 0.3;
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) render_note(mix, horn, 0.085 * i, 0.07, run[i], 0.8);
    // 0.255 is the next step of the run's 0.085 s spacing, so the top note lands in rhythm.
    render_note(mix, horn, 0.255, 0.45, 84, 1.0);
    Instrument b = bell(0.5);
    b.gain = 0.2;
    render_note(mix, b, 0.255, 0.1, 96, 1.0);
    Instrument pad;
    pad.wave = Wave::saw;
    pad.cutoff = 1500.0;
    pad.env = envelope(0.05, 0.3, 0.6, 0.25);
    pad.gain = 0.08;
    pad.reverb = 0.4;
    // The pad's soft attack lets the chord swell in under the top note.
    for (int note : {60, 64, 67}) render_note(mix, pad, 0.25, 0.45, note, 1.0);
    return finish(mix, {1.1, 0.75, 0.35, 0.5});
}

Stereo make_destroy()
{
    // A falling "peeew" and a soft puff: lost, but not a horror.
    Mix mix;
    Instrument fall;
    fall.wave = Wave::square;
    fall.pulse_width = 0.25;
    fall.cutoff = 2200.0;
    fall.env = envelope(0.003, 0.1, 0.6, 0.04);
    fall.gain = 0.3;
    render_note(mix, fall, 0.0, 0.22, 79, 1.0, 55);
    // Puff and thud both start at 0.2 s, just before the falling note is let go at 0.22 s, so the
    // fall seems to hit something.
    noise_sweep(mix, 0.2, 0.16, 1800.0, 250.0, 0.2, 0.9, 0.004, Filter::Mode::low, 991u);
    Instrument thud;
    thud.wave = Wave::sine;
    thud.env = envelope(0.001, 0.08, 0.0, 0.03);
    thud.pitch_drop = 12.0;
    thud.pitch_time = 0.02;
    thud.gain = 0.6;
    render_note(mix, thud, 0.2, 0.08, 40, 1.0);
    return finish(mix, {0.38, 0.7});
}

Stereo make_accelerator()
{
    // A quick zip upwards.
    Mix mix;
    Instrument zip;
    zip.wave = Wave::saw;
    zip.cutoff = 1800.0;
    zip.cutoff_env = 3000.0;
    zip.cutoff_decay = 0.08;
    zip.resonance = 0.5;
    zip.env = envelope(0.003, 0.08, 0.5, 0.04);
    render_note(mix, zip, 0.0, 0.14, 60, 1.0, 86);
    noise_sweep(mix, 0.0, 0.18, 1500.0, 8000.0, 0.3, 0.25, 0.01, Filter::Mode::band, 5u);
    return finish(mix, {0.25, 0.65});
}

Stereo make_teleporter()
{
    // A wobbling rise with a bright echo: here, then gone.
    Mix mix;
    Instrument warp;
    warp.wave = Wave::sine;
    warp.fm_ratio = 1.5;
    warp.fm_index = 2.5;
    warp.fm_sustain = 1.5;
    warp.fm_decay = 0.2;
    warp.vibrato_depth = 0.8;
    warp.vibrato_rate = 14.0;
    warp.vibrato_delay = 0.0;
    warp.env = envelope(0.02, 0.15, 0.6, 0.08);
    warp.gain = 0.4;
    warp.echo = 0.4;
    warp.pan = -0.2;
    render_note(mix, warp, 0.0, 0.3, 67, 1.0, 91);
    // The second voice runs 7 notes above the first, 20 ms late and on the other side; both climb
    // by 24, so the interval holds all the way.
    warp.pan = 0.2;
    warp.gain = 0.25;
    render_note(mix, warp, 0.02, 0.3, 74, 1.0, 98);
    noise_sweep(mix, 0.0, 0.3, 2000.0, 9000.0, 0.5, 0.15, 0.05, Filter::Mode::band, 31u);
    return finish(mix, {0.48, 0.7, 0.2, 0.4, 0.06, 0.4});
}

Stereo make_glyph()
{
    Mix mix;
    Instrument b = bell(0.35);
    b.reverb = 0.4;
    render_note(mix, b, 0.0, 0.05, 88, 1.0);
    b.gain = 0.2;
    // The same strike 12 notes higher and quieter, heard as shine on the first bell rather than as
    // a second note.
    render_note(mix, b, 0.0, 0.05, 100, 1.0);
    return finish(mix, {0.55, 0.7, 0.35, 0.6});
}

Stereo make_sequence_ok()
{
    // Three bells climbing, then all of them ringing together.
    Mix mix;
    Instrument b = bell(0.45);
    b.reverb = 0.4;
    const int notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i) {
        b.pan = -0.3 + 0.3 * i;
        render_note(mix, b, 0.12 * i, 0.05, notes[i], 0.9);
    }
    // Without this reset the closing chord would sit at 0.3, where the loop left the pan.
    b.pan = 0.0;
    for (int note : {84, 88, 91, 96}) render_note(mix, b, 0.38, 0.05, note, 0.8);
    return finish(mix, {1.1, 0.75, 0.4, 0.6});
}

Stereo make_coin()
{
    // The logo splash: a glittering run up a pentatonic scale that opens into a warm chord.
    Mix mix;
    Instrument b = bell(0.3);
    b.gain = 0.3;
    b.echo = 0.3;
    const int scale[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 14; ++i) {
        // Five notes per octave: i = 13 gives 72 + 12 * 2 + 7 = 103, the top of the run.
        int note = 72 + 12 * (i / 5) + scale[i % 5];
        // Dividing by 13.0, the last index, makes the run end exactly at 0.6 and keeps the
        // division out of integers.
        b.pan = -0.6 + 1.2 * i / 13.0;
        render_note(mix, b, 0.035 * i, 0.04, note, 0.6 + 0.02 * i);
    }
    Instrument pad;
    pad.wave = Wave::saw;
    pad.mix2 = 0.5;
    pad.wave2 = Wave::saw;
    pad.detune2 = 0.1;
    pad.cutoff = 1800.0;
    pad.env = envelope(0.3, 0.6, 0.6, 1.2);
    pad.gain = 0.07;
    pad.reverb = 0.5;
    // Enters as the last note of the run starts (0.455 s) and swells over 0.3 s, so the chord
    // grows out of the run.
    for (int note : {48, 60, 64, 67, 71, 74}) render_note(mix, pad, 0.45, 1.3, note, 1.0);
    Instrument top = bell(1.2);
    top.gain = 0.35;
    top.reverb = 0.5;
    render_note(mix, top, 0.5, 0.1, 96, 1.0);
    render_note(mix, top, 0.5, 0.1, 84, 0.6);
    return finish(mix, {3.5, 0.75, 0.45, 0.7, 0.18, 0.3});
}

void add_applause(Stereo& sound, double start, double seconds, double level)
{
    // Hundreds of single claps, each a short burst of band-passed noise with its own colour,
    // scattered in time, more of them in the middle.
    std::size_t first = static_cast<std::size_t>(start * sample_rate);
    // The extra 0.2 s leaves room for a clap that starts at the very end.
    sound.ensure(first + static_cast<std::size_t>((seconds + 0.2) * sample_rate));
    // A fixed seed gives the same crowd each time. The draws are taken in sequence, so adding or
    // removing one changes all the claps after it.
    Noise dice(4242u);
    // This counts tries, not claps heard: 4.8 s gives 432, and the density test below drops many
    // of them.
    int claps = static_cast<int>(seconds * 90.0);
    for (int c = 0; c < claps; ++c) {
        double t = seconds * dice.uniform();
        double x = t / seconds;
        double density = std::min(1.0, x / 0.15) * std::pow(1.0 - x, 1.5);
        // Keeps a clap with a chance equal to the density at its moment. Half way through, that is
        // 0.5^1.5, about 0.35.
        if (dice.uniform() > density) continue;
        double cutoff = 900.0 + 1800.0 * dice.uniform();
        double pan = dice.next() * 0.8;
        double gain = level * (0.5 + 0.5 * dice.uniform());
        double angle = (pan + 1.0) * 0.25 * pi;
        Filter filter;
        filter.mode = Filter::Mode::band;
        // Setting the lowest bit keeps the seed from being zero.
        Noise noise(dice.next_bits() | 1u);
        std::size_t at = first + static_cast<std::size_t>(t * sample_rate);
        std::size_t length = static_cast<std::size_t>(0.05 * sample_rate);
        for (std::size_t i = 0; i < length && at + i < sound.size(); ++i) {
            double u = double(i) / sample_rate;
            double s = filter.process(noise.next(), cutoff, 0.4) * std::exp(-u / 0.012) * gain;
            // Adds to the sound already there with no limiting, so the caller has to bring the
            // level back down afterwards.
            sound.left[at + i] += static_cast<float>(s * std::cos(angle));
            sound.right[at + i] += static_cast<float>(s * std::sin(angle));
        }
    }
}
