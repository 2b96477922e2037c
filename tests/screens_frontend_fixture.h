#pragma once
// Shared set-up of the screen tests: a scratch game folder that borrows the staged pictures, sounds,
// texts and levels, a dummy 640x480 display, the start-up pictures, fonts and effect templates, the
// English texts, and scripted input on the virtual clock (the screens run their own loops, so
// their input has to arrive frame by frame while they run).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "flow/game_flow.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/sys.h"
#include "platform/testmode.h"
#include "screens/language.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "services/sound_pool.h"
#include "widgets/effect_setup.h"
#include "widgets/effects.h"
#include "widgets/fades_notices.h"
#include "widgets/menu.h"
#include "widgets/particles.h"
#include "world/model.h"
#include "world_fixture.h"

class FrontEndScreen : public ::testing::Test {
protected:
    // Folders of the staged game the scratch folder links to; a test may leave one out.
    virtual bool link_maps() const { return true; }

    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "quillimo_screens_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        const std::filesystem::path stage = QUILLIMO_STAGE_DIR;
        for (const char* folder : {"gfx", "music", "game"})
            std::filesystem::create_directory_symlink(stage / folder, dir_ / folder);
        if (link_maps())
            std::filesystem::create_directory_symlink(stage / "maps", dir_ / "maps");
        else
            std::filesystem::create_directories(dir_ / "maps");
        std::filesystem::create_directories(dir_ / "user");
        std::filesystem::current_path(dir_);
        open_log((dir_ / "log.txt").string());

        fresh_world();
        ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0));
        screen_width = 640;
        screen_height = 480;
        big_screen_mode = 0;
        screen_center_x = 320;
        screen_center_y = 240;
        load_run_resources();
        if (font_small) font_select(font_small);
        read_text_table("game/English.lang", lang_text);
        language_code = "English";
        clear_notices();
        clear_menus();
        clear_particles();
        game_state = 3;
    }

    void TearDown() override {
        stop_script();
        clear_menus();
        clear_notices();
        clear_particles();
        log_enabled = 0;
        gfx_close();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
        fresh_world();
    }

    // Input from now on comes from this script, frame by frame, on a virtual clock that starts
    // afresh at 10,000,000 ms. Frames count the presents from here.
    void start_script(const std::string& script) {
        const std::string path = (dir_ / "script.txt").string();
        std::ofstream(path, std::ios::binary) << script;
        setenv("QUILLIMO_SCRIPT", path.c_str(), 1);
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        testmode_init();
        reset_input();
    }
    static void stop_script() {
        unsetenv("QUILLIMO_SCRIPT");
        unsetenv("QUILLIMO_TEST_CLOCK");
        testmode_init();
        reset_input();
    }
    static void reset_input() {
        inp_clear_keys();
        inp_clear_mouse();
        sys_close_requested();
        inp_feed_pointer(0, 0);
    }

    // A left click at (x, y): the pointer moves on `frame`, the button goes down on the next frame
    // and up on the one after.
    static std::string click(int frame, int x, int y) {
        std::ostringstream s;
        s << frame << " move " << x << " " << y << "\n"
          << frame + 1 << " press 1\n"
          << frame + 2 << " release 1\n";
        return s.str();
    }
    static std::string escape(int frame) {
        std::ostringstream s;
        s << frame << " key 27 down\n" << frame + 1 << " key 27 up\n";
        return s.str();
    }

    void write_file(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / path, std::ios::binary) << text;
    }
    std::string log_text() const {
        std::ifstream in(dir_ / "log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool log_has(const std::string& text) const { return log_text().find(text) != std::string::npos; }

    std::filesystem::path dir_;
    std::filesystem::path old_dir_;

private:
    // Pictures, fonts, channels and effect templates are made once: they outlive any display.
    static void load_run_resources() {
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        init_sound_channels(10);
        music_channel = snd_new_channel();
        click_channel = snd_new_channel();
        spare_channel = snd_new_channel();
        alarm_channel = snd_new_channel();
        load_startup_sounds();
        for (teffect_ref* fx : {&fx_celebration, &fx_sparkle, &fx_rain, &fx_result_zoom, &fx_magic_banner,
                                &fx_destroy, &fx_trigger, &fx_teleport, &fx_puff, &fx_arrived,
                                &fx_token_added, &fx_magic_pick, &fx_star_rain, &fx_glyph,
                                &fx_star_burst, &fx_bonus_fountain, &fx_bonus_hit})
            if (!*fx) *fx = create_effect();
        load_graphics();
        setup_effects();
        load_menu_image();
        load_fonts();
    }
};

// The entries of a menu, top to bottom.
inline std::vector<tmenu_ref> menu_entries(const tmenu_ref& menu) {
    std::vector<tmenu_ref> out;
    for (TListCursor<tmenu> cur(*menu->entries); auto e = cur.next();) out.push_back(e);
    return out;
}
