#pragma once
// Start-up: main_program (declared in platform/sys.h) brings the game up in a fixed order and then
// enters the main loop. Later steps rely on it: the log opens before anything is logged, the
// sound channels exist before the first sound, the display before the first picture is drawn.
// The display it opens is a service of its own (services/display.h).

// Every object that lives for the whole run and comes before the display, in start-up's order: the
// text tables, object lists, direction tables and goal records, the sound channels, the mini-map
// picture, the start-up sounds (the title song starts here) and the effect templates. Tools that
// run the game's rules call it too.
void create_run_objects();
