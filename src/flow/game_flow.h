#pragma once
// The game's flow: which screen the main loop runs (game_state), starting a level, and the end of
// a level (failed, game over, complete) with its result screens. Only this module writes
// game_state, through the operations below.
#include <functional>

// Screen state: 1 play, 2 pause, 3 main menu, 5 no further level file; any other value runs
// only the main loop's tail.
extern int game_state;

void enter_play();          // 1: play frames from the next pass
void pause_game();          // 2: the pause screen opens in the next pass
void go_to_main_menu();     // 3
void finish_game();         // 5: no further level; the celebration follows

// Where starting a level ended. Only a missing file means "no such level"; a file that is there
// but cannot be read or does not describe a usable map is damaged.
enum class level_start { started, missing, damaged };

// How a level is entered: the next level or the retry stay in the game under way; START, LOAD
// and the replay begin a new game (the game reset after the level reset).
enum class level_begin { same_game, new_game };

// Starts level current_level: the level reset (and the game reset for a new game), then
// `settle` when given (what a new game takes over: a profile's progress, the level picked), then
// the level file, and for a loaded level its goals and its mini-map. Every start of a level, from
// START and LOAD, the next level, the retry, start-up and the replay, comes through here; what a
// level that did not start means is the caller's to answer, with leave_unplayable_level for all
// but the end of the game.
level_start start_level(level_begin begin, const std::function<void()>& settle = {});

// The one answer to a level that cannot be played (damaged, or gone from where it was): a box tells
// the player, and the game goes back to the main menu. Nothing is marked completed.
void leave_unplayable_level();

// True from the moment a level is won until its number is raised, once its result screen is left:
// a save in between (a termination signal's) must count the win.
extern bool level_won_pending;

// The end of this frame's level: a failure comes before a completion.
enum class level_end { none, failed, complete };
level_end level_end_decision();
// Level failed, game over and level complete, in that order, each with its result screen.
void end_of_level();
