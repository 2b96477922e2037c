// The window's icon: kept as an SDL surface once it is set, and given to every window the display
// opens from then on (a switch between window and full screen makes a new window).
#include <SDL.h>

#include <cstring>

#include "platform/display_internal.h"
#include "platform/gfx.h"

namespace {

SDL_Surface* icon = nullptr;

}  // namespace

bool gfx_set_window_icon(const TImageRef& image) {
    TPixmapRef pixels = img_lock_pixels(image, 0, true, false);
    img_unlock_pixels(image, 0);
    if (!pixels) return false;
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, pixels->width, pixels->height, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!made) return false;
    for (int y = 0; y < pixels->height; ++y)
        std::memcpy((uint8_t*)made->pixels + (size_t)y * made->pitch,
                    pixels->pixels.data() + (size_t)y * pixels->pitch, (size_t)pixels->width * 4);
    if (icon) SDL_FreeSurface(icon);
    icon = made;
    gfx_apply_window_icon(gfx_sdl_window());
    return true;
}

void gfx_apply_window_icon(SDL_Window* window) {
    if (window && icon) SDL_SetWindowIcon(window, icon);
}
