// Every unit test runs headless: no window and no sound device, unless the caller chose drivers.
#include <cstdlib>

namespace {
const bool drivers_chosen = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
