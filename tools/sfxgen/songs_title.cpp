// The title song: the tune players hear first and come back to between levels. C major, bright
// and bouncy, a chip-style lead over a plucked bass.
#include "instruments.h"
#include "songs.h"

// The result is plain data; nothing sounds until render_song() plays the sections in arrangement
// order. Five passes of eight bars make 40 bars, and at 240 / 118 = 2.03 seconds a bar the piece
// lasts about 81 seconds before it restarts, since loop keeps its default of true.
Song title_song()
{
    Song s;
    s.bpm = 118.0;
    s.transpose = 0;
    s.lead = square_lead();
    s.harmony = square_lead();
    // Changes to an instrument come after its assignment, because a later assignment replaces the
    // whole instrument and loses them.
    s.harmony.gain = 0.1;
    s.harmony.pan = 0.4;
    s.counter = flute();
    s.counter.pan = -0.35;
    s.counter.gain = 0.22;
    s.bass = synth_bass();
    s.pad = soft_pad();
    s.arp = arp_pluck();
    s.arp.pan = 0.35;
    s.bass_pattern = "R.R.5.R.8.R.5.R.";
    s.arp_pattern = "1.5.3.5.8.5.3.5.";
    s.drums = {
        {Drum::kick, "x.....x.x......."},
        {Drum::snare, "....x.......x..."},
        {Drum::hat, "x.o.x.o.x.o.x.o."},
        {Drum::open_hat, "..............x."},
    };
    s.light_drums = {
        {Drum::kick, "x.......x......."},
        {Drum::rim, "....x.......x..."},
        {Drum::shaker, "o.o.o.o.o.o.o.o."},
    };
    s.fill = {
        {Drum::kick, "x.....x.x......."},
        {Drum::snare, "....x.....o.xoxx"},
        {Drum::tom_high, "........x.x....."},
    };

    s.sections['A'] = {
        "C G Am F C G F,G C",
        "E5:2 G5 C6:4 B5:2 G5 E5:4 | D5:2 G5 B5:4 A5:2 G5 D5:4 | C5:2 E5 A5:4 G5:2 E5 C5 E5 |"
        " F5:6 E5:2 D5:4 C5 | E5:2 G5 C6:4 D6:2 C6 G5:4 | B5:2 A5 G5:4 D5:2 E5 F5:4 |"
        " A5:4 F5 G5:2 A5 B5:4 | C6:8 r |",
        "G4:16 | B4 | C5 | A4 | G4 | D5:8 B4 | C5 D5 | E5:16 |",
    };
    s.sections['B'] = {
        "Am Em F C Dm G Em,Am Dm,G",
        "A5:3 G5:1 A5:4 E5 C5 | B4:2 E5 G5:4 B5 G5 | A5:3 G5:1 F5:4 C5 A4 | G4:2 C5 E5:4 G5:8 |"
        " F5:2 E5 D5 F5 A5:4 D6 | C6:2 B5 A5 B5 G5:8 | G5:4 E5 A5 C6 | D6:4 C6:2 A5 B5:4 G5 |",
        "",
    };
    // The closing G7, with its seventh F in both tune and counter, pulls back to the C that opens
    // the next A.
    s.sections['C'] = {
        "F G Em Am Dm G C G7",
        "C6:6 A5:2 F5:8 | D6:6 B5:2 G5:8 | E6:4 D6:2 B5 G5:4 E5 | A5:12 r:4 |"
        " F5:4 A5 D6 C6 | B5 G5 D5 B4 | C5:2 E5 G5 C6 E6:8 | D6:4 B5 G5:2 F5 D5:4 |",
        "A4:16 | B4 | G4 | E4 | A4 | D4 | E4 | F4 |",
    };
    // Only A and C have a counter line, so c appears only in their passes. The fills that end
    // passes two and four lead into passes that carry a crash.
    s.arrangement = {
        {'A', "mblp"}, {'B', "mbpdf"}, {'A', "mhcbpdax"}, {'C', "mcbpdaf"}, {'A', "mhbpdax"},
    };
    s.echo_steps = 3.0;
    s.echo.feedback = 0.3;
    s.echo.level = 0.5;
    s.reverb.room = 0.6;
    s.reverb.level = 0.6;
    return s;
}
