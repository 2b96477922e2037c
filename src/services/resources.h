#pragma once
// Every picture, sound and font loaded once at start-up and kept for the whole run.
// Pictures are integer image handles (0 = none, resolved at each use); sounds and fonts are
// shared references (null = failed to load).
// No caller tests a handle before using it: handle 0 resolves to a null picture, which the platform
// draws as nothing and measures as 0 x 0, so a missing picture just leaves a gap on screen.
#include <string>

#include "platform/font.h"
#include "platform/sound.h"

// Pictures, in load order.
extern int logo_image;          // embedded logo, 4 frames of 128x128
extern int minimap_image;       // blank 64x64, one pixel per map cell
extern int base_image;
extern int arrived_image;
extern int shapes_image;
extern int hand_image;
extern int tileset_image;
extern int player_image;
extern int comandi_image;
extern int commands_image;
extern int background_image;
extern int command_bar_image;
extern int teleporter_image;
extern int fx_image;
extern int star_image;
extern int accelerator_image;
extern int smoke_image;
extern int title_image;
extern int other_image;
extern int result_image;
extern int enemy_image;
extern int bonus_image;
extern int parchment_image;
extern int menu_image;          // button frames of every menu

// Sounds, in load order.
extern TSoundClipRef title_song;
extern TSoundClipRef world_music;
extern TSoundClipRef go_sound;
extern TSoundClipRef failed_music;
extern TSoundClipRef applause_music;
extern TSoundClipRef gameover_music;
extern TSoundClipRef click_sound;
extern TSoundClipRef click_x_sound;
extern TSoundClipRef wrong_sound;
extern TSoundClipRef magic3_sound;
extern TSoundClipRef magic41_sound;
extern TSoundClipRef magic1_sound;
extern TSoundClipRef move_sound;
extern TSoundClipRef alarm_sound;
extern TSoundClipRef complete_sound;
extern TSoundClipRef destroy_sound;
extern TSoundClipRef accelerator_sound;
extern TSoundClipRef teleporter_sound;
extern TSoundClipRef glyph_sound;
extern TSoundClipRef sequence_ok_sound;

// Fonts: "gfx/zeroes.TTF" at 18 and 24 pixels.
extern TGlyphFontRef font_small;
extern TGlyphFontRef font_large;

// Loads the board and screen pictures (base_image .. parchment_image) after the display opens.
int load_graphics();
// One-frame picture; returns its handle, or 0 and the line "IMAGE ERROR: " + path.
int load_image_logged(const std::string& path, int flags);
// Picture cut into `count` cells of cell_w x cell_h starting at cell `first`; 0 and a log line on failure.
int load_anim_image_logged(const std::string& path, int cell_w, int cell_h, int first, int count, int flags);
// Sound decoded whole; null and "SOUND: " + path + " Failed to load!" on failure.
TSoundClipRef load_sound_logged(const std::string& path);

// Starts decoding the files of load_graphics and load_menu_image on worker threads, so that the
// decoding runs while the sounds decode; the pictures still load at their own steps, in order.
void decode_graphics_ahead();
// The start-up pieces that stand outside load_graphics, kept here beside their tables.
void load_logo_image();         // the embedded logo, before any display exists
void create_minimap_image();    // the blank 64x64 mini-map picture
void load_startup_sounds();     // the twenty sounds, in order
void load_menu_image();         // the menu button strip, logged as "Menu Image: " + handle
void load_fonts();              // both fonts; font_small becomes current when it loaded
