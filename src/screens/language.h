#pragma once
// Language selection and the logo splash. The texts of the chosen language are a service of their
// own (services/texts.h), which the rules read too.
#include "services/texts.h"

// The language menu, in its own loop until a language is chosen; then loads it. Closing the
// window here quits the game. Returns 0.
int select_language();
// The language menu, then the logo fading in and out over white with the coin sound and two
// notices, until it has faded out, 13 s passed, or a click or a typed character. Returns 0.
int logo_splash();
