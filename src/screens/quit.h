#pragma once
// The one way the game ends: the last picture fades out with the music, the high-score table is
// written, the resources are released, the log gets its closing lines and the process ends with
// exit code 0. The profile is not saved here; the callers that need it save it first.
#include "widgets/screen_fade.h"   // fade_out_screen, which the sequence begins with

// The whole quit sequence; never returns.
[[noreturn]] void quit_game();
// A termination signal's quit, run at a present from whatever screen is up: the profile is saved
// as the main menu's QUIT saves it, then the quit sequence runs. On the profile screen nothing is
// saved, since the profile globals there may belong to no profile yet.
[[noreturn]] void quit_on_termination();
// The save of a termination signal's quit: the profile as the main menu's QUIT saves it, with a
// level won on the result screen still up counted as passed. Nothing on the profile screen.
void save_on_termination();
// Releases every resource that lives for the whole run (pictures, fonts, sounds, channels,
// effect templates, map objects, tables), then logs "Freeresource " + what the collection
// freed. Only the quit sequence calls it: nothing may draw, play or read a table afterwards.
// Returns 0.
int free_resources();
