#pragma once
// Encodes a finished sound as an Ogg Vorbis file.
#include <string>

#include "mix.h"

// Writes `sound` to `path` in one channel (the average of both sides) or two, at the tool's
// sample rate, with Vorbis quality `quality` (-0.1 .. 1). Returns false and prints why on failure.
bool write_ogg(const std::string& path, const Stereo& sound, int channels, float quality,
               const std::string& title);
