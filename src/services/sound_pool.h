#pragma once
// The sound-effect pool and the music.
// Short effects go to a pool of ten channels: a sound takes the lowest silent channel and is
// dropped when all ten are busy, so callers never manage channels. Music, the alarm and the
// profile-screen clicks use four named channels that start-up reserves once, right after the
// pool, and keeps for the whole run. Music never loops by itself: play_music starts a track once
// and the screen loops that want it continuous start it again when music_channel falls silent.
#include <vector>

#include "platform/sound.h"

// One place of the pool.
struct tsnd {
    TSoundChannelRef channel;   // owned by the place
    float volume = 0.0f;        // the volume last given through set_sound_volume
    float volume_step = 0.0f;   // kept for the record layout; nothing uses it
};

// The pool: ten empty places until init_sound_channels fills them, empty after free_sound_channels.
extern std::vector<tsnd> sound_pool;

// The named channels, reserved by start-up in this order.
extern TSoundChannelRef music_channel;   // every music track, the title song, the world music
extern TSoundChannelRef click_channel;   // the profile screen's clicks
extern TSoundChannelRef spare_channel;   // kept at the effect volume; nothing plays on it
extern TSoundChannelRef alarm_channel;   // the low-counter alarm and the bonus game's last seconds

extern int music_track;                  // the track of the last play_music call
extern float music_volume;               // 0.0 .. 1.0, 0.5 at program start
extern float sfx_volume;                 // 0.0 .. 1.0, 0.5 at program start

// Builds a pool of `count` places, each with a new channel at the platform's initial volume.
int init_sound_channels(int count);
// Plays the sound on the lowest silent pool channel; dropped when every channel is busy.
// The second argument is carried for the callers (all pass -1) and has no effect.
int play_sound(const TSoundClipRef& sound, int ignored);
// Volume of pool place `index`, or of every place for -1.
int set_sound_volume(float volume, int index);
// Gives the three named effect channels (clicks, spare, alarm) the volume; the pool keeps its own.
void set_named_effect_volume(float volume);
// The music volume, on music_channel at once.
void set_music_volume(float volume);
// The effect volume, on the three named effect channels at once; the pool's channels keep theirs
// until set_sound_volume gives them one.
void set_effect_volume(float volume);
// Stops pool place `index`, or every place for -1; the channels stay usable.
int stop_sound_channels(int index);
// Releases the pool (the channels are dropped, not stopped first).
int free_sound_channels();
// Applies music_volume to music_channel and starts track 0 (title), 1 (world), 3 (failed),
// 4 (applause) or 5 (game over); any other number starts nothing and lets the music go on.
int play_music(int track);
