#include "services/sound_pool.h"

#include <string>

#include "services/log.h"
#include "services/resources.h"

std::vector<tsnd> sound_pool(10);

TSoundChannelRef music_channel;
TSoundChannelRef click_channel;
TSoundChannelRef spare_channel;
TSoundChannelRef alarm_channel;

int music_track = 0;
float music_volume = 0.5f;
float sfx_volume = 0.5f;

int init_sound_channels(int count) {
    write_log("Init sound channel - start");
    sound_pool.clear();
    for (int i = 0; i < count; ++i) {
        tsnd place;
        // The channel keeps the platform's initial volume until set_sound_volume.
        place.channel = snd_new_channel();
        place.volume = 1.0f;
        place.volume_step = 0.0f;
        sound_pool.push_back(place);
    }
    write_log("Init sound channel - finish");
    return 0;
}

int play_sound(const TSoundClipRef& sound, int ignored) {
    (void)ignored;
    // The lowest silent place wins; with every place busy the sound is simply dropped. A sound
    // that failed to load is handed on as it is: the platform leaves the channel untouched.
    for (tsnd& place : sound_pool) {
        if (!place.channel) continue;
        if (snd_is_playing(place.channel) == 0) {
            snd_play(sound, place.channel);
            break;
        }
    }
    return 0;
}

// Only places that exist are touched: callers pass -1 or a valid index.
static bool valid_place(int index) {
    return index >= 0 && index < static_cast<int>(sound_pool.size());
}

void set_named_effect_volume(float volume) {
    snd_set_volume(click_channel, volume);
    snd_set_volume(spare_channel, volume);
    snd_set_volume(alarm_channel, volume);
}

int set_sound_volume(float volume, int index) {
    for (int i = 0; i < static_cast<int>(sound_pool.size()); ++i) {
        if (index != -1 && i != index) continue;
        if (sound_pool[i].channel) snd_set_volume(sound_pool[i].channel, volume);
        sound_pool[i].volume = volume;
    }
    if (index != -1 && !valid_place(index)) write_log("set_sound_volume: no pool place " + std::to_string(index));
    return 0;
}

int stop_sound_channels(int index) {
    for (int i = 0; i < static_cast<int>(sound_pool.size()); ++i) {
        if (index != -1 && i != index) continue;
        if (sound_pool[i].channel) snd_stop_channel(sound_pool[i].channel);
    }
    if (index != -1 && !valid_place(index)) write_log("stop_sound_channels: no pool place " + std::to_string(index));
    return 0;
}

int free_sound_channels() {
    write_log("Free sound channel");
    for (tsnd& place : sound_pool) place.channel = nullptr;
    sound_pool.clear();
    return 0;
}

// The sound of a music track, or null for a number that plays nothing.
static const TSoundClipRef* music_of_track(int track) {
    switch (track) {
    case 0: return &title_song;
    case 1: return &world_music;
    case 3: return &failed_music;
    case 4: return &applause_music;
    case 5: return &gameover_music;
    default: return nullptr;
    }
}

int play_music(int track) {
    music_track = track;
    if (!music_channel) return 0;   // start-up reserves it; nothing to play on before that
    // The current volume is applied every time, even for a track that plays nothing.
    snd_set_volume(music_channel, music_volume);
    if (const TSoundClipRef* music = music_of_track(track)) snd_play(*music, music_channel);
    return 0;
}

void set_music_volume(float volume) {
    music_volume = volume;
    snd_set_volume(music_channel, music_volume);
}

void set_effect_volume(float volume) {
    sfx_volume = volume;
    set_named_effect_volume(sfx_volume);
}
