// The short pieces of the level-result screen: a sigh for a lost level, a fanfare for a won one
// and a slow farewell at game over. They play once and ring out.
#include "instruments.h"
#include "songs.h"

Song failed_song()
{
    // A drooping horn falling through A minor, a soft bass and a brushed beat: "oh well".
    Song s;
    s.bpm = 100.0;
    s.loop = false;
    s.max_seconds = 5.8;
    s.lead = sad_horn();
    s.harmony = clarinet();
    s.harmony.gain = 0.14;
    s.harmony.pan = 0.35;
    s.bass = plucked_bass();
    s.pad = soft_pad();
    s.bass_pattern = "R.......R.......";
    s.kit.kick_gain = 0.6;
    s.kit.snare_gain = 0.3;
    s.drums = {
        {Drum::kick, "x.......x......."},
        {Drum::shaker, "..o...o...o...o."},
        {Drum::rim, "....o.......o..."},
    };
    s.sections['A'] = {
        "Am,E Am",
        "E5:3 D5:1 C5:4 B4 G#4 | A4:12 r:4 |",
        "",
    };
    s.arrangement = {{'A', "mhbpd"}};
    s.reverb.room = 0.6;
    s.reverb.level = 0.6;
    return s;
}

Song applause_song()
{
    // A quick brass fanfare with a snare roll into the last chord.
    Song s;
    s.bpm = 140.0;
    s.loop = false;
    s.max_seconds = 5.8;
    s.lead = brass();
    s.lead.gain = 0.28;
    s.harmony = square_lead();
    s.harmony.gain = 0.12;
    s.harmony.pan = 0.4;
    s.bass = synth_bass();
    s.pad = soft_pad();
    s.pad.gain = 0.08;
    s.bass_pattern = "R.R.R.R.R.R.5.8.";
    s.drums = {
        {Drum::kick, "x...x...x...x..."},
        {Drum::snare, "....x...x.x.xxxx"},
        {Drum::hat, "x.x.x.x.x.x.x.x."},
    };
    s.light_drums = {
        {Drum::kick, "x..............."},
    };
    s.sections['A'] = {
        "C F,G",
        "C5:2 E5 G5 C6:4 E6:2 D6 C6 | A5:4 C6 B5:2 C6 D6:4 |",
        "",
    };
    s.sections['B'] = {
        "C",
        "E6:12 r:4 |",
        "",
    };
    s.arrangement = {{'A', "mhbpd"}, {'B', "mhbplx"}};
    s.reverb.room = 0.6;
    s.reverb.level = 0.5;
    return s;
}

Song gameover_song()
{
    // Slow and gentle: a horn with a music box under it, closing on a long A minor chord.
    Song s;
    s.bpm = 120.0;
    s.loop = false;
    s.max_seconds = 9.6;
    s.lead = sad_horn();
    s.harmony = music_box();
    s.harmony.gain = 0.2;
    s.harmony.pan = 0.35;
    s.bass = plucked_bass();
    s.pad = soft_pad();
    s.pad.gain = 0.07;
    s.bass_pattern = "R.......R.......";
    s.kit.kick_gain = 0.6;
    s.kit.snare_gain = 0.3;
    s.kit.reverb = 0.3;
    s.drums = {
        {Drum::kick, "x.......x......."},
        {Drum::snare, "........o......."},
        {Drum::hat, "..g...g...g...g."},
    };
    s.sections['A'] = {
        "Am Dm E Am",
        "C6:6 B5:2 A5:4 E5 | F5:6 E5:2 D5:4 A4 | B4:4 C5 D5 G#4 | A4:16 |",
        "",
    };
    s.arrangement = {{'A', "mhbpd"}};
    s.reverb.room = 0.8;
    s.reverb.level = 0.7;
    return s;
}
