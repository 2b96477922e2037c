// Sound: clips decoded whole from Ogg Vorbis at load time, and our own mixer of channels fed to one
// SDL audio device. The mixer runs on SDL's audio thread; every channel change made by the game
// takes the device's lock, which the audio thread holds while it mixes, so the game itself never
// needs a lock. Without a device every call is a silent no-op.
#include "platform/sound.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/sys.h"

struct TSoundClip {
    std::vector<int16_t> samples;   // interleaved stereo at snd_mix_rate
    size_t frames = 0;
    long long tracked_bytes = 0;

    TSoundClip() = default;
    TSoundClip(const TSoundClip&) = delete;
    TSoundClip& operator=(const TSoundClip&) = delete;
    ~TSoundClip() { sys_track_bytes(-tracked_bytes); }
};

namespace {

// The largest sound file taken: the longest music is about 1 MB; 32 MiB is half an hour of
// Vorbis at 128 kbit/s, and anything larger is refused unread.
constexpr size_t sound_max_bytes = size_t(32) << 20;

SDL_AudioDeviceID audio_device = 0;
// Every live channel, for the mixer to walk. Changed only under the device lock. Never destroyed,
// so that a channel still held by a global at exit can unregister safely.
std::vector<TSoundChannel*>& live_channels() {
    static auto* channels = new std::vector<TSoundChannel*>;
    return *channels;
}

// Holds the audio thread still for the length of a scope (nothing to hold without a device).
struct MixerLock {
    MixerLock() { if (audio_device) SDL_LockAudioDevice(audio_device); }
    ~MixerLock() { if (audio_device) SDL_UnlockAudioDevice(audio_device); }
    MixerLock(const MixerLock&) = delete;
    MixerLock& operator=(const MixerLock&) = delete;
};

}  // namespace

struct TSoundChannel {
    TSoundClipRef clip;
    size_t pos = 0;                 // next frame of the clip
    float volume = 1.0f;
    bool playing = false;

    TSoundChannel() {
        MixerLock lock;
        live_channels().push_back(this);
    }
    TSoundChannel(const TSoundChannel&) = delete;
    TSoundChannel& operator=(const TSoundChannel&) = delete;
    ~TSoundChannel() {
        MixerLock lock;
        auto& all = live_channels();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
};

namespace {

// The mixer proper; the caller holds the lock (the audio thread always does).
void mix_locked(int16_t* out, int frames) {
    // Only ever used under the lock. Never destroyed: the audio thread may still run while the
    // process exits without closing the device.
    static auto* acc_buffer = new std::vector<int32_t>;
    std::vector<int32_t>& acc = *acc_buffer;
    acc.assign(static_cast<size_t>(frames) * 2, 0);
    for (TSoundChannel* ch : live_channels()) {
        if (!ch->playing || !ch->clip) continue;
        const TSoundClip& clip = *ch->clip;
        size_t n = std::min(static_cast<size_t>(frames), clip.frames - std::min(ch->pos, clip.frames));
        const int16_t* src = clip.samples.data() + ch->pos * 2;
        // Volume in 1/256 steps: exact for 0 and 1, and fine enough for fades.
        int32_t v = static_cast<int32_t>(std::lround(ch->volume * 256.0f));
        for (size_t i = 0; i < n * 2; ++i) acc[i] += src[i] * v / 256;
        ch->pos += n;
        if (ch->pos >= clip.frames) ch->playing = false;
    }
    for (size_t i = 0; i < acc.size(); ++i) out[i] = static_cast<int16_t>(std::clamp<int32_t>(acc[i], -32768, 32767));
}

void audio_callback(void*, Uint8* stream, int len) { mix_locked(reinterpret_cast<int16_t*>(stream), len / 4); }

// The bytes of a clip file as vorbisfile reads them, through our own callbacks.
struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

size_t source_read(void* ptr, size_t size, size_t nmemb, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    size_t items = std::min(nmemb, (s->size - s->pos) / size);
    if (items == 0) return 0;
    std::memcpy(ptr, s->data + s->pos, items * size);
    s->pos += items * size;
    return items;
}

int source_seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                                                   : static_cast<ogg_int64_t>(s->size);
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(s->size)) return -1;
    s->pos = static_cast<size_t>(to);
    return 0;
}

int source_close(void*) { return 0; }   // the bytes belong to snd_load

long source_tell(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->pos); }

// A claimed length beyond this (about 50 minutes) is not trusted for sizing the buffer.
constexpr ogg_int64_t max_reserved_frames = ogg_int64_t(1) << 27;

// Which input channel is the right one of the pair kept (Vorbis channel order).
int right_channel(int channels) { return channels == 1 ? 0 : (channels == 3 || channels >= 5) ? 2 : 1; }

// Decodes every packet into interleaved stereo at the file's rate (mono is doubled; of more
// channels the front left and right are kept, in Vorbis channel order).
bool decode(OggVorbis_File& vf, std::vector<int16_t>& stereo, long& rate) {
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1) return false;
    rate = info->rate;
    // The stream knows its length: one allocation instead of a regrowth per doubling.
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > 0 && total <= max_reserved_frames) stereo.reserve(static_cast<size_t>(total) * 2);
    std::vector<char> buf(16384);
    int errors = 0;
    for (;;) {
        int link = 0;
        long got = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &link);
        if (got == 0) break;
        if (got < 0) {
            if (got == OV_HOLE && ++errors < 100) continue;   // a damaged stretch: skip it
            break;
        }
        vorbis_info* li = ov_info(&vf, link);
        int channels = li ? li->channels : info->channels;
        if (channels < 1) break;
        int right = right_channel(channels);
        size_t n = static_cast<size_t>(got) / 2 / static_cast<size_t>(channels);
        const int16_t* s = reinterpret_cast<const int16_t*>(buf.data());
        for (size_t i = 0; i < n; ++i) {
            stereo.push_back(s[i * channels]);
            stereo.push_back(s[i * channels + right]);
        }
    }
    return true;
}

// Decodes the frames [from, to) of a clean single-stream file into out[2 * from ...]; false unless
// exactly those frames came out. Seeking in Vorbis is sample-exact, so the pieces of a file decoded
// apart join into what one pass over it gives.
bool decode_piece(OggVorbis_File& vf, ogg_int64_t from, ogg_int64_t to, int channels, int16_t* out) {
    if (from > 0 && ov_pcm_seek(&vf, from) != 0) return false;
    int right = right_channel(channels);
    std::vector<char> buf(16384);
    ogg_int64_t at = from;
    while (at < to) {
        int link = 0;
        long got = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &link);
        if (got <= 0 || link != 0) return false;
        ogg_int64_t n = std::min<ogg_int64_t>(got / 2 / channels, to - at);
        const int16_t* s = reinterpret_cast<const int16_t*>(buf.data());
        int16_t* d = out + at * 2;
        for (ogg_int64_t i = 0; i < n; ++i) {
            d[i * 2] = s[i * channels];
            d[i * 2 + 1] = s[i * channels + right];
        }
        at += n;
    }
    return true;
}

// Linear resampling of interleaved stereo from `rate` to the mixer's rate; at the mixer's rate the
// samples are taken over as they are.
std::vector<int16_t> resample(std::vector<int16_t>&& in, long rate) {
    size_t frames = in.size() / 2;
    if (rate == snd_mix_rate || frames == 0) return std::move(in);
    size_t out_frames = static_cast<size_t>(static_cast<double>(frames) * snd_mix_rate / rate);
    std::vector<int16_t> out(out_frames * 2);
    double step = static_cast<double>(rate) / snd_mix_rate;
    for (size_t i = 0; i < out_frames; ++i) {
        double at = static_cast<double>(i) * step;
        size_t a = static_cast<size_t>(at);
        size_t b = std::min(a + 1, frames - 1);
        double t = at - static_cast<double>(a);
        for (int c = 0; c < 2; ++c)
            out[i * 2 + c] = static_cast<int16_t>(std::lround(in[a * 2 + c] * (1.0 - t) + in[b * 2 + c] * t));
    }
    return out;
}

// One clip file on its way in: its bytes, then its samples at the mixer's rate, or why it failed.
// Decoding touches nothing but its own job, so jobs may run on any thread.
struct LoadJob {
    std::string path;
    std::vector<uint8_t> bytes;
    bool read = false;
    std::vector<int16_t> samples;
    std::string error;             // the stderr line when it failed after reading
    // A long clean file is decoded in pieces side by side, into `samples` sized beforehand.
    long rate = 0;
    int channels = 0;
    std::atomic<bool> piece_failed{false};
};

void decode_job(LoadJob& job) {
    MemorySource source{job.bytes.data(), job.bytes.size(), 0};
    ov_callbacks callbacks{source_read, source_seek, source_close, source_tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) {
        job.error = "sound: " + job.path + " is not an Ogg Vorbis file";
        return;
    }
    std::vector<int16_t> stereo;
    long rate = 0;
    bool ok = decode(vf, stereo, rate);
    ov_clear(&vf);
    if (!ok) {
        job.error = "sound: cannot decode " + job.path;
        return;
    }
    job.samples = resample(std::move(stereo), rate);
}

// Frames per piece of a long file: a few seconds, so that the longest tracks spread over the cores.
constexpr ogg_int64_t piece_frames = 4 * snd_mix_rate;

struct Piece {
    LoadJob* job;
    ogg_int64_t from, to;
};

// How the job's file splits into pieces: none when it is short, not one clean stream of a known
// length, or cannot be opened (the whole-file decode then reports it).
std::vector<Piece> plan_pieces(LoadJob& job) {
    MemorySource source{job.bytes.data(), job.bytes.size(), 0};
    ov_callbacks callbacks{source_read, source_seek, source_close, source_tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) return {};
    std::vector<Piece> pieces;
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (ov_seekable(&vf) && ov_streams(&vf) == 1 && info && info->channels >= 1 && info->rate >= 1 &&
        total > piece_frames && total <= max_reserved_frames) {
        job.rate = info->rate;
        job.channels = info->channels;
        job.samples.assign(static_cast<size_t>(total) * 2, 0);
        for (ogg_int64_t from = 0; from < total; from += piece_frames)
            pieces.push_back({&job, from, std::min(total, from + piece_frames)});
    }
    ov_clear(&vf);
    return pieces;
}

void decode_piece_of(const Piece& p) {
    LoadJob& job = *p.job;
    MemorySource source{job.bytes.data(), job.bytes.size(), 0};
    ov_callbacks callbacks{source_read, source_seek, source_close, source_tell};
    OggVorbis_File vf;
    bool ok = ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) == 0;
    if (ok) {
        ok = decode_piece(vf, p.from, p.to, job.channels, job.samples.data());
        ov_clear(&vf);
    }
    if (!ok) job.piece_failed = true;
}

void read_job(LoadJob& job) { job.read = file_read_bytes(job.path, job.bytes, sound_max_bytes); }

// The clip of a finished job, or null after its stderr line.
TSoundClipRef finish_job(LoadJob& job) {
    if (!job.read) {
        std::fprintf(stderr, "sound: cannot read %s\n", job.path.c_str());
        return nullptr;
    }
    if (!job.error.empty()) {
        std::fprintf(stderr, "%s\n", job.error.c_str());
        return nullptr;
    }
    auto clip = std::make_shared<TSoundClip>();
    clip->samples = std::move(job.samples);
    clip->frames = clip->samples.size() / 2;
    clip->tracked_bytes = static_cast<long long>(clip->samples.size() * sizeof(int16_t));
    sys_track_bytes(clip->tracked_bytes);
    return clip;
}

}  // namespace

bool snd_open_device() {
    if (audio_device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio output (%s); sound is off\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = snd_mix_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = audio_callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, and the mixer stays simple.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!dev) {
        std::fprintf(stderr, "sound: no audio output (%s); sound is off\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio_device = dev;
    SDL_PauseAudioDevice(audio_device, 0);
    return true;
}

void snd_close_device() {
    if (!audio_device) return;
    SDL_CloseAudioDevice(audio_device);   // the audio thread is gone once this returns
    audio_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (TSoundChannel* ch : live_channels()) ch->playing = false;
}

TSoundClipRef snd_load(const std::string& path, int flags) {
    (void)flags;   // the game loads every sound with flags 0: nothing loops by itself
    LoadJob job;
    job.path = path;
    read_job(job);
    if (job.read) decode_job(job);
    return finish_job(job);
}

std::vector<TSoundClipRef> snd_load_all(const std::vector<std::string>& paths) {
    // The files are read here, one after the other; only the decoding, nearly all of the time,
    // is spread over worker threads, which are all joined before this returns. Long files go in
    // pieces first, so that the longest track does not hold up the end.
    std::vector<LoadJob> jobs(paths.size());
    std::vector<Piece> pieces;
    std::vector<LoadJob*> whole;
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].path = paths[i];
        read_job(jobs[i]);
        if (!jobs[i].read) continue;
        std::vector<Piece> mine = plan_pieces(jobs[i]);
        if (mine.empty()) whole.push_back(&jobs[i]);
        pieces.insert(pieces.end(), mine.begin(), mine.end());
    }
    const size_t tasks = pieces.size() + whole.size();
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < tasks;) {
            if (i < pieces.size()) decode_piece_of(pieces[i]);
            else decode_job(*whole[i - pieces.size()]);
        }
    };
    // Beyond eight threads the start gains little, and every thread keeps its own heap.
    unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    unsigned wanted = static_cast<unsigned>(std::min<size_t>(cores, std::max<size_t>(tasks, 1)));
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < wanted; ++i) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;   // no more threads to be had: the ones there (and this one) do the rest
        }
    }
    work();
    for (auto& w : workers) w.join();
    std::vector<TSoundClipRef> clips;
    clips.reserve(jobs.size());
    for (auto& job : jobs) {
        if (job.channels > 0) {
            if (job.piece_failed) {
                job.samples = {};
                decode_job(job);   // not as clean as it looked: one pass over it after all
            } else {
                job.samples = resample(std::move(job.samples), job.rate);
            }
        }
        job.bytes = {};
        clips.push_back(finish_job(job));
    }
    return clips;
}

TSoundChannelRef snd_new_channel() { return std::make_shared<TSoundChannel>(); }

void snd_play(const TSoundClipRef& clip, const TSoundChannelRef& channel) {
    if (!audio_device || !clip || !channel) return;
    TSoundClipRef previous;   // let go of the old clip outside the lock
    {
        MixerLock lock;
        previous = std::move(channel->clip);
        channel->clip = clip;
        channel->pos = 0;
        channel->playing = clip->frames > 0;
    }
}

int snd_is_playing(const TSoundChannelRef& channel) {
    if (!audio_device || !channel) return 0;
    MixerLock lock;
    return channel->playing ? 1 : 0;
}

void snd_set_volume(const TSoundChannelRef& channel, double volume) {
    if (!channel) return;
    float v = std::isnan(volume) ? 0.0f : static_cast<float>(std::clamp(volume, 0.0, 1.0));
    MixerLock lock;
    channel->volume = v;
}

void snd_stop_channel(const TSoundChannelRef& channel) {
    if (!audio_device || !channel) return;
    MixerLock lock;
    channel->playing = false;
}

int snd_clip_length_ms(const TSoundClipRef& clip) {
    return clip ? static_cast<int>(static_cast<long long>(clip->frames) * 1000 / snd_mix_rate) : 0;
}

void snd_mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    MixerLock lock;
    mix_locked(out, frames);
}
