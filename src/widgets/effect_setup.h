#pragma once
// The seventeen effect templates of the game. Start-up makes them with create_effect in the
// order below, before the display opens; setup_effects configures them once the pictures are in.
#include "widgets/effects.h"

extern teffect_ref fx_celebration;     // the celebration screen's coloured sparks
extern teffect_ref fx_sparkle;         // a glyph taken; every object on a result screen
extern teffect_ref fx_rain;            // game over and level failed
extern teffect_ref fx_result_zoom;     // the result picture (its frame is set before each use)
extern teffect_ref fx_magic_banner;    // a bonus banner (its frame is set before each use)
extern teffect_ref fx_destroy;         // a creature lost; a bridge put down
extern teffect_ref fx_trigger;         // trigger actions and two bonuses
extern teffect_ref fx_teleport;        // both ends of a teleport
extern teffect_ref fx_puff;            // a generator releases a creature; a placed command goes
extern teffect_ref fx_arrived;         // a creature saved at an OUT
extern teffect_ref fx_token_added;     // a token joins the bar; a random bonus appears
extern teffect_ref fx_magic_pick;      // a magic bonus taken (replaced by setup_effects)
extern teffect_ref fx_star_rain;       // level complete
extern teffect_ref fx_glyph;           // the glyph row's slot of a glyph taken
extern teffect_ref fx_star_burst;      // the celebration screen's stars
extern teffect_ref fx_bonus_fountain;  // the bonus game's fountains
extern teffect_ref fx_bonus_hit;       // a sprite hit in the bonus game

// Configures every template (called once, after the start-up pictures are loaded); returns 0.
int setup_effects();
