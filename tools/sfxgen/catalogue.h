#pragma once
// Every sound file the game loads from music/, and how each one is made.
#include <string>
#include <vector>

#include "mix.h"

struct SoundFile {
    std::string name;      // file name without ".ogg", exactly as the game opens it
    int channels;          // 1 for effects, 2 for music
    Stereo (*make)();
};

const std::vector<SoundFile>& sound_catalogue();
