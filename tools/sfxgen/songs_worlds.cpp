// The music of the ten worlds. Each world has its own key, tempo and band, so a player hears
// where they are, and each song fits the world's picture: the meadow under a blue sky, the
// castle at sunset, the seaside, the night sky, the forest, the desert, the ice caves, the
// volcano, candy land and the space station.
//
// Every level starts its world's song from the top, and a level may last a minute and a half,
// so each song runs past 95 seconds before it comes round again: a third section, a short
// opening or more passes with other layers, never the same minute twice.
#include "instruments.h"
#include "songs.h"

namespace {

// G major, an easy stroll: flute over marimba and a plucked bass.
Song meadow()
{
    Song s;
    s.bpm = 108.0;
    // The sections are written in C major, and five semitones down puts the C chord on G. Tune,
    // counter and chords share this one shift, so new lines must be written in C as well.
    s.transpose = -5;
    s.lead = flute();
    s.counter = marimba();
    // Counter and arpeggio both start from marimba(), so opposite pans, 0.35 here and -0.3 below,
    // keep them apart in the passes that play both.
    s.counter.pan = 0.35;
    s.counter.gain = 0.3;
    s.bass = plucked_bass();
    s.pad = glass_pad();
    s.arp = marimba();
    s.arp.gain = 0.22;
    s.arp.pan = -0.3;
    s.bass_pattern = "R.......5...R.8.";
    s.arp_pattern = "1...5...3...5...";
    // One kit serves drums, light_drums and fill, so these settings shape all three.
    s.kit.kick_pitch = 58.0;
    s.kit.kick_gain = 0.7;
    s.kit.snare_gain = 0.35;
    // The extra o at the end of the shaker line fills step 16 and leads into the next bar.
    s.drums = {
        {Drum::kick, "x.......x......."},
        {Drum::rim, "....x.......x..."},
        {Drum::shaker, "o.o.o.o.o.o.o.oo"},
    };
    s.light_drums = {
        {Drum::shaker, "o...o...o...o..."},
        {Drum::kick, "x..............."},
    };
    s.fill = {
        {Drum::kick, "x.......x......."},
        {Drum::rim, "....x.......x.x."},
        {Drum::tom_high, "........x.o.o..."},
    };
    // A length carries over bar lines, but each bar must still add up to 16: the first is 4 + 2 +
    // 2 + 4 + 4. The two literals of the tune join into one string, and the space that opens the
    // second keeps its first note apart from the bar line before it. In the last bar the counter
    // holds C6 while the tune rests for four steps.
    s.sections['A'] = {
        "C F C G Am F G C",
        "G5:4 E5:2 F5 G5:4 C6 | A5:6 G5:2 F5:4 C5 | E5:2 F5 G5 E5 C5:4 E5 | D5:12 r:4 |"
        " E5:4 A5:2 G5 A5:4 C6 | C6:2 A5 F5:4 G5:2 A5 F5:4 | D5:4 G5 B5:2 A5 G5:4 | C5:12 r:4 |",
        "C5:4 E5 G5 E5 | C5 F5 A5 F5 | C5 E5 G5 E5 | B4 D5 G5 D5 |"
        " A4 C5 E5 C5 | A4 C5 F5 C5 | B4 D5 G5 B5 | C6:16 |",
    };
    s.sections['B'] = {
        "F G Em Am F C Dm G",
        "A5:2 C6 A5 F5 C5:8 | B5:2 D6 B5 G5 D5:8 | E5:4 G5 B5 E6 | C6:4 B5:2 A5 E5:8 |"
        " F5:2 G5 A5 C6 A5:4 F5 | G5:2 E5 G5 C6 E6:8 | D6:4 C6:2 A5 F5:4 A5 | G5:8 B5:4 D6 |",
        "",
    };
    // One length is enough for the whole counter, as 16 holds until it is given again. Each note
    // belongs to the chord of its bar, and the last four climb D, E, F, G under the tune.
    s.sections['C'] = {
        "Am Em F C Dm Am F G",
        "E5:4 A5 C6 B5:2 A5 | G5:8 E5:4 B4 | A5:4 F5:2 G5 A5:4 C6 | G5:12 r:4 |"
        " F5:4 A5 D6 C6:2 A5 | C6:8 E5:4 A5 | A5:4 G5:2 F5 E5:4 F5 | D5:8 G5:4 B4 |",
        "A4:16 | B4 | C5 | E4 | D4 | E4 | F4 | G4 |",
    };
    // Six passes of eight bars are 48 bars; at 240 / 108 = 2.22 seconds each that is about 107
    // seconds. The C pass drops the bass and keeps only the light drums, which makes room for the
    // fuller pass after it.
    s.arrangement = {{'A', "mbpl"}, {'B', "mbpda"}, {'A', "mcbpdf"},
                     {'C', "mcpal"}, {'B', "mhbpda"}, {'A', "mcbpdaf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.4;
    s.reverb.room = 0.6;
    s.reverb.level = 0.6;
    // Two dB under the default of -19, so the drums sit 3 dB below the lead at -18 instead of 1
    // dB. The finished song is brought to its loudness later, so this changes the mix and not the
    // level of the file.
    s.balance.drums = -21.0;
    return s;
}

// D major with a lilt: a reedy clarinet, a flute answering, an upright bass and hand drums.
Song forest()
{
    Song s;
    s.bpm = 96.0;
    s.transpose = 2;
    // A little over half way from straight (0) to the lazy shuffle at 0.33.
    s.swing = 0.18;
    s.lead = clarinet();
    s.lead.pan = -0.1;
    // Harmony and counter are both flutes on the right, but they never meet: h is used in passes
    // through A and C, c only in passes through B. A pass with both would need them panned apart.
    s.harmony = flute();
    s.harmony.gain = 0.2;
    s.harmony.pan = 0.4;
    s.counter = flute();
    s.counter.pan = 0.35;
    s.counter.gain = 0.22;
    s.bass = plucked_bass();
    s.pad = soft_pad();
    s.bass_pattern = "R.....5.R...8.5.";
    s.kit.tom_pitch = 130.0;
    s.kit.kick_gain = 0.7;
    s.drums = {
        {Drum::kick, "x.......x.....x."},
        {Drum::tom_low, "......x.......o."},
        {Drum::tom_high, "..o.......o....."},
        {Drum::shaker, "x.o.x.o.x.o.x.o."},
    };
    s.light_drums = {
        {Drum::tom_low, "x.......x......."},
        {Drum::shaker, "o...o...o...o..."},
    };
    s.fill = {
        {Drum::kick, "x.......x......."},
        {Drum::tom_high, "..o.....x.x.o..."},
        {Drum::tom_low, "......x.....x.x."},
    };
    // "Dm,G" gives each chord eight steps of bar seven, and the tune turns with it: D5, E5, F5 and
    // A5 at two steps each over Dm, then G5 and B4 at four each over G.
    s.sections['A'] = {
        "C Em Am G F C Dm,G C",
        "C5:3 D5:1 E5:4 G5 E5 | B4:3 C5:1 D5:4 E5:8 | A4:2 C5 E5 A5 G5:4 E5 | D5:8 B4:4 G4 |"
        " A4:3 C5:1 F5:4 A5 G5:2 F5 | E5:4 G5 C5:8 | D5:2 E5 F5 A5 G5:4 B4 | C5:12 r:4 |",
        "",
    };
    // Two bars of G7 close the section, with the counter ending on the seventh, F4. B is also the
    // last pass, so this pulls the loop back to the C chord that opens A.
    s.sections['B'] = {
        "Am F C G Am Dm G7 G7",
        "E5:4 A5:6 G5:2 E5:4 | F5:4 A5 C6:8 | G5:4 E5:6 D5:2 C5:4 | D5:4 G5:12 |"
        " A5:2 B5 C6:4 B5:2 A5 E5:4 | F5:2 E5 D5 F5 A5:8 | G5:4 F5 D5 B4 | D5:8 G4 |",
        "C5:16 | C5 | E4 | D4 | C5 | A4 | B4 | F4 |",
    };
    s.sections['C'] = {
        "F Am G C F Am Dm G",
        "A4:3 C5:1 F5:4 A5 G5:2 F5 | E5:8 C5:4 A4 | B4:3 D5:1 G5:4 B5 A5:2 G5 | E5:12 r:4 |"
        " F5:2 G5 A5:4 C6 A5 | G5:2 E5 C5:4 E5:8 | F5:4 E5:2 D5 A4:4 D5 | B4:8 D5:4 G4 |",
        "C5:16 | C5 | D5 | E4 | C5 | C5 | A4 | B4 |",
    };
    // Five passes of eight bars at 2.5 seconds a bar last 100 seconds. None of them names a, so no
    // arpeggio instrument is chosen above; adding that layer means choosing one first.
    s.arrangement = {{'A', "mblp"}, {'B', "mbcpd"}, {'C', "mhblp"}, {'A', "mhbpd"}, {'B', "mbcpdf"}};
    // Six steps are a beat and a half, 0.94 seconds at this tempo (60 / 96 / 4 = 0.156 a step), so
    // the first echo of a note on the beat falls between two beats.
    s.echo_steps = 6.0;
    s.echo.level = 0.3;
    s.reverb.room = 0.75;
    s.reverb.level = 0.7;
    s.balance.drums = -21.0;
    return s;
}

// E minor, the old scale with its raised seventh: a plucked lead like an oud, a reed in
// thirds and a darbuka beat.
Song desert()
{
    Song s;
    s.bpm = 100.0;
    s.transpose = -5;
    s.lead = pluck();
    s.lead.pitch_drop = 0.3;
    s.lead.pitch_time = 0.02;
    s.lead.gain = 0.36;
    s.harmony = clarinet();
    s.harmony.gain = 0.16;
    s.harmony.pan = 0.4;
    s.bass = round_bass();
    s.pad = soft_pad();
    s.pad.gain = 0.045;
    s.arp = pluck();
    s.arp.gain = 0.14;
    s.arp.pan = -0.4;
    s.bass_pattern = "R.......R...5...";
    // Climbs three chord tones, falls back, climbs again and ends with the lowest tone an octave
    // up.
    s.arp_pattern = "1.2.3.2.1.2.3.5.";
    s.kit.tom_pitch = 95.0;
    s.kit.kick_pitch = 48.0;
    s.drums = {
        {Drum::kick, "x.......x......."},
        {Drum::tom_low, "x.......x......."},
        {Drum::rim, "..x...x.....x..."},
        {Drum::shaker, "o.o.o.o.o.o.o.o."},
        {Drum::clap, "............x..."},
    };
    // Tom and rim repeat their lines from the full beat exactly, so a change between l and d adds
    // or removes only kick, shaker and clap. Change them in both places to keep that join smooth.
    s.light_drums = {
        {Drum::tom_low, "x.......x......."},
        {Drum::rim, "..x...x.....x..."},
    };
    s.fill = {
        {Drum::tom_low, "x.......x...x.x."},
        {Drum::tom_high, "..x.x.x...x.x.xx"},
    };
    // The raised seventh is G#, which is also the third of the E chord. Bars over E use it and the
    // bar over G keeps G natural, so tune and chord agree. Five semitones down, G# sounds as D#,
    // one semitone below the home note E.
    s.sections['A'] = {
        "Am Am Dm E Am G F E",
        "A4:2 B4 C5 B4 A4:4 E5 | F5:2 E5 D5 C5 B4:4 A4 | D5:2 E5 F5 E5 D5:4 A4 | G#4:2 A4 B4 C5 B4:8 |"
        " E5:3 F5:1 E5:4 C5 A4 | D5:3 E5:1 D5:4 B4 G4 | C5:2 D5 C5 B4 A4:4 C5 | B4:4 G#4 E4:8 |",
        "",
    };
    // Two closing bars of E lean on the Am that comes next, whether that is the start of C or,
    // after the last pass, of A again.
    s.sections['B'] = {
        "Dm Am E Am F G E E",
        "A5:4 F5:2 E5 D5:8 | E5:2 F5 E5 D5 C5:8 | B4:2 C5 D5 C5 B4:4 G#4 | A4:12 r:4 |"
        " C6:4 A5 F5 C5 | B5 G5 D5 B4 | G#5:2 A5 B5 A5 G#5:4 E5 | E5:8 r |",
        "",
    };
    s.sections['C'] = {
        "Am G F E Am Dm E Am",
        "E5:2 D5 C5 B4 C5:4 A4 | B4:2 C5 D5 E5 D5:8 | C5:2 D5 E5 F5 E5:4 C5 | B4:2 C5 B4 A4 G#4:8 |"
        " A5:4 G#5:2 A5 B5:4 A5 | F5:2 E5 D5 E5 F5:4 D5 | E5:2 F5 E5 D5 C5 B4 G#4:4 | A4:12 r:4 |",
        "",
    };
    // Forty bars at 2.4 seconds each come to 96 seconds, only just past the 95 that each song has
    // to exceed. At 102 bpm it would already be down to 94, so a faster tempo needs another pass.
    s.arrangement = {{'A', "mbl"}, {'B', "mbpda"}, {'C', "mbpl"}, {'A', "mhbpd"}, {'B', "mhbpdaf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.35;
    s.reverb.room = 0.5;
    s.reverb.level = 0.5;
    return s;
}

// Ice caves. B minor, slow and glassy: a music box over cold pads, with echoes running off the
// walls.
Song ice_caves()
{
    Song s;
    s.bpm = 84.0;
    s.transpose = 2;
    s.lead = music_box();
    s.lead.gain = 0.38;
    s.counter = electric_piano();
    s.counter.gain = 0.2;
    s.counter.pan = -0.3;
    s.bass = round_bass();
    s.bass.env.release = 0.3;
    s.pad = glass_pad();
    s.arp = arp_pluck();
    s.arp.echo = 0.5;
    s.arp.pan = 0.3;
    // The dashes hold each note for eight steps, so root and fifth fill half a bar each without a
    // gap. Dots in their place would cut both notes to a single step.
    s.bass_pattern = "R-------5-------";
    s.arp_pattern = "1.5.8.5.3.5.8.5.";
    s.kit.kick_gain = 0.6;
    s.kit.hat_brightness = 9500.0;
    s.kit.reverb = 0.2;
    s.drums = {
        {Drum::kick, "x.........x....."},
        {Drum::snare, "........o......."},
        {Drum::hat, "..o...o...o...og"},
    };
    s.light_drums = {
        {Drum::hat, "..o...o...o...o."},
    };
    s.fill = {
        {Drum::kick, "x.........x....."},
        {Drum::snare, "........o...o.oo"},
    };
    // Each counter note is a tone of its bar's chord, so it can stand for 16 steps without
    // clashing: C5 over Am, A4 over Fmaj7, and so on down to B3 over E.
    s.sections['A'] = {
        "Am Fmaj7 C G Dm Am Fmaj7 E",
        "E5:4 A5 B5 C6 | E6:8 C6:4 A5 | G5:4 E5 G5 C6 | B5:8 D6:4 B5 |"
        " A5:4 F5 D5 F5 | E5:8 C5:4 E5 | A5:4 G5 F5 E5 | G#5:8 B5 |",
        "C5:16 | A4 | E4 | D4 | F4 | C4 | C4 | B3 |",
    };
    s.sections['B'] = {
        "Fmaj7 G Em Am Dm G C E",
        "C6:2 A5 E5 A5 C6:8 | D6:2 B5 G5 B5 D6:8 | E6:4 D6 B5 G5 | A5:12 r:4 |"
        " F5:2 A5 D6 A5 F6:8 | D6:4 B5 G5 D6 | E6:4 C6 G5 E5 | B5:8 G#5 |",
        "",
    };
    s.sections['C'] = {
        "Dm Am Em Am F C Dm E",
        "F5:4 A5 D6:8 | C6:4 B5 A5:8 | G5:4 B5 E6 D6 | C6:12 r:4 |"
        " A5:4 C6 F6 E6 | E6 D6 C6 G5 | F5 A5 D6 C6 | B5:8 G#5 |",
        "D4:16 | C4 | B3 | C4 | A3 | G3 | A3 | B3 |",
    };
    // An opening of pads and the arpeggio alone, like a cave's echo before the tune.
    s.sections['I'] = {"Am Fmaj7 Dm E", "", ""};
    s.arrangement = {{'I', "pa"}, {'A', "mpab"}, {'B', "mbpal"}, {'C', "mcpab"}, {'A', "mcbpdaf"}};
    // Six steps last 1.07 seconds at this slow tempo, a beat and a half behind the note.
    s.echo_steps = 6.0;
    s.echo.feedback = 0.45;
    s.echo.level = 0.5;
    s.reverb.room = 0.9;
    s.reverb.damping = 0.2;
    s.reverb.level = 0.9;
    // The drums go 5 dB below their default and the pad 3 dB above its own, which leaves 1 dB
    // between them instead of 9. The pad carries this song, so a change to either should keep them
    // close.
    s.balance.drums = -24.0;
    s.balance.pad = -25.0;
    return s;
}

// F major, sunny calypso: steel drums, marimba and a bouncing bass.
Song seaside()
{
    Song s;
    s.bpm = 124.0;
    s.transpose = 5;
    s.lead = steel_drum();
    // The harmony below takes the same octave, because h is the tune a third below; without the
    // matching shift it would sound above the lead. Together with the transpose of 5, a written C6
    // comes out seven semitones lower, as F5.
    s.lead.octave = -1;
    s.harmony = steel_drum();
    s.harmony.octave = -1;
    s.harmony.gain = 0.22;
    s.harmony.pan = 0.4;
    s.bass = round_bass();
    s.pad = organ();
    s.pad.gain = 0.05;
    s.arp = marimba();
    s.arp.gain = 0.25;
    s.arp.pan = -0.35;
    s.arp.octave = -1;
    // The kicks of the full beat, on steps 1, 7, 9 and 15, all land on a bass note. Keep the two
    // in step when changing either.
    s.bass_pattern = "R..5..R.R..5..8.";
    s.arp_pattern = "1.3.5.3.8.5.3.5.";
    s.kit.kick_pitch = 55.0;
    s.drums = {
        {Drum::kick, "x.....x.x.....x."},
        {Drum::rim, "...x..x....x..x."},
        {Drum::shaker, "xoooxoooxoooxooo"},
        {Drum::clap, "....x.......x..."},
    };
    s.light_drums = {
        {Drum::kick, "x.......x......."},
        {Drum::shaker, "xoooxoooxoooxooo"},
    };
    // The high tom takes steps 9, 11 and 13 and the low tom answers on 15 and 16, so the roll
    // falls towards the next bar.
    s.fill = {
        {Drum::kick, "x.....x.x......."},
        {Drum::tom_high, "........x.x.x..."},
        {Drum::tom_low, "..............xx"},
    };
    s.sections['A'] = {
        "C F G C C F G C",
        "G5:2 G5 E5:3 C5:1 D5:2 E5 G5:4 | A5:2 A5 F5:3 C5:1 D5:2 F5 A5:4 | B5:2 A5 G5 F5 D5 B4 D5:4 | C5:4 E5:2 G5 C6:8 |"
        " E6:2 D6 C6 G5 E5 G5 C6:4 | C6:2 A5 F5 A5 C6:4 A5 | G5:2 F5 E5 D5 B4:4 D5 | C5:8 r |",
        "",
    };
    s.sections['B'] = {
        "Am Dm G C F Dm G G7",
        "E5:3 E5:1 A5:4 C6:2 B5 A5:4 | F5:3 F5:1 A5:4 D6:2 C6 A5:4 | B5:2 D6 B5 G5 D5:8 | E5:2 G5 C6 G5 E5:8 |"
        " A5:2 C6 A5 F5 C5:4 F5 | D5:2 F5 A5 D6 C6:4 A5 | B5:4 G5 D6 B5 | F5 D5 B4 G4 |",
        "",
    };
    s.sections['C'] = {
        "F C G Am F C Dm,G C",
        "C6:8 A5:4 F5 | G5:8 E5:4 C5 | D5:4 G5 B5 D6 | C6:8 A5 |"
        " A5:2 G5 F5 G5 A5:4 C6 | G5:2 F5 E5 F5 G5:4 E5 | F5:4 D5 G5 B5 | C6:8 r |",
        "",
    };
    s.sections['D'] = {
        "Dm G C Am Dm G C C",
        "F5:3 F5:1 A5:2 D6 C6 A5 F5:4 | D5:3 D5:1 G5:2 B5 A5 G5 D5:4 | E5:2 G5 C6:4 E6:2 D6 C6:4 | A5:8 E5:4 C5 |"
        " D6:3 C6:1 A5:2 F5 A5 D6 F6:4 | D6:2 B5 G5:4 B5:2 D6 G6:4 | E6:2 D6 C6 G5 E5 G5 C6:4 | C6:8 r |",
        "",
    };
    // Four bars of bass and drums to open, the way a steel band counts itself in.
    s.sections['I'] = {"C F G C", "", ""};
    // The opening is needed for length as well: 48 bars at 1.94 seconds would last 93 seconds, and
    // its four bars bring the song to about 101.
    s.arrangement = {{'I', "bd"},     {'A', "mbpl"},   {'B', "mbpd"},  {'A', "mhbpdx"},
                     {'C', "mbpadf"}, {'D', "mhbpad"}, {'A', "mhbpdf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.3;
    s.reverb.room = 0.5;
    s.reverb.level = 0.5;
    return s;
}

// The space station. C minor, busy and mechanical: a thin square lead, sixteenth arpeggios,
// ticking rims.
Song clockwork()
{
    Song s;
    s.bpm = 128.0;
    s.transpose = 3;
    s.lead = square_lead();
    // Set on the lead alone. The harmony below is assigned from square_lead() afresh and keeps the
    // width it comes with.
    s.lead.pulse_width = 0.125;
    s.harmony = square_lead();
    s.harmony.gain = 0.1;
    s.harmony.pan = -0.4;
    s.bass = synth_bass();
    s.pad = soft_pad();
    s.pad.gain = 0.05;
    s.arp = arp_pluck();
    s.arp.pan = 0.3;
    s.bass_pattern = "R.R.R.R.8.R.R.5.";
    // There are no rests, so a note starts on every step, 0.117 seconds apart at this tempo. The
    // figure 1 5 3 8 leaps between two octaves and starts again on each beat.
    s.arp_pattern = "1538153815381538";
    s.kit.kick_pitch = 50.0;
    s.kit.snare_tone = 210.0;
    s.kit.hat_brightness = 9000.0;
    s.drums = {
        {Drum::kick, "x...x...x...x..."},
        {Drum::clap, "....x.......x..."},
        {Drum::hat, "xoxoxoxoxoxoxoxo"},
        {Drum::rim, "..x...x...x...x."},
    };
    s.light_drums = {
        {Drum::rim, "x...x...x...x..."},
        {Drum::hat, "..x...x...x...x."},
    };
    // The hats stop at the half bar, where the snare takes over and thickens to a hit on each of
    // the last four steps.
    s.fill = {
        {Drum::kick, "x...x...x...x..."},
        {Drum::snare, "....x...x.x.xxxx"},
        {Drum::hat, "xoxoxoxo........"},
    };
    // Rests take the carried length too: bar one is eight items of two steps. Bar two gives no
    // length and goes on with that 2, so a change to the last length of one bar can upset the
    // count of the next.
    s.sections['A'] = {
        "Am Am F G Am Am Dm E",
        "A4:2 r C5 r E5 D5 C5 B4 | A4 r C5 r E5 G5 E5 C5 | F5 E5 F5 A5 G5:4 F5 | D5:2 E5 F5 G5 B4:8 |"
        " A5:2 r A5 G5 E5:4 C5 | E5:2 r E5 D5 C5:4 A4 | D5:2 F5 A5 F5 D5:4 F5 | E5 G#4 B4 E5 |",
        "",
    };
    s.sections['B'] = {
        "F G Em Am F G E E",
        "C6:4 A5:2 C6 F6:4 C6 | B5 G5:2 B5 D6:4 B5 | G5:2 E5 B4 E5 G5 B5 G5 E5 | A5:8 E5 |"
        " A5:2 C6 A5 F5 C5 F5 A5 C6 | B5 D6 B5 G5 D5 G5 B5 D6 | E6:4 D6 B5 G#5 | E5:16 |",
        "",
    };
    s.sections['C'] = {
        "Am Am F F Dm Dm E E",
        "A5:8 G5 | E5:16 | F5:8 E5 | C5:16 | D5:8 F5 | A5:16 | G#5:8 B5 | E5:16 |",
        "",
    };
    s.sections['D'] = {
        "Dm Dm Am Am F G E E",
        "D5:2 F5 A5 F5 D6 A5 F5 A5 | D5 F5 A5 D6 F6:4 D6 | C5:2 E5 A5 E5 C6 A5 E5 A5 | C6:4 B5:2 A5 E5:8 |"
        " F5:2 A5 C6 A5 F6:4 C6 | G5:2 B5 D6 B5 G6:4 D6 | E5:2 G#5 B5 E6 D6 B5 G#5 B5 | E6:8 r |",
        "",
    };
    // The C pass has f but neither d nor l, so the kit is silent until the fill in its eighth bar.
    // The last pass doubles the tune an octave up with u. Seven passes make 56 bars, at 1.875
    // seconds each 105 seconds.
    s.arrangement = {{'A', "mbal"}, {'B', "mbpda"}, {'A', "mhbdaf"}, {'C', "mpbaf"},
                     {'D', "mbal"}, {'B', "mhbpda"}, {'A', "mubdaf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.3;
    s.reverb.room = 0.4;
    s.reverb.level = 0.4;
    return s;
}

// B flat major, sweet and bouncy: bright plucks, a music box in thirds, a four-on-the-floor skip.
Song candy()
{
    Song s;
    s.bpm = 136.0;
    s.transpose = -2;
    s.swing = 0.12;
    s.lead = pluck();
    s.lead.gain = 0.34;
    s.harmony = music_box();
    s.harmony.gain = 0.24;
    s.harmony.pan = 0.35;
    s.bass = round_bass();
    s.pad = soft_pad();
    s.pad.gain = 0.045;
    s.arp = music_box();
    s.arp.gain = 0.16;
    s.arp.pan = -0.35;
    // The even kicks of the full beat fall on steps 1, 5, 9 and 13. The bass meets them only on 1
    // and 9 and puts its other notes, on 4, 7, 12 and 15, between them, which gives the song its
    // skip.
    s.bass_pattern = "R..R..5.8..8..5.";
    // Digits from 5 up are chord tones an octave higher, so over a C chord the line starts C, E,
    // G, E in the upper octave.
    s.arp_pattern = "5.6.7.6.5.6.7.8.";
    s.kit.kick_pitch = 60.0;
    s.kit.snare_gain = 0.4;
    s.drums = {
        {Drum::kick, "x...x...x...x..."},
        {Drum::clap, "....x.......x..."},
        {Drum::hat, "..x...x...x...x."},
        {Drum::shaker, "o.o.o.o.o.o.o.o."},
    };
    s.light_drums = {
        {Drum::kick, "x.......x......."},
        {Drum::hat, "..x...x...x...x."},
    };
    s.fill = {
        {Drum::kick, "x...x...x...x..."},
        {Drum::clap, "....x.....x.xxxx"},
    };
    s.sections['A'] = {
        "C Am Dm G C Am F G",
        "C5:2 E5 G5 E5 C6:4 G5 | A5:2 G5 E5 C5 A4:4 C5 | D5:2 F5 A5 F5 D6:4 A5 | B5:2 A5 G5 F5 D5:8 |"
        " E5:2 G5 C6 G5 E6:4 C6 | C6:2 B5 A5 E5 C5:4 E5 | F5:2 A5 C6 A5 F5:4 A5 | G5:4 D6 B5 G5 |",
        "",
    };
    s.sections['B'] = {
        "F G Em Am Dm G C C",
        "A5:3 A5:1 C6:4 A5 F5 | B5:3 B5:1 D6:4 B5 G5 | G5:2 B5 E6 B5 G5:4 E5 | A5:2 C6 E6 C6 A5:8 |"
        " F5:2 A5 D6 A5 F5 A5 D6 F6 | D6 B5 G5 B5 D6:8 | C6:4 E6 G6 E6 | C6:8 r |",
        "",
    };
    s.sections['C'] = {
        "Am F C G Am F Dm G",
        "E5:2 A5 C6 A5 E6:4 C6 | F5:2 A5 C6 A5 F5:4 C5 | G5:2 E5 C5 E5 G5 C6 E6:4 | D6 B5 G5:8 |"
        " A5:2 C6 E6 C6 A5 E5 A5:4 | C6:2 A5 F5 A5 C6:4 F6 | F6:2 E6 D6 A5 F5 A5 D6:4 | B5 D6 G5:8 |",
        "",
    };
    // Seven passes are 56 bars, at 1.76 seconds each about 99 seconds. The last one replaces the
    // third below with u, the tune an octave up, and its closing G leads back to the C of the
    // first bar.
    s.arrangement = {{'A', "mbl"},     {'B', "mbpd"},    {'A', "mhbpdx"},  {'C', "mbpal"},
                     {'B', "mhbpdaf"}, {'C', "mhbpdx"}, {'A', "mubpdaf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.3;
    s.reverb.room = 0.5;
    s.reverb.level = 0.5;
    return s;
}

// D minor, fast and fiery: brass over a driving bass, heavy drums and tom rolls.
Song volcano()
{
    Song s;
    s.bpm = 146.0;
    s.transpose = 5;
    s.lead = brass();
    s.harmony = brass();
    s.harmony.gain = 0.13;
    s.harmony.pan = -0.4;
    s.bass = synth_bass();
    s.pad = soft_pad();
    s.arp = arp_pluck();
    s.arp.pan = 0.35;
    // Every kick of the full beat, on steps 1, 4, 7, 9, 12 and 15, falls on a bass note, so the
    // two strike as one. Move them together.
    s.bass_pattern = "R.RR.RR.R.RR.R8.";
    s.arp_pattern = "1.5.8.5.1.5.8.5.";
    s.kit.kick_pitch = 46.0;
    s.kit.kick_decay = 0.26;
    s.kit.snare_tone = 170.0;
    s.kit.snare_gain = 0.5;
    s.kit.tom_pitch = 90.0;
    s.drums = {
        {Drum::kick, "x..x..x.x..x..x."},
        {Drum::snare, "....x.......x..."},
        {Drum::hat, "x.x.x.x.x.x.x.x."},
    };
    s.light_drums = {
        {Drum::kick, "x.......x......."},
        {Drum::tom_low, "......x.......x."},
        {Drum::hat, "x.x.x.x.x.x.x.x."},
    };
    // The drums take turns: kick and snare up to step 7, the high tom on 9, 11 and 13, then the
    // low tom on 14, 15 and 16.
    s.fill = {
        {Drum::kick, "x..x..x........."},
        {Drum::tom_high, "........x.x.x..."},
        {Drum::tom_low, ".............xxx"},
        {Drum::snare, "....x..........."},
    };
    s.sections['A'] = {
        "Am F G Am Am F G E",
        "A4:3 A4:1 C5:2 A4 E5:4 D5:2 C5 | F4:3 F4:1 A4:2 C5 F5:4 E5:2 C5 | G4:3 G4:1 B4:2 D5 G5:4 F5:2 D5 | E5:8 A5 |"
        " A5:2 G5 E5 A5 G5 E5 D5 E5 | C5 D5 F5 C5 D5 F5 A5 F5 | G5 F5 D5 G5 F5 D5 B4 D5 | E5:4 B4 G#4 E4 |",
        "",
    };
    s.sections['B'] = {
        "F G Am Am F G E E",
        "C6:6 A5:2 F5:8 | D6:6 B5:2 G5:8 | E6:4 C6 A5 E5 | A5:12 r:4 |"
        " F5:2 A5 C6 F6 C6:4 A5 | G5:2 B5 D6 G6 D6:4 B5 | G#5:4 B5 E6 B5 | E6:8 r |",
        "",
    };
    // The first length of 16 serves all eight bars. Each note belongs to its chord, so it can be
    // held while the arpeggio runs under it.
    s.sections['C'] = {
        "Am Am F F G G E E",
        "A5:16 | C6 | A5 | F5 | G5 | B5 | G#5 | E5 |",
        "",
    };
    // Bar one counts 2 + 1 + 1 + 2 + 2 + 4 + 4 = 16, and the short pair makes the gallop. Bar four
    // gives no length and takes the 4 left from bar three, so its four notes fill the bar exactly.
    s.sections['D'] = {
        "Am G F E Am G F E",
        "A5:2 A5:1 A5 G5:2 A5 C6:4 A5 | G5:2 G5:1 G5 F5:2 G5 B5:4 G5 | F5:2 F5:1 F5 E5:2 F5 A5:4 F5 | E5 G#5 B5 E6 |"
        " C6:2 B5 A5 E5 C6 B5 A5 E5 | B5 A5 G5 D5 B5 A5 G5 D5 | A5 G5 F5 C5 A5 G5 F5 C5 | G#5:4 B5 E6:8 |",
        "",
    };
    // This is the fastest of the songs and so needs the most passes: 64 bars at 1.64 seconds each
    // last about 105 seconds. The fourth pass names both d and l, which lays the low toms of the
    // light pattern over the full beat.
    s.arrangement = {{'A', "mbd"},  {'B', "mhbpdx"}, {'C', "mbpalf"},  {'D', "mbdl"},
                     {'A', "mhbpdx"}, {'B', "mubpd"}, {'D', "mhbpdaf"}, {'A', "mhbpdxf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.25;
    s.reverb.room = 0.6;
    s.reverb.level = 0.5;
    // Half a dB above the lead at -18, where the default puts the drums 1 dB below it. The bass
    // goes up 1 dB from its own default to keep up with them.
    s.balance.drums = -17.5;
    s.balance.bass = -19.0;
    return s;
}

// E flat major, floating: an electric piano under a soft flute, a music-box arpeggio, wide echoes.
Song night_sky()
{
    Song s;
    s.bpm = 88.0;
    s.transpose = 3;
    s.lead = flute();
    s.lead.echo = 0.45;
    s.harmony = music_box();
    s.harmony.gain = 0.2;
    s.harmony.pan = 0.4;
    s.bass = round_bass();
    s.bass.env.release = 0.4;
    s.pad = electric_piano();
    s.pad.gain = 0.12;
    s.arp = music_box();
    s.arp.gain = 0.16;
    s.arp.pan = -0.4;
    s.bass_pattern = "R-------R---5---";
    s.arp_pattern = "1.5.8.5.3.5.8.5.";
    s.kit.kick_gain = 0.6;
    s.kit.snare_gain = 0.3;
    s.kit.reverb = 0.25;
    // No pass of this song names d, so only the light beat is written and drums stays empty. A
    // pass with d would need patterns of its own.
    s.light_drums = {
        {Drum::kick, "x.........x....."},
        {Drum::snare, "....o.......o..."},
        {Drum::hat, "..o...o...o...o."},
    };
    s.fill = {
        {Drum::kick, "x.........x....."},
        {Drum::snare, "....o.......o.oo"},
    };
    // The seventh chords have four tones, which is what lets the tune rest on B5 for half of bar
    // one: B is the seventh of Cmaj7.
    s.sections['A'] = {
        "Cmaj7 Am7 Fmaj7 G Cmaj7 Am7 Dm7 G",
        "E5:4 G5 B5:8 | C6:4 B5:2 A5 E5:8 | A5:4 C6 E6:8 | D6:4 B5:2 A5 G5:8 |"
        " E5:2 G5 B5 C6 D6:8 | C6:4 A5 E5:8 | F5:4 A5 C6 D6 | B5:12 r:4 |",
        "",
    };
    s.sections['B'] = {
        "Fmaj7 Em7 Dm7 Cmaj7 Fmaj7 Em7 Dm7 G",
        "A5:8 C6:4 E6 | D6:8 B5:4 G5 | F5:8 A5:4 C6 | B5:12 r:4 |"
        " C6:2 A5 F5 A5 C6 E6 C6 A5 | B5 G5 E5 G5 B5 D6 B5 G5 | A5:4 F5 D5 C5 | D5:8 G5 |",
        "",
    };
    s.sections['C'] = {
        "Am7 Dm7 G Cmaj7 Fmaj7 Dm7 Em7 G",
        "C6:4 B5 A5 E5 | F5:8 A5:4 C6 | B5 A5 G5 D5 | E5:12 r:4 |"
        " A5:4 C6 E6 D6 | C6 A5 F5:8 | G5:4 B5 D6 B5 | D6:8 B5:4 G5 |",
        "",
    };
    // Four bars of piano and music box before the flute comes in.
    s.sections['I'] = {"Cmaj7 Am7 Fmaj7 G", "", ""};
    // The light beat enters in the third pass, drops out in the fourth and comes back with a fill
    // in the last. In all 36 bars at 2.73 seconds each last about 98 seconds, and the closing G
    // leads back to the Cmaj7 of the opening.
    s.arrangement = {{'I', "pa"}, {'A', "mpab"}, {'B', "mpabl"}, {'C', "mhpab"}, {'A', "mhpablf"}};
    s.echo_steps = 6.0;
    s.echo.feedback = 0.45;
    s.echo.level = 0.5;
    s.reverb.room = 0.9;
    s.reverb.damping = 0.3;
    s.reverb.level = 0.8;
    s.balance.drums = -24.0;
    s.balance.pad = -25.0;
    return s;
}

// The castle at sunset. G minor, a march: brass in two parts, an organ, snare rolls and a crash
// on each turn.
Song castle()
{
    Song s;
    s.bpm = 112.0;
    s.transpose = -2;
    s.lead = brass();
    s.lead.gain = 0.25;
    s.harmony = brass();
    s.harmony.gain = 0.14;
    s.harmony.pan = -0.35;
    s.bass = plucked_bass();
    s.pad = organ();
    s.pad.gain = 0.07;
    s.arp = arp_pluck();
    s.arp.pan = 0.35;
    // Step 13 takes the fifth above the root and step 15 the fifth below, so the line swings
    // around the root before the next bar.
    s.bass_pattern = "R...5...R...5.l.";
    s.arp_pattern = "1.3.5.3.1.3.5.3.";
    s.kit.snare_gain = 0.5;
    s.kit.snare_decay = 0.14;
    s.kit.tom_pitch = 100.0;
    s.drums = {
        {Drum::kick, "x.......x......."},
        {Drum::snare, "....x..o....x.oo"},
        {Drum::hat, "x.x.x.x.x.x.x.x."},
    };
    // The snare figure x..ox.o. is eight steps long and is written twice, because a pattern has to
    // be 16 or 32 steps.
    s.light_drums = {
        {Drum::snare, "x..ox.o.x..ox.o."},
        {Drum::kick, "x.......x......."},
    };
    s.fill = {
        {Drum::kick, "x.......x......."},
        {Drum::snare, "x.ooxoooxoooxxxx"},
        {Drum::tom_low, "..............x."},
    };
    s.sections['A'] = {
        "Am E Am G C G Am,E Am",
        "A4:3 A4:1 A4:4 C5:3 B4:1 A4:4 | B4:3 B4:1 B4:4 E5:3 D5:1 B4:4 | C5:3 D5:1 E5:4 A5 G5:2 E5 | D5:3 E5:1 D5:4 B4:8 |"
        " E5:3 E5:1 G5:4 C6 B5:2 A5 | B5:3 A5:1 G5:4 D5:8 | C5:4 E5 B4 G#4 | A4:12 r:4 |",
        "",
    };
    s.sections['B'] = {
        "F C Dm Am F C E E",
        "A5:4 F5 C6:8 | G5:4 E5 C5:8 | F5:3 E5:1 D5:4 A5:8 | E5:3 D5:1 C5:4 A4:8 |"
        " C6:3 C6:1 C6:4 A5 F5 | G5:3 G5:1 G5:4 E5 C5 | B4 E5 G#5 B5 | E6:8 D6:4 B5 |",
        "",
    };
    s.sections['C'] = {
        "Dm Am E Am Dm Am E E",
        "D5:3 E5:1 F5:4 A5 F5 | E5:3 D5:1 C5:4 A4:8 | B4:3 C5:1 D5:4 E5 G#5 | A5:12 r:4 |"
        " F5:3 F5:1 F5:4 A5 D6 | C6:3 B5:1 A5:4 E5:8 | G#5:4 B5 E6 D6 | B5:8 G#5:4 E5 |",
        "",
    };
    // Six passes make 48 bars, at 2.14 seconds each about 103 seconds. A begins and ends on Am, so
    // the loop restarts on the chord it closed with.
    s.arrangement = {{'A', "mblx"}, {'B', "mhbpd"},  {'A', "mhbpdax"},
                     {'C', "mbpl"}, {'B', "mhbpdx"}, {'A', "mhbpdaxf"}};
    s.echo_steps = 3.0;
    s.echo.level = 0.2;
    s.reverb.room = 0.8;
    s.reverb.level = 0.7;
    return s;
}

} // namespace

// Each call builds a new Song and returns it by value, so a caller can change its copy without
// touching later calls.
Song world_song(int world)
{
    // In the order of the world pictures: sky, sunset, sea, night, forest, desert, ice, lava,
    // candy, space.
    switch (world) {
    case 0: return meadow();
    case 1: return castle();
    case 2: return seaside();
    case 3: return night_sky();
    case 4: return forest();
    case 5: return desert();
    case 6: return ice_caves();
    case 7: return volcano();
    case 8: return candy();
    // World 9 has no case of its own: it and any number outside 0 to 8 get this song, so the
    // function returns a song for every int. A further world needs its own case, or it plays this
    // tune too.
    default: return clockwork();
    }
}
