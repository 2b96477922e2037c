#pragma once
// The instrument presets the songs are played on. Each song takes a few of these and adjusts
// them (octave, pan, sends) to give its world a voice of its own.
#include "voice.h"

Instrument flute();          // soft and breathy, with a slow vibrato
Instrument square_lead();    // bright chip-style lead
Instrument pluck();          // a plucked synth string
Instrument marimba();        // wooden mallet
Instrument music_box();      // small high bell
Instrument steel_drum();     // round, singing mallet
Instrument brass();          // a warm synth horn
Instrument electric_piano();
Instrument organ();
Instrument soft_pad();       // slow strings
Instrument glass_pad();      // airy, bell-like pad
Instrument round_bass();     // smooth, for gentle tunes
Instrument synth_bass();     // filtered, punchy
Instrument plucked_bass();   // an upright played pizzicato
Instrument arp_pluck();      // short and quiet, for arpeggios
Instrument clarinet();       // hollow reed
Instrument sad_horn();       // a slow, drooping horn for the sad tunes
