#pragma once
// Sound clips decoded whole into 16-bit PCM, and channels mixed on the audio thread. With no sound
// device every call is a silent no-op and snd_is_playing gives 0. Playing a null clip leaves the
// channel as it was. Every call is safe against the mixer thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TSoundClip;
struct TSoundChannel;
using TSoundClipRef = std::shared_ptr<TSoundClip>;
using TSoundChannelRef = std::shared_ptr<TSoundChannel>;

bool snd_open_device();                  // part of platform_init; false (one stderr line) without a device
void snd_close_device();
TSoundClipRef snd_load(const std::string& path, int flags);   // null for a missing or non-Vorbis file
// Every file of the list, decoded on worker threads that are done when it returns; the clips (null
// where snd_load gives null) in the order of the list.
std::vector<TSoundClipRef> snd_load_all(const std::vector<std::string>& paths);
TSoundChannelRef snd_new_channel();      // silent, volume 1.0
void snd_play(const TSoundClipRef& clip, const TSoundChannelRef& channel);   // replaces what plays
int snd_is_playing(const TSoundChannelRef& channel);
void snd_set_volume(const TSoundChannelRef& channel, double volume);
void snd_stop_channel(const TSoundChannelRef& channel);
// Length of a clip in milliseconds (0 for null); used by tests and tools.
int snd_clip_length_ms(const TSoundClipRef& clip);

// The mixer's output: 44100 frames a second, two channels of signed 16 bits; clips are converted
// to it when they load.
constexpr int snd_mix_rate = 44100;
// Mixes the next `frames` stereo frames of every playing channel into `out` and moves the channels
// on (the audio thread's work; tests call it directly).
void snd_mix(int16_t* out, int frames);
