/*
 * Pairs each sound's file name with its channel count and a function that renders it, so one walk
 * over the list can make them all. Songs go through render_song, effects come from effects.h, and
 * the applause puts a clapping crowd on top of a song. Building the list renders nothing; the work
 * happens when a make pointer is called.
 */
#include "catalogue.h"

#include "effects.h"
#include "songs.h"
#include "synth.h"

namespace {

Stereo title() { return render_song(title_song()); }
template <int World>
Stereo world() { return render_song(world_song(World)); }
Stereo failed() { return render_song(failed_song()); }
Stereo gameover() { return render_song(gameover_song()); }

Stereo applause()
{
    Song song = applause_song();
    Stereo sound = render_song(song);
    // The crowd joins once the fanfare has landed.
    add_applause(sound, 0.9, 4.8, 0.5);
    // The crowd can stretch the buffer to 0.9 + 4.8 + 0.2 = 5.9 s. Cut before fading, or the cut
    // would remove the fade and end abruptly; master again because the claps changed the level.
    if (sound.size() > song.max_seconds * sample_rate)
        sound.resize(static_cast<std::size_t>(song.max_seconds * sample_rate));
    fade_edges(sound, 0.002, 0.4);
    master(sound, song.loudness, song.peak);
    return sound;
}

} // namespace

const std::vector<SoundFile>& sound_catalogue()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<SoundFile> files = {
        {"o_title_song", 2, title},
        {"o_t0", 2, world<0>},
        {"o_t1", 2, world<1>},
        {"o_t2", 2, world<2>},
        {"o_t3", 2, world<3>},
        {"o_t4", 2, world<4>},
        {"o_t5", 2, world<5>},
        {"o_t6", 2, world<6>},
        {"o_t7", 2, world<7>},
        {"o_t8", 2, world<8>},
        {"o_t9", 2, world<9>},
        {"O_failedLevel", 2, failed},
        {"o_applause", 2, applause},
        {"o_gameover", 2, gameover},
        {"o_go", 1, make_go},
        {"o_click", 1, make_click},
        {"o_click_X", 1, make_click_x},
        {"o_wrong", 1, make_wrong},
        {"o_magic_3", 1, make_magic_3},
        {"o_magic_41", 1, make_magic_41},
        {"o_magic_1", 1, make_magic_1},
        {"o_move", 1, make_move},
        {"o_alarm", 1, make_alarm},
        {"o_complete", 1, make_complete},
        {"o_destroy", 1, make_destroy},
        {"o_accelerator2", 1, make_accelerator},
        {"o_teleporter", 1, make_teleporter},
        {"o_glifo", 1, make_glyph},
        {"o_seq_ok", 1, make_sequence_ok},
        {"o_coin", 2, make_coin},
    };
    return files;
}
