#pragma once
// A small step sequencer. A song is a few sections (chords, a lead line, an optional second
// voice) and an arrangement that plays them in order with chosen layers switched on. Bass, pad and
// arpeggio follow the chords by pattern, so a section is written once and sounds right in any key.
//
// Time is counted in steps of a sixteenth note, sixteen to a bar.
//
// Notes are written as in "E5:2 G5 r:4 C6:8 |": a pitch (C4 is middle C) or r for a rest, and a
// length in steps after the colon that holds for the following notes until it is given again.
// A | marks a bar line and is checked against the count.
//
// Chords are one token per bar ("C Am F G7"); "F,G" splits a bar in two halves; "C/E" puts E in
// the bass. Qualities: (none) m 7 maj7 m7 dim sus2 sus4 6 m6 add9.
//
// Patterns have one character per step and repeat every 16 or 32 steps:
//   bass     R root, 3 third, 5 fifth, 7 seventh, 8 octave, l fifth below, - hold, . rest
//   arpeggio 1-4 chord tones from the bottom, 5-8 the same an octave up, - hold, . rest
//   drums    x hit, o softer, g ghost, . nothing
#include <map>
#include <string>
#include <vector>

#include "drums.h"
#include "mix.h"
#include "voice.h"

struct DrumLine {
    Drum drum;
    std::string pattern;
};

struct Section {
    std::string chords;
    std::string melody;
    std::string counter;
};

// One trip through a section. Layers, one letter each:
//   m lead   u lead an octave up   h lead doubled a third below   c counter voice
//   b bass   p pad   a arpeggio   d drums   l light drums   f fill in the last bar   x crash
struct Pass {
    char section;
    std::string layers;
};

// How loud each part sits in the mix: RMS in dB while it plays. Only the differences matter;
// the finished song is brought to its loudness afterwards.
struct Balance {
    double lead = -18.0;
    double harmony = -25.0;
    double counter = -23.0;
    double bass = -20.0;
    double pad = -28.0;
    double arp = -27.0;
    double drums = -19.0;
};

struct Song {
    double bpm = 120.0;
    int transpose = 0;             // semitones; sections are written in C major or A minor
    double swing = 0.0;            // 0 straight .. 0.33 a lazy shuffle
    Instrument lead, harmony, counter, bass, pad, arp;
    std::string bass_pattern = "R.......R.......";
    std::string arp_pattern = "1.3.5.3.1.3.5.3.";
    DrumKit kit;
    std::vector<DrumLine> drums, light_drums, fill;
    std::map<char, Section> sections;
    std::vector<Pass> arrangement;
    Balance balance;
    bool loop = true;              // music the game restarts; otherwise it rings out and ends
    double echo_steps = 3.0;       // echo time in steps
    EchoSettings echo;
    ReverbSettings reverb;
    double loudness = 0.12;        // RMS level of the finished file; 0 leaves the raw mix (for balancing)
    double peak = 0.89;            // no sample goes past this
    double max_seconds = 0.0;      // a piece that rings out is cut (and faded) here; 0 = never
};

// Renders the whole song. Throws std::runtime_error for a badly written section.
Stereo render_song(const Song& song);
