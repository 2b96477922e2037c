#pragma once
// Stereo sample buffers, the echo and reverb that give the music its room, and the finishing
// steps every file goes through (looping, fades, level).
#include <cstddef>
#include <vector>

struct Stereo {
    std::vector<float> left, right;

    std::size_t size() const { return left.size(); }
    void ensure(std::size_t samples);            // grows with silence, never shrinks
    void resize(std::size_t samples);
    void add(std::size_t at, double l, double r);
};

// Everything a voice plays lands dry in the mix and, by its send levels, in the two effect busses.
struct Mix {
    Stereo dry, echo_send, reverb_send;
    void ensure(std::size_t samples);
};

struct EchoSettings {
    double time = 0.3;        // seconds between repeats
    double feedback = 0.35;   // how much of each repeat comes back
    double level = 1.0;       // returned level
};

struct ReverbSettings {
    double room = 0.7;        // 0 small .. 1 hall
    double damping = 0.4;     // 0 bright .. 1 dark
    double level = 1.0;       // returned level
};

// Runs the sends through their effects and sums them with the dry signal.
Stereo mix_down(const Mix& mix, const EchoSettings& echo, const ReverbSettings& reverb);

// Makes a file that loops seamlessly: whatever rings on past `loop_length` samples (release
// tails, echoes, reverb) is laid over the start, as it would sound when the piece comes round
// again, and the buffer is cut to exactly `loop_length`.
void fold_loop(Stereo& sound, std::size_t loop_length);

// Short ramps at both ends, so the first and last samples are silent and no restart clicks.
void fade_edges(Stereo& sound, double fade_in_seconds, double fade_out_seconds);

// Cuts what follows the last sample louder than `threshold` (keeping a little air).
void trim_end(Stereo& sound, double threshold);

// Scales the sound so its loudest sample has magnitude `peak`.
void normalise(Stereo& sound, double peak);

double peak_level(const Stereo& sound);

// Brings music to a common loudness: scales it to the RMS level `rms`, then rounds off the few
// peaks above `ceiling` * 0.6 smoothly so nothing ever passes `ceiling`.
void master(Stereo& sound, double rms, double ceiling);
