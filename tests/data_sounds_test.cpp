// Every sound and piece of music the game loads must be in the staged music/ folder, decode as
// Ogg Vorbis and hold a real, unclipped signal of a length that suits where it is played.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SoundCase {
    const char* name;      // file in music/, without ".ogg"
    double min_seconds;
    double max_seconds;
    bool restarts;         // music the game starts again whenever it ends
};

// Lengths follow the use: effects that come often stay short, result tunes end before their
// screen does, and the looping music is long enough not to wear on the ear. A world's song
// starts from the top with every level, and a level may take a minute and a half: the song
// must not come round again within it.
const SoundCase sound_cases[] = {
    {"o_title_song", 60.0, 180.0, true},
    {"o_t0", 95.0, 180.0, true},
    {"o_t1", 95.0, 180.0, true},
    {"o_t2", 95.0, 180.0, true},
    {"o_t3", 95.0, 180.0, true},
    {"o_t4", 95.0, 180.0, true},
    {"o_t5", 95.0, 180.0, true},
    {"o_t6", 95.0, 180.0, true},
    {"o_t7", 95.0, 180.0, true},
    {"o_t8", 95.0, 180.0, true},
    {"o_t9", 95.0, 180.0, true},
    {"O_failedLevel", 2.0, 6.0, false},
    {"o_applause", 2.0, 6.0, false},
    {"o_gameover", 3.0, 10.0, false},
    {"o_go", 0.08, 0.4, false},
    {"o_click", 0.01, 0.1, false},
    {"o_click_X", 0.02, 0.2, false},
    {"o_wrong", 0.05, 0.3, false},
    {"o_magic_3", 0.02, 2.0, false},
    {"o_magic_41", 0.4, 1.0, false},
    {"o_magic_1", 0.25, 0.8, false},
    {"o_move", 0.02, 2.0, false},
    {"o_alarm", 0.3, 0.8, false},
    {"o_complete", 0.6, 1.5, false},
    {"o_destroy", 0.1, 0.4, false},
    {"o_accelerator2", 0.05, 0.3, false},
    {"o_teleporter", 0.15, 0.5, false},
    {"o_glifo", 0.25, 0.8, false},
    {"o_seq_ok", 0.6, 1.5, false},
    {"o_coin", 1.0, 5.6, false},
};

struct Decoded {
    bool opened = false;
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;   // interleaved
};

Decoded decode(const std::string& path)
{
    Decoded out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return out;
    out.opened = true;
    vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    int16_t words[4096];
    int section = 0;
    for (long got; (got = ov_read(&file, reinterpret_cast<char*>(words), sizeof words, 0, 2, 1, &section)) > 0;)
        out.samples.insert(out.samples.end(), words, words + got / 2);
    ov_clear(&file);
    return out;
}

void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataSounds : public testing::TestWithParam<SoundCase> {};

TEST_P(DataSounds, DecodesToAPlausibleSignal)
{
    const SoundCase& c = GetParam();
    Decoded sound = decode(std::string(QUILLIMO_STAGE_DIR) + "/music/" + c.name + ".ogg");
    ASSERT_TRUE(sound.opened) << "missing or not Ogg Vorbis";
    ASSERT_GE(sound.channels, 1);
    ASSERT_LE(sound.channels, 2);
    ASSERT_GT(sound.rate, 0);
    ASSERT_FALSE(sound.samples.empty());

    std::size_t frames = sound.samples.size() / sound.channels;
    double seconds = double(frames) / sound.rate;
    EXPECT_GE(seconds, c.min_seconds);
    EXPECT_LE(seconds, c.max_seconds);

    double sum = 0.0;
    int peak = 0;
    std::size_t full_scale = 0;
    for (int16_t s : sound.samples) {
        sum += double(s) * s;
        peak = std::max(peak, std::abs(int(s)));
        if (s >= 32767 || s <= -32767) ++full_scale;
    }
    double rms = std::sqrt(sum / sound.samples.size()) / 32768.0;
    EXPECT_GT(rms, 0.01) << "too quiet to hear (RMS " << rms << ")";
    EXPECT_GT(peak, 8000) << "peak " << peak;
    EXPECT_EQ(full_scale, 0u) << "clipped";

    if (c.restarts) {
        // The game starts the track again after it ends: both ends sit at silence, so the
        // restart does not click.
        for (int ch = 0; ch < sound.channels; ++ch) {
            EXPECT_LT(std::abs(int(sound.samples[ch])), 600) << "channel " << ch << " starts loud";
            EXPECT_LT(std::abs(int(sound.samples[sound.samples.size() - sound.channels + ch])), 600)
                << "channel " << ch << " ends loud";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DataSounds, testing::ValuesIn(sound_cases),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

} // namespace
