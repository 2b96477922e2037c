// sfxgen: synthesises the game's sounds and music and writes them as Ogg Vorbis files.
//
//   sfxgen <output-dir> <name>...   makes the named files (e.g. o_go o_t3)
//   sfxgen <output-dir> --all       makes every file
//   sfxgen --list                   prints the names, one a line
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "catalogue.h"
#include "ogg_writer.h"
#include "synth.h"

namespace {

// Vorbis quality: small files that still sound clean for bells and cymbals.
constexpr float quality = 0.3f;

bool make_file(const SoundFile& file, const std::string& dir)
{
    auto started = std::chrono::steady_clock::now();
    Stereo sound;
    try {
        sound = file.make();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s: %s\n", file.name.c_str(), e.what());
        return false;
    }
    if (sound.size() == 0) {
        std::fprintf(stderr, "sfxgen: %s came out empty\n", file.name.c_str());
        return false;
    }
    std::string path = dir + "/" + file.name + ".ogg";
    if (!write_ogg(path, sound, file.channels, quality, file.name)) return false;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("sfxgen: %s.ogg  %.2f s of sound in %.2f s\n", file.name.c_str(),
                double(sound.size()) / sample_rate, seconds);
    return true;
}

const SoundFile* find(const std::string& name)
{
    for (const SoundFile& file : sound_catalogue())
        if (file.name == name) return &file;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const SoundFile& file : sound_catalogue()) std::printf("%s\n", file.name.c_str());
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: sfxgen <output-dir> <name>... | --all\n       sfxgen --list\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--all") {
            for (const SoundFile& file : sound_catalogue()) ok = make_file(file, dir) && ok;
            continue;
        }
        const SoundFile* file = find(name);
        if (!file) {
            std::fprintf(stderr, "sfxgen: no sound called %s\n", name.c_str());
            ok = false;
            continue;
        }
        ok = make_file(*file, dir) && ok;
    }
    return ok ? 0 : 1;
}
