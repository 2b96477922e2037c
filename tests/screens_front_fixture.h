#pragma once
// Shared set-up of the language, start and profile screen tests: a scratch working folder, a
// 640x480 dummy display, a blank button strip so that menus can be clicked, a log the test can
// read back, and scripted input on the virtual clock (the screens run their own loops, so input
// has to arrive frame by frame while they run).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/handles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sys.h"
#include "platform/testmode.h"
#include "services/display.h"
#include "services/log.h"
#include "services/resources.h"
#include "widgets/fades_notices.h"
#include "widgets/menu.h"

class FrontScreen : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "quillimo_front_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        if (gfx_width() != 640 || gfx_height() != 480) {
            ASSERT_TRUE(gfx_open(640, 480, 0, 60, 0));
        }
        if (menu_image == 0) menu_image = rt_handle_acquire(img_create(128, 32, 14, -1));
        screen_width = 640;
        screen_height = 480;
        screen_center_x = 320;
        screen_center_y = 240;
        big_screen_mode = 0;
        reset_input();
        open_log((dir_ / "log.txt").string());
    }
    void TearDown() override {
        log_enabled = 0;
        clear_menus();
        clear_notices();
        unsetenv("QUILLIMO_SCRIPT");
        unsetenv("QUILLIMO_TEST_CLOCK");
        unsetenv("QUILLIMO_FAIL_DISPLAY");
        testmode_init();
        reset_input();
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    static void reset_input() {
        inp_clear_keys();
        inp_clear_mouse();
        sys_close_requested();
        inp_feed_pointer(0, 0);
    }

    // Input from now on comes from this script, frame 1 being the next present; the clock is
    // virtual, so the screens' paced presents cost no real time.
    void script(const std::string& lines, const char* fail_displays = nullptr) {
        std::string path = (dir_ / "script.txt").string();
        std::ofstream(path, std::ios::binary) << lines;
        setenv("QUILLIMO_SCRIPT", path.c_str(), 1);
        setenv("QUILLIMO_TEST_CLOCK", "1", 1);
        if (fail_displays) setenv("QUILLIMO_FAIL_DISPLAY", fail_displays, 1);
        testmode_init();
    }

    // A left click at (x, y): the pointer moves after present f, the button goes down after
    // f + 1 and up after f + 2, so the screen sees the press in frame f + 2.
    static std::string click(int frame, int x, int y) {
        return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
               std::to_string(frame + 1) + " press 1\n" + std::to_string(frame + 2) + " release 1\n";
    }

    void write_file(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((dir_ / path).parent_path());
        std::ofstream(dir_ / path, std::ios::binary) << bytes;
    }
    std::string read_file(const std::string& path) const {
        std::ifstream in(dir_ / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(dir_ / path); }
    bool log_has(const std::string& text) const { return read_file("log.txt").find(text) != std::string::npos; }

    // Little-endian bytes as the profile file holds them.
    static std::string le32(uint32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    }
    static std::string lef(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return le32(v);
    }

    std::filesystem::path dir_;
    std::filesystem::path old_dir_;
};
