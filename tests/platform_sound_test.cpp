// Sound: decoding, the channel rules (replace, stop, playing state, volume) on the dummy audio
// driver, and the no-device path where every call is a silent no-op. The clips are made here with
// the Vorbis encoder.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/sound.h"
#include "platform/sys.h"

#if QUILLIMO_TESTS_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

namespace fs = std::filesystem;

namespace {

#if QUILLIMO_TESTS_HAVE_VORBISENC
// An Ogg Vorbis file of a sine tone.
std::string encode_tone(double seconds, int rate, int channels, double hz, double amplitude) {
    // Set-up runs in the order libvorbis needs: the settings first, then the analysis state built
    // on them, then the block that hangs on that state. An encoder that refuses the rate and
    // channel count gives an empty string.
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) return "";
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::string out;
    ogg_page og;
    // A page's header and body lie in separate buffers owned by the stream, so both are copied out
    // before the next call on it reuses them.
    auto write_page = [&] { out.append(reinterpret_cast<char*>(og.header), og.header_len);
                            out.append(reinterpret_cast<char*>(og.body), og.body_len); };
    ogg_packet header, comment, code;
    // A decoder needs these three header packets first and in this order. The flush below then
    // forces them out, so that the audio starts on a page of its own.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) write_page();

    // Counted in frames, not single samples: 0.5 s at 22050 gives 11025, whatever the number of
    // channels.
    long total = static_cast<long>(seconds * rate);
    long done = 0;
    bool eos = false;
    // Ends on the page marked as last, not when the samples run out, because the encoder still
    // holds audio back at that point.
    while (!eos) {
        // 11025 frames go in as ten blocks of 1024 and one of 785; after that n is 0 and the end
        // is signalled.
        long n = std::min(1024L, total - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // The phase comes from done + i, so the sine runs on without a jump from one block to
            // the next.
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * (done + i) / rate));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Writing zero frames is libvorbis's end mark. Without it the last packet would never
            // carry the end flag and the loop would not finish.
            vorbis_analysis_wrote(&vd, 0);
        }
        // One write may yield no block or several, so each stage is drained before more samples go
        // in: blocks to packets, packets to pages.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    write_page();
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // Taken down in reverse, with the settings last because the analysis state refers to them.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
#endif

// Gives each test its own temporary directory and closes the device afterwards, so no playback
// carries over into the next test.
class PlatformSound : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char tmpl[] = "/tmp/quillimo_sound_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        snd_close_device();
        fs::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned. Writing the same name again replaces the old content.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A tone clip; skips the test when the encoder is not built in.
    TSoundClipRef tone(double seconds, int rate = 22050, int channels = 1, double amplitude = 0.5) {
#if QUILLIMO_TESTS_HAVE_VORBISENC
        // At 441 Hz one period is exactly 100 frames at 44100 and 50 at 22050.
        std::string bytes = encode_tone(seconds, rate, channels, 441.0, amplitude);
        return snd_load(write("tone.ogg", bytes), 0);
#else
        (void)seconds, (void)rate, (void)channels, (void)amplitude;
        // Tests that need a real clip run NEEDS_ENCODER first; the no-device test accepts this
        // null.
        return nullptr;
#endif
    }
    static bool wait_until_silent(const TSoundChannelRef& ch, int timeout_ms) {
        for (int waited = 0; waited < timeout_ms; waited += 10) {
            if (!snd_is_playing(ch)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, so that a sound ending during the final sleep still counts.
        return !snd_is_playing(ch);
    }
    // Root mean square over the interleaved samples of both sides. A sine of peak p gives p /
    // sqrt(2), and an empty buffer gives 0 instead of a division by zero.
    static double rms(const std::vector<int16_t>& s) {
        double sum = 0;
        for (int16_t v : s) sum += static_cast<double>(v) * v;
        return s.empty() ? 0 : std::sqrt(sum / s.size());
    }
};

#if QUILLIMO_TESTS_HAVE_VORBISENC
// Has to be a macro used directly in the test body: GTEST_SKIP returns from the function it stands
// in, so inside a helper the test would carry on.
#define NEEDS_ENCODER()
#else
#define NEEDS_ENCODER() GTEST_SKIP() << "built without the Vorbis encoder for tests"
#endif

}  // namespace

TEST_F(PlatformSound, MissingOrDamagedFilesLoadAsNull) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(snd_load((dir / "missing.ogg").string(), 0), nullptr);
    EXPECT_EQ(snd_load(write("text.ogg", "this is not a sound at all"), 0), nullptr);
    EXPECT_EQ(snd_load(write("empty.ogg", ""), 0), nullptr);
    EXPECT_EQ(snd_load(dir.string(), 0), nullptr);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("not an Ogg Vorbis"), std::string::npos);
#if QUILLIMO_TESTS_HAVE_VORBISENC
    // Cut short anywhere: a shorter clip or null, never a crash.
    std::string whole = encode_tone(0.5, 22050, 1, 441.0, 0.5);
    testing::internal::CaptureStderr();
    // 10 bytes do not even fill an Ogg page header and 200 end among the Vorbis headers; the other
    // two cuts fall later in the file. A null clip has length 0, so the one bound covers both
    // outcomes.
    for (size_t cut : {size_t{10}, size_t{200}, whole.size() / 2, whole.size() - 1}) {
        auto clip = snd_load(write("cut.ogg", whole.substr(0, cut)), 0);
        EXPECT_LE(snd_clip_length_ms(clip), 500);
    }
    testing::internal::GetCapturedStderr();
#endif
}

// Loading a list decodes side by side (long files in pieces); what comes out, in list order, is
// what loading each file alone gives.
TEST_F(PlatformSound, LoadingAListGivesEachFileAsLoadingItAlone) {
    NEEDS_ENCODER();
#if QUILLIMO_TESTS_HAVE_VORBISENC
    // Good and bad files alternate, so a failed load has to keep its own place as null and not
    // shift the clips after it.
    std::vector<std::string> paths = {
        write("long.ogg", encode_tone(9.3, 44100, 2, 441.0, 0.5)),      // in pieces
        (dir / "missing.ogg").string(),
        write("long22.ogg", encode_tone(10.1, 22050, 1, 441.0, 0.5)),   // in pieces, resampled
        write("text.ogg", "this is not a sound at all"),
        write("short.ogg", encode_tone(0.3, 48000, 2, 441.0, 0.5)),
    };
    testing::internal::CaptureStderr();
    std::vector<TSoundClipRef> all = snd_load_all(paths);
    std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(all.size(), paths.size());
    EXPECT_EQ(all[1], nullptr);
    EXPECT_EQ(all[3], nullptr);
    EXPECT_LT(errors.find("missing.ogg"), errors.find("text.ogg"));   // reported in list order
    for (int i : {0, 2, 4}) {
        TSoundClipRef alone = snd_load(paths[i], 0);
        ASSERT_TRUE(all[i] && alone) << paths[i];
        EXPECT_EQ(snd_clip_length_ms(all[i]), snd_clip_length_ms(alone)) << paths[i];
    }
    EXPECT_NEAR(snd_clip_length_ms(all[0]), 9300, 2);
    EXPECT_NEAR(snd_clip_length_ms(all[2]), 10100, 2);
    EXPECT_TRUE(snd_load_all({}).empty());
#endif
}

TEST_F(PlatformSound, ClipsAreConvertedToTheMixerRateAndTracked) {
    NEEDS_ENCODER();
    // Empties the tally of freed bytes left by earlier tests, so that the collect at the end
    // counts these four clips alone.
    sys_collect_garbage();
    int before = sys_managed_bytes();
    struct Case { int rate, channels; };
    // Each clip is released at the end of its pass, so the starting figure stays valid as the
    // baseline for the next one.
    for (Case c : {Case{22050, 1}, Case{44100, 2}, Case{48000, 2}, Case{11025, 1}}) {
        auto clip = tone(0.5, c.rate, c.channels);
        ASSERT_TRUE(clip) << c.rate;
        EXPECT_NEAR(snd_clip_length_ms(clip), 500, 2) << c.rate;
        // Stereo 16-bit at the mixer's rate.
        EXPECT_NEAR(sys_managed_bytes() - before, snd_mix_rate / 2 * 4, snd_mix_rate / 100 * 4) << c.rate;
    }
    EXPECT_EQ(sys_managed_bytes(), before);
    // Four clips of half a second at 4 bytes a frame, less a tenth for tolerance: at a mixer rate
    // of 44100 that is 352800 bytes, so more than 317520 must be reported.
    EXPECT_GT(sys_collect_garbage(), 4 * snd_mix_rate / 2 * 4 * 9 / 10);
    EXPECT_EQ(snd_clip_length_ms(nullptr), 0);
}

TEST_F(PlatformSound, WithoutADeviceEveryCallIsASilentNoOp) {
    snd_close_device();
    auto ch = snd_new_channel();
    ASSERT_TRUE(ch);
    auto clip = tone(0.3);   // null without the encoder: the calls must still return normally
    snd_play(clip, ch);
    EXPECT_EQ(snd_is_playing(ch), 0);
    snd_set_volume(ch, 0.5);
    snd_stop_channel(ch);
    snd_play(nullptr, ch);
    snd_play(clip, nullptr);
    EXPECT_EQ(snd_is_playing(nullptr), 0);
    snd_set_volume(nullptr, 1.0);
    snd_stop_channel(nullptr);
    // Filled with a non-zero value to show that mixing overwrites the buffer with silence; 256
    // stereo frames are 512 samples.
    std::vector<int16_t> out(512, 123);
    snd_mix(out.data(), 256);
    EXPECT_EQ(rms(out), 0.0);
}

TEST_F(PlatformSound, ChannelsPlayStopAndReplace) {
    NEEDS_ENCODER();
    if (!snd_open_device()) GTEST_SKIP() << "no dummy audio device";
    auto long_clip = tone(20.0);
    auto short_clip = tone(0.2);
    ASSERT_TRUE(long_clip && short_clip);
    auto ch = snd_new_channel();
    EXPECT_EQ(snd_is_playing(ch), 0);   // new channels are silent

    snd_play(long_clip, ch);
    EXPECT_EQ(snd_is_playing(ch), 1);
    snd_play(nullptr, ch);              // a null clip leaves the channel as it was
    EXPECT_EQ(snd_is_playing(ch), 1);
    snd_stop_channel(ch);
    EXPECT_EQ(snd_is_playing(ch), 0);

    // The channel stays usable; a short clip on a busy channel replaces the long one and ends.
    snd_play(long_clip, ch);
    EXPECT_EQ(snd_is_playing(ch), 1);
    snd_play(short_clip, ch);
    EXPECT_EQ(snd_is_playing(ch), 1);
    // The 20 s clip would outlast this 10 s limit, so falling silent in time shows that it was
    // replaced and not merely resumed or mixed in.
    EXPECT_TRUE(wait_until_silent(ch, 10000));

    // Channels are independent.
    auto other = snd_new_channel();
    snd_play(long_clip, ch);
    snd_play(short_clip, other);
    EXPECT_TRUE(wait_until_silent(other, 10000));
    EXPECT_EQ(snd_is_playing(ch), 1);
    // Closing the device ends a clip in the middle, while the channel reference can still be
    // queried.
    snd_close_device();
    EXPECT_EQ(snd_is_playing(ch), 0);
}

TEST_F(PlatformSound, VolumeScalesWhatAChannelAddsToTheMix) {
    NEEDS_ENCODER();
    if (!snd_open_device()) GTEST_SKIP() << "no dummy audio device";
    auto clip = tone(30.0, 44100, 1, 0.25);
    ASSERT_TRUE(clip);
    auto ch = snd_new_channel();
    // Two interleaved samples for each of 4410 frames.
    std::vector<int16_t> out(2 * 4410);
    auto level = [&](double volume) {
        snd_set_volume(ch, volume);
        snd_mix(out.data(), 4410);   // a tenth of a second wherever the channel stands: a steady tone
        return rms(out);
    };
    snd_play(clip, ch);
    // Later levels are compared with this measured one, so small losses from encoding cancel out.
    double full = level(1.0);
    // 0.25 * 32767 / sqrt(2) is about 5792. The mono tone reaches both sides equally, so the mean
    // over both equals that of one.
    EXPECT_NEAR(full, 0.25 * 32767 / std::sqrt(2.0), 400);
    EXPECT_NEAR(level(0.5) / full, 0.5, 0.03);
    EXPECT_EQ(level(0.0), 0.0);
    EXPECT_NEAR(level(7.0) / full, 1.0, 0.03);   // kept to 0..1
    // The volume stays with the channel for later plays.
    snd_set_volume(ch, 0.5);
    // Stopping must not put the volume back to full: the replay is expected at half the level
    // measured first.
    snd_stop_channel(ch);
    snd_play(clip, ch);
    snd_mix(out.data(), 4410);
    EXPECT_NEAR(rms(out) / full, 0.5, 0.03);
}
