#pragma once
// One function per picture file; each draws its sheet and writes it into the gfx folder `dir`.
// They return false when the file could not be written.
#include <cstdint>
#include <string>
#include <vector>

// Board objects.
bool sheet_commands(const std::string& dir);      // commands_644.png
bool sheet_tokens(const std::string& dir);        // comandi.png
bool sheet_shapes(const std::string& dir);        // shapes.png
bool sheet_teleporter(const std::string& dir);    // teleporter.png
bool sheet_accelerator(const std::string& dir);   // accelerator.png
bool sheet_specials(const std::string& dir);      // enemy_all.png
bool sheet_bonus(const std::string& dir);         // bonus_12.png

// Creatures, both looks.
bool sheet_creatures(const std::string& dir, int look);   // player21.png / player22.png

// Particles and result pictures.
bool sheet_fx(const std::string& dir);            // FX_GLOBAL.png
bool sheet_star(const std::string& dir);          // star.png
bool sheet_smoke(const std::string& dir);         // smoke_1.png
bool sheet_arrived(const std::string& dir);       // arrived.png
bool sheet_result(const std::string& dir);        // result.png

// Screens and interface.
bool sheet_backdrop(const std::string& dir);      // base2.png
bool sheet_title(const std::string& dir);         // title23.png
bool sheet_command_bar(const std::string& dir);   // command_bar_45.png
bool sheet_parchment(const std::string& dir);     // pergamena.png
bool sheet_menu(const std::string& dir);          // menu1.png
bool sheet_pattern_tiles(const std::string& dir); // sfondo.png
bool sheet_tutorial(const std::string& dir);      // tutorial.png
bool sheet_hand(const std::string& dir);          // hand.png
bool sheet_goal_panel(const std::string& dir);    // other.png

// Tile sets (back_1.png, back_2.png, ...) and the ten world backgrounds (world_0 .. world_9).
bool sheet_tilesets(const std::string& dir);
bool sheet_worlds(const std::string& dir);

// The desktop icon: quillimo_16.png .. quillimo_256.png (16, 32, 48, 64, 128, 256 px) and the
// scalable quillimo.svg, written into `dir`.
bool write_icons(const std::string& dir);

// The embedded logo as PNG bytes.
std::vector<uint8_t> logo_png();
