#pragma once
// The game's short sound effects, one maker per event.
#include "mix.h"

Stereo make_go();             // a creature reaches its exit
Stereo make_click();          // a typed letter, a hit in the bonus game
Stereo make_click_x();        // a command set down on the map
Stereo make_wrong();          // a refused token or button
Stereo make_magic_3();
Stereo make_magic_41();       // the accelerator button, clone and reverse magic
Stereo make_magic_1();        // a creature takes a magic bonus
Stereo make_move();
Stereo make_alarm();          // a goal counter running low
Stereo make_complete();       // a colour has reached its goal
Stereo make_destroy();        // a creature is lost
Stereo make_accelerator();    // a creature speeds over an accelerator
Stereo make_teleporter();     // a creature is carried away by a teleporter
Stereo make_glyph();          // a glyph taken in the right order
Stereo make_sequence_ok();    // the last glyph of the sequence
Stereo make_coin();           // the logo splash

// A crowd clapping, laid over `sound` from `start` for `seconds` (swelling in, dying away).
void add_applause(Stereo& sound, double start, double seconds, double level);
