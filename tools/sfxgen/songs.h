#pragma once
// The game's music, written for the sequencer.
#include "song.h"

Song title_song();
Song world_song(int world);   // worlds 0 .. 9, each its own key, tempo and band
Song failed_song();           // a level lost
Song applause_song();         // a level won (the crowd is added on top)
Song gameover_song();
