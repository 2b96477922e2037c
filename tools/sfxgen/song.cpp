/*
 * Turns a Song, written as text patterns, into finished stereo sound. The parsers read melodies
 * and chords into events counted in steps, and small functions map pattern characters to notes or
 * drum strengths. render_song walks the whole arrangement once per part; Sequencer::play_pass
 * renders the part's layers into part_, and end_part scales them and adds them to mix_. After the
 * last part, finish applies the effects, settles the length and sets the loudness. Malformed text
 * that gets parsed raises an exception instead of producing a wrong tune.
 */
#include "song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Four steps make a beat, which the Sequencer constructor assumes when it divides by 4, so the two
// must change together.
constexpr int steps_per_bar = 16;

struct NoteEvent {
    int step;     // from the start of the section
    int length;   // in steps
    int note;     // MIDI number, before transposing
};

// Each entry in the quality table has at least three tones, and bass_note and arp_note index on
// that basis. A shorter chord would need changes there.
struct Chord {
    int root;                // pitch class 0..11 (C = 0)
    int bass;                // pitch class of the bass note
    std::vector<int> tones;  // semitones above the root, lowest first
};

struct ChordSpan {
    int step;
    int length;
    Chord chord;
};

// Throws, so one bad song ends its own rendering; make_file in main.cpp catches exceptions from a
// maker and reports them by file name.
[[noreturn]] void fail(const std::string& what, const std::string& where)
{
    throw std::runtime_error(what + " in \"" + where + "\"");
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string token; in >> token;) out.push_back(token);
    return out;
}

// "C", "F#", "Bb" at the start of `text`; returns the pitch class and moves `pos` past it.
int parse_pitch_class(const std::string& text, std::size_t& pos)
{
    static const int naturals[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (pos >= text.size() || text[pos] < 'A' || text[pos] > 'G') fail("bad note name", text);
    // The table is indexed from A, not C. A flat adds 11 rather than subtracting 1, which keeps
    // the value from going negative: Ab is 9 + 11 = 20, and 20 % 12 = 8.
    int pc = naturals[text[pos] - 'A'];
    ++pos;
    if (pos < text.size() && text[pos] == '#') { pc += 1; ++pos; }
    else if (pos < text.size() && text[pos] == 'b') { pc += 11; ++pos; }
    return pc % 12;
}

// A length stays in force until another is given, starting at 2 steps, and a rest can set it too.
// "C4:4 D4 r:8 |" puts C4 at step 0 and D4 at step 4, both 4 long, then rests to step 16, where
// the bar line is accepted. Bar lines take no time; they only check the count.
std::vector<NoteEvent> parse_melody(const std::string& text, int bars)
{
    std::vector<NoteEvent> notes;
    int step = 0, length = 2;
    for (const std::string& token : split(text)) {
        if (token == "|") {
            if (step % steps_per_bar != 0) fail("bar line at step " + std::to_string(step), text);
            continue;
        }
        std::string pitch = token;
        std::size_t colon = token.find(':');
        if (colon != std::string::npos) {
            pitch = token.substr(0, colon);
            length = std::stoi(token.substr(colon + 1));
            if (length <= 0) fail("bad length", token);
        }
        if (pitch != "r") {
            std::size_t pos = 0;
            int pc = parse_pitch_class(pitch, pos);
            if (pos >= pitch.size() || !std::isdigit(static_cast<unsigned char>(pitch[pos])))
                fail("missing octave", token);
            int octave = pitch[pos] - '0';
            // B#/Cb style spellings are never used, so the octave is plain: C4 = 60.
            notes.push_back({step, length, 12 * (octave + 1) + pc});
        }
        step += length;
    }
    // A melody that is present must fill the section exactly, so a miscounted note is caught here.
    // An empty one is allowed and gives no notes.
    if (!text.empty() && step != bars * steps_per_bar)
        fail("melody has " + std::to_string(step) + " steps for " + std::to_string(bars) + " bars", text);
    return notes;
}

// For "F#m7/E" the root is 6 and the rest is "m7/E"; the part after the slash sets the bass to 4,
// and "m7" gives the tones 0, 3, 7, 10. The slash has to be cut off first, because the quality
// must match a table key exactly.
Chord parse_chord(const std::string& token)
{
    std::size_t pos = 0;
    Chord chord;
    chord.root = parse_pitch_class(token, pos);
    std::string rest = token.substr(pos);
    std::size_t slash = rest.find('/');
    chord.bass = chord.root;
    if (slash != std::string::npos) {
        std::size_t bass_pos = 0;
        chord.bass = parse_pitch_class(rest.substr(slash + 1), bass_pos);
        rest = rest.substr(0, slash);
    }
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},  {"dim", {0, 3, 6}},
        {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}},     {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},   {"add9", {0, 4, 7, 14}},
    };
    auto found = qualities.find(rest);
    if (found == qualities.end()) fail("unknown chord quality", token);
    chord.tones = found->second;
    return chord;
}

// Each token separated by blanks is one bar, and commas split that bar evenly: "Am,F" gives two
// spans of 8 steps. Counts that divide 16 fill the bar exactly. An empty piece between commas
// fails in parse_chord.
std::vector<ChordSpan> parse_chords(const std::string& text)
{
    std::vector<ChordSpan> spans;
    int bar = 0;
    for (const std::string& token : split(text)) {
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t comma; (comma = token.find(',', from)) != std::string::npos; from = comma + 1)
            parts.push_back(token.substr(from, comma - from));
        parts.push_back(token.substr(from));
        int each = steps_per_bar / static_cast<int>(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            spans.push_back({bar * steps_per_bar + static_cast<int>(i) * each, each, parse_chord(parts[i])});
        ++bar;
    }
    return spans;
}

// The spans must not be empty, which play_pass checks beforehand. The result refers into spans and
// lives no longer than it does.
const Chord& chord_at(const std::vector<ChordSpan>& spans, int step)
{
    for (const ChordSpan& span : spans)
        if (step >= span.step && step < span.step + span.length) return span.chord;
    return spans.back().chord;
}

// Places a pitch class in the octave starting at `low` (a MIDI number).
int place(int pitch_class, int low)
{
    // The second modulo is needed because % can give a negative result in C++. For pitch class 9
    // and low 36, -27 % 12 is -3, which becomes 9, so the note is 45. The pitch class may lie
    // outside 0..11 after transposing; the result still falls in low..low + 11.
    int note = low + ((pitch_class - low) % 12 + 12) % 12;
    return note;
}

// The diatonic third below a note of C major / A minor; accidentals take the nearest third that
// stays on the white keys.
int third_below(int note)
{
    auto white = [](int n) {
        int pc = ((n % 12) + 12) % 12;
        return pc == 0 || pc == 2 || pc == 4 || pc == 5 || pc == 7 || pc == 9 || pc == 11;
    };
    if (white(note)) {
        // Steps down until the second white key: from 60 it counts 59, skips 58 and stops at 57.
        int down = note - 1, found = 0;
        while (true) {
            if (white(down) && ++found == 2) return down;
            --down;
        }
    }
    // From 66 the major third below, 62, is white and is used; from 70 it would be 66, a black
    // key, so the result is 67.
    return white(note - 4) ? note - 4 : note - 3;
}

// A pattern character's note for the bass, or -1.
int bass_note(char c, const Chord& chord, int transpose)
{
    // Puts the root in 36..47. Only 'R' follows the bass of a slash chord; the other characters
    // build on the root.
    int root = place(chord.root + transpose, 36);
    auto tone = [&](std::size_t i) {
        // A chord without the requested tone gives the octave instead, so '7' on a plain triad
        // plays the root 12 higher.
        return i < chord.tones.size() ? root + chord.tones[i] : root + 12;
    };
    switch (c) {
    case 'R': return place(chord.bass + transpose, 36);
    case '3': return tone(1);
    case '5': return tone(2);
    case '7': return tone(3);
    case '8': return root + 12;
    // The third tone dropped an octave, below the root: for C major 36 + 7 - 12 = 31.
    case 'l': return root + chord.tones[2] - 12;
    default: return -1;
    }
}

// '1' to '4' climb through the chord and '5' to '8' repeat that an octave up. A triad has no
// fourth tone, so '4' wraps to the root plus 12, the same note as '5', while on a seventh chord
// '4' is the seventh. Any other character is a rest or a hold.
int arp_note(char c, const Chord& chord, int transpose)
{
    if (c < '1' || c > '8') return -1;
    int root = place(chord.root + transpose, 55);
    int index = c - '1';
    int octave = 0;
    if (index >= 4) { index -= 4; octave = 12; }
    int size = static_cast<int>(chord.tones.size());
    int tone = index < size ? chord.tones[index] : chord.tones[index - size] + 12;
    return root + tone + octave;
}

double drum_velocity(char c)
{
    switch (c) {
    case 'x': return 1.0;
    case 'o': return 0.6;
    case 'g': return 0.3;
    default: return 0.0;
    }
}

// Renders one part at a time. Call play_pass for the passes of a part, then end_part, repeat for
// the other parts, and call finish once at the end.
class Sequencer {
public:
    // One step in seconds: at 120 bpm 60 / 120 / 4 = 0.125. The tempo must be above zero.
    explicit Sequencer(const Song& song) : song_(song), step_seconds_(60.0 / song.bpm / 4.0) {}

    double time_of(int step) const
    {
        double t = step * step_seconds_;
        // Swing delays the odd steps by a fraction of a step: at 0.125 s a step and swing 0.2,
        // step 3 moves from 0.375 to 0.4 s. Sections are whole bars of 16 steps, so a step keeps
        // its parity wherever the section starts.
        if (step % 2 == 1) t += song_.swing * step_seconds_;
        return t;
    }

    // The note lasts from its step to just before the step it ends on.
    void note(const Instrument& inst, int step, int length, int midi, double velocity, double legato = 0.9)
    {
        double start = time_of(step);
        // Measured between swung times, so an even step gets longer and an odd one shorter. With
        // the numbers above, a one-step note at step 0 is held 0.15 * 0.9 = 0.135 s.
        double held = (time_of(step + length) - start) * legato;
        render_note(part_, inst, start, held, midi, velocity);
    }

    // Plays the layers of `pass` that belong to the part being rendered (`part_layers`).
    void play_pass(const Pass& pass, int first_step, const std::string& part_layers)
    {
        auto found = song_.sections.find(pass.section);
        if (found == song_.sections.end()) fail(std::string("no section ") + pass.section, "arrangement");
        const Section& section = found->second;
        std::vector<ChordSpan> chords = parse_chords(section.chords);
        if (chords.empty()) fail("section without chords", std::string(1, pass.section));
        // The chords decide how long a section is; a last chord at step 56 gives 56 / 16 + 1 = 4
        // bars. The same sum stands in pass_steps, and the two must agree or later passes would
        // start at the wrong time.
        int bars = chords.back().step / steps_per_bar + 1;
        int steps = bars * steps_per_bar;
        auto has = [&](char layer) {
            return pass.layers.find(layer) != std::string::npos && part_layers.find(layer) != std::string::npos;
        };
        int tr = song_.transpose;

        // Parsed for each part that plays in the pass, even one without a melody layer, so a bad
        // melody stops the song regardless. The counter melody is read only when its layer is on.
        std::vector<NoteEvent> lead = parse_melody(section.melody, bars);
        for (const NoteEvent& n : lead) {
            double accent = n.step % 4 == 0 ? 1.0 : 0.85;
            if (has('m')) note(song_.lead, first_step + n.step, n.length, n.note + tr, accent);
            if (has('u')) note(song_.lead, first_step + n.step, n.length, n.note + tr + 12, accent * 0.8);
            // The third is found before transposing, because third_below thinks in C major or A
            // minor.
            if (has('h')) note(song_.harmony, first_step + n.step, n.length, third_below(n.note) + tr, accent);
        }
        if (has('c'))
            for (const NoteEvent& n : parse_melody(section.counter, bars))
                note(song_.counter, first_step + n.step, n.length, n.note + tr, 0.9);

        if (has('p'))
            for (const ChordSpan& span : chords) {
                // Pad roots lie in 53..64. The notes are held for their full span, without the
                // usual gap, so chords join up.
                int root = place(span.chord.root + tr, 53);
                for (int tone : span.chord.tones)
                    note(song_.pad, first_step + span.step, span.length, root + tone, 0.8, 1.0);
            }

        if (has('b')) play_pattern(song_.bass_pattern, song_.bass, chords, first_step, steps, bass_note);
        if (has('a')) play_pattern(song_.arp_pattern, song_.arp, chords, first_step, steps, arp_note);

        bool fill = has('f') && !song_.fill.empty();
        // A fill takes the place of both drum patterns in the last bar: in a section of 64 steps
        // they stop at 48. Without a fill they run to the end.
        int fill_from = fill ? steps - steps_per_bar : steps;
        if (has('d')) play_drums(song_.drums, first_step, 0, fill_from);
        if (has('l')) play_drums(song_.light_drums, first_step, 0, fill_from);
        // Starts counting from 0 at the fill's own bar, so its patterns are read from their first
        // character.
        if (fill) play_drums(song_.fill, first_step + fill_from, 0, steps_per_bar);
        if (has('x')) drum_hit(part_, song_.kit, Drum::crash, time_of(first_step), 1.0);
    }

    // Brings the part just rendered to its level and adds it to the song. The level is an RMS in
    // dB over the time the part plays, so a part that rests in some passes is not pushed up.
    void end_part(double level_db, int active_steps)
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < part_.dry.size(); ++i)
            sum += double(part_.dry.left[i]) * part_.dry.left[i] + double(part_.dry.right[i]) * part_.dry.right[i];
        // Time is counted over the steps the part plays, with a floor of one sample so that a part
        // used in no pass does not divide by zero.
        double active = std::max(1.0, active_steps * step_seconds_ * sample_rate);
        double rms = std::sqrt(sum / (2.0 * active));
        if (rms > 0.0) {
            // A level of -20 dB asks for an RMS of 0.1, so a part measured at 0.05 gets a gain of
            // 2. Only the dry signal is measured, but the sends take the same gain, which keeps
            // the effects in proportion.
            float gain = static_cast<float>(std::pow(10.0, level_db / 20.0) / rms);
            add_scaled(mix_.dry, part_.dry, gain);
            add_scaled(mix_.echo_send, part_.echo_send, gain);
            add_scaled(mix_.reverb_send, part_.reverb_send, gain);
        }
        // Empties the part, or the next one would be added on top of it and this one counted
        // twice.
        part_ = Mix{};
    }

    Stereo finish(int total_steps)
    {
        EchoSettings echo = song_.echo;
        // The delay follows the tempo and replaces any time given in the song's echo settings; 3
        // steps at 120 bpm make 0.375 s.
        echo.time = song_.echo_steps * step_seconds_;
        Stereo out = mix_down(mix_, echo, song_.reverb);
        if (song_.loop) {
            // The length comes from the step count, not from the buffer, so the repeat falls on
            // the beat. Folding comes before the short fades, which would otherwise be applied to
            // the end of the tail.
            fold_loop(out, static_cast<std::size_t>(std::llround(total_steps * step_seconds_ * sample_rate)));
            fade_edges(out, 0.003, 0.003);
        } else {
            // The threshold is relative to the peak, about 74 dB below it, because the level is
            // not final until master has run.
            trim_end(out, 2e-4 * peak_level(out));
            if (song_.max_seconds > 0.0 && out.size() > song_.max_seconds * sample_rate)
                out.resize(static_cast<std::size_t>(song_.max_seconds * sample_rate));
            // Comes after the cut to max_seconds, so a piece stopped midway dies away over a
            // quarter of a second.
            fade_edges(out, 0.002, 0.25);
        }
        if (song_.loudness > 0.0) master(out, song_.loudness, song_.peak);
        return out;
    }

private:
    static void add_scaled(Stereo& to, const Stereo& from, float gain)
    {
        // The total grows to the longest part so far; shorter parts simply add nothing beyond
        // their end.
        to.ensure(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            to.left[i] += gain * from.left[i];
            to.right[i] += gain * from.right[i];
        }
    }

    // The pattern repeats from the start of the section and need not be one bar long. note_of
    // turns a character and the current chord into a note, with a negative result for no note.
    template <typename NoteOf>
    void play_pattern(const std::string& pattern, const Instrument& inst, const std::vector<ChordSpan>& chords,
                      int first_step, int steps, NoteOf note_of)
    {
        if (pattern.empty()) return;
        for (int s = 0; s < steps; ++s) {
            int midi = note_of(pattern[s % pattern.size()], chord_at(chords, s), song_.transpose);
            if (midi < 0) continue;
            // Each '-' after a note lengthens it by a step: "R--5" holds R for 3 steps and 5 for
            // one. A hold may run past the pattern's end or a chord change, keeping its pitch, but
            // stops with the section.
            int length = 1;
            while (s + length < steps && pattern[(s + length) % pattern.size()] == '-') ++length;
            note(inst, first_step + s, length, midi, s % 4 == 0 ? 1.0 : 0.85);
        }
    }

    void play_drums(const std::vector<DrumLine>& lines, int first_step, int from, int to)
    {
        for (const DrumLine& line : lines) {
            if (line.pattern.empty()) continue;
            for (int s = from; s < to; ++s) {
                // Each line repeats at its own length, counted from step 0, so lines of different
                // lengths shift against each other.
                double velocity = drum_velocity(line.pattern[s % line.pattern.size()]);
                if (velocity <= 0.0) continue;
                // A touch of unevenness keeps fast hats from sounding like a machine gun.
                velocity *= 0.92 + 0.08 * humanise_.uniform();
                drum_hit(part_, song_.kit, line.drum, time_of(first_step + s), velocity);
            }
        }
    }

    // A reference, so the song must outlive the sequencer.
    const Song& song_;
    double step_seconds_;
    Mix part_;   // the part being rendered
    Mix mix_;    // every finished part, at its level
    // The seed is a constant, and each patterned hit draws the next value, so adding a hit changes
    // the strength of those after it.
    Noise humanise_{0xC0FFEEu};
};

// An unknown section counts as 0 steps here; play_pass raises the error when it is asked to play
// it.
int pass_steps(const Song& song, const Pass& pass)
{
    auto found = song.sections.find(pass.section);
    if (found == song.sections.end()) return 0;
    std::vector<ChordSpan> chords = parse_chords(found->second.chords);
    return chords.empty() ? 0 : (chords.back().step / steps_per_bar + 1) * steps_per_bar;
}

} // namespace

Stereo render_song(const Song& song)
{
    // Each part is rendered on its own and set to its level before it joins the others, so the
    // balance holds whatever instruments a song picks.
    struct Part {
        std::string layers;
        double level;
    };
    const Balance& b = song.balance;
    // Layers grouped together share one level, as 'm' and 'u' do. A new layer letter must be added
    // here as well as in play_pass, or it is never played.
    const Part parts[] = {
        {"mu", b.lead}, {"h", b.harmony}, {"c", b.counter}, {"b", b.bass},
        {"p", b.pad},   {"a", b.arp},     {"dlfx", b.drums},
    };
    Sequencer sequencer(song);
    int total = 0;
    for (const Part& part : parts) {
        int step = 0, active = 0;
        for (const Pass& pass : song.arrangement) {
            int steps = pass_steps(song, pass);
            // A pass without this part is skipped but still moves step forward, which keeps the
            // parts aligned. A part heard in 64 of 128 steps is therefore levelled over 64.
            if (pass.layers.find_first_of(part.layers) != std::string::npos) {
                sequencer.play_pass(pass, step, part.layers);
                active += steps;
            }
            step += steps;
        }
        sequencer.end_part(part.level, active);
        // Comes out the same for each part, since step advances through the whole arrangement
        // whatever is played.
        total = step;
    }
    return sequencer.finish(total);
}
