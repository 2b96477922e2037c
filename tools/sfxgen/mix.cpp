/*
 * Holds the sample buffers and the steps that turn them into a finished sound. Voices write into
 * the three busses of a Mix; mix_down copies the dry bus and adds the echo and the reverb computed
 * from the sends. The remaining functions work in place on the result: fold_loop or trim_end
 * settles the length, fade_edges silences the ends, and normalise or master sets the level. Length
 * has to be settled before fading, since a later cut would remove the ramp.
 */
#include "mix.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth.h"

void Stereo::ensure(std::size_t samples)
{
    if (left.size() < samples) resize(samples);
}

// Both sides always change together here; the rest of the code takes the length from left alone
// and indexes right with it.
void Stereo::resize(std::size_t samples)
{
    left.resize(samples, 0.0f);
    right.resize(samples, 0.0f);
}

// A sample past the end is dropped rather than growing the buffer, so call ensure first for
// whatever must be heard.
void Stereo::add(std::size_t at, double l, double r)
{
    if (at >= left.size()) return;
    left[at] += static_cast<float>(l);
    right[at] += static_cast<float>(r);
}

void Mix::ensure(std::size_t samples)
{
    dry.ensure(samples);
    echo_send.ensure(samples);
    reverb_send.ensure(samples);
}

// Ping-pong echo: repeats bounce between the sides and get a little darker each time.
static void add_echo(const Stereo& send, const EchoSettings& echo, Stereo& out)
{
    // At least one sample, because the position below is taken modulo this length.
    std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(echo.time * sample_rate));
    std::vector<float> line_l(delay, 0.0f), line_r(delay, 0.0f);
    OnePole tone_l, tone_r;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < send.size(); ++i) {
        // Both old values are read before either line is overwritten, since each side feeds the
        // other. With feedback 0.35, and leaving the filter aside, an input of 1 returns on the
        // left at 1, then on the right at 0.35, then on the left at 0.1225.
        double from_l = line_l[pos], from_r = line_r[pos];
        double in = 0.5 * (send.left[i] + send.right[i]);
        line_l[pos] = static_cast<float>(tone_l.process(in + from_r * echo.feedback, 5000.0));
        line_r[pos] = static_cast<float>(tone_r.process(from_l * echo.feedback, 5000.0));
        out.left[i] += static_cast<float>(from_l * echo.level);
        out.right[i] += static_cast<float>(from_r * echo.level);
        pos = (pos + 1) % delay;
    }
}

namespace {

// The classic parallel-comb, serial-allpass room (as in the well-known public-domain design).
struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    double store = 0.0;
    double process(double in, double feedback, double damping)
    {
        double out = line[pos];
        // A one-pole low-pass inside the loop. Damping 0 feeds the output back unfiltered; at
        // damping 1 store stays 0 and nothing recirculates.
        store = out * (1.0 - damping) + store * damping;
        line[pos] = static_cast<float>(in + store * feedback);
        pos = (pos + 1) % line.size();
        return out;
    }
};

struct Allpass {
    std::vector<float> line;
    std::size_t pos = 0;
    double process(double in)
    {
        double delayed = line[pos];
        line[pos] = static_cast<float>(in + delayed * 0.5);
        pos = (pos + 1) % line.size();
        return delayed - in;
    }
};

struct Room {
    std::array<Comb, 8> combs;
    std::array<Allpass, 4> allpasses;
    // The lengths are in samples and share few common factors, so the repeats do not pile up on
    // one pitch. The spread lengthens each line.
    explicit Room(int spread)
    {
        static const int comb_lengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int allpass_lengths[4] = {556, 441, 341, 225};
        for (int i = 0; i < 8; ++i) combs[i].line.assign(comb_lengths[i] + spread, 0.0f);
        for (int i = 0; i < 4; ++i) allpasses[i].line.assign(allpass_lengths[i] + spread, 0.0f);
    }
    double process(double in, double feedback, double damping)
    {
        double sum = 0.0;
        for (Comb& c : combs) sum += c.process(in * 0.015, feedback, damping);
        for (Allpass& a : allpasses) sum = a.process(sum);
        return sum;
    }
};

} // namespace

// Both rooms get the same mono sum; the 23 extra samples on the right are what make the two sides
// differ.
static void add_reverb(const Stereo& send, const ReverbSettings& reverb, Stereo& out)
{
    Room room_l(0), room_r(23);
    // Maps room 0..1 to 0.7..0.98, below 1 so that the tail dies out; the default 0.7 gives 0.896.
    double feedback = 0.7 + 0.28 * std::clamp(reverb.room, 0.0, 1.0);
    double damping = std::clamp(reverb.damping, 0.0, 1.0);
    for (std::size_t i = 0; i < send.size(); ++i) {
        double in = send.left[i] + send.right[i];
        out.left[i] += static_cast<float>(3.0 * reverb.level * room_l.process(in, feedback, damping));
        out.right[i] += static_cast<float>(3.0 * reverb.level * room_r.process(in, feedback, damping));
    }
}

Stereo mix_down(const Mix& mix, const EchoSettings& echo, const ReverbSettings& reverb)
{
    Stereo out = mix.dry;
    // The effects add into out over the full length of their send with no bounds check, so out
    // must be at least that long.
    out.ensure(std::max({mix.echo_send.size(), mix.reverb_send.size()}));
    add_echo(mix.echo_send, echo, out);
    add_reverb(mix.reverb_send, reverb, out);
    return out;
}

void fold_loop(Stereo& sound, std::size_t loop_length)
{
    sound.ensure(loop_length);
    for (std::size_t i = loop_length; i < sound.size(); ++i) {
        // The modulo lets a tail longer than the loop wrap several times: with a length of 1000,
        // sample 2300 lands on 300. The length must not be 0 when there is sound to fold.
        std::size_t to = (i - loop_length) % loop_length;
        sound.left[to] += sound.left[i];
        sound.right[to] += sound.right[i];
    }
    sound.resize(loop_length);
}

void fade_edges(Stereo& sound, double fade_in_seconds, double fade_out_seconds)
{
    std::size_t n = sound.size();
    // Capped at the sound's length, so on a very short sound both ramps overlap and multiply.
    std::size_t fade_in = std::min(n, static_cast<std::size_t>(fade_in_seconds * sample_rate));
    std::size_t fade_out = std::min(n, static_cast<std::size_t>(fade_out_seconds * sample_rate));
    for (std::size_t i = 0; i < fade_in; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade_in);
        sound.left[i] *= g;
        sound.right[i] *= g;
    }
    for (std::size_t i = 0; i < fade_out; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade_out);
        sound.left[n - 1 - i] *= g;
        sound.right[n - 1 - i] *= g;
    }
}

void trim_end(Stereo& sound, double threshold)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < sound.size(); ++i)
        if (std::fabs(sound.left[i]) > threshold || std::fabs(sound.right[i]) > threshold) last = i;
    // Keeps a fiftieth of a second after the last loud sample, and the minimum stops the cut from
    // lengthening the sound.
    sound.resize(std::min(sound.size(), last + sample_rate / 50));
}

double peak_level(const Stereo& sound)
{
    double peak = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i)
        peak = std::max({peak, std::fabs(double(sound.left[i])), std::fabs(double(sound.right[i]))});
    return peak;
}

void normalise(Stereo& sound, double peak)
{
    double now = peak_level(sound);
    // Silence has no peak to scale by and would divide by zero.
    if (now <= 0.0) return;
    float gain = static_cast<float>(peak / now);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        sound.left[i] *= gain;
        sound.right[i] *= gain;
    }
}

void master(Stereo& sound, double rms, double ceiling)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < sound.size(); ++i)
        sum += double(sound.left[i]) * sound.left[i] + double(sound.right[i]) * sound.right[i];
    if (sum <= 0.0) return;
    // The RMS is taken over both sides together, hence twice the sample count. An empty sound has
    // already left through the check above.
    double gain = rms / std::sqrt(sum / (2.0 * sound.size()));
    double knee = 0.6 * ceiling, room = ceiling - knee;
    auto shape = [&](float& s) {
        double x = s * gain;
        double a = std::fabs(x);
        // The curve meets the straight part at the knee with the same slope. With a ceiling of 0.9
        // the knee is 0.54, and a sample of 0.9 becomes 0.54 + 0.36 * tanh(1), about 0.81.
        if (a > knee) a = knee + room * std::tanh((a - knee) / room);
        s = static_cast<float>(x < 0.0 ? -a : a);
    };
    for (std::size_t i = 0; i < sound.size(); ++i) {
        shape(sound.left[i]);
        shape(sound.right[i]);
    }
}
