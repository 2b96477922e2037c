// The player's folder chosen from the environment, and the paths of the player's files in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/user_files.h"

namespace {

// Sets or clears (nullptr) a variable for one scope.
struct ScopedEnv {
    std::string name;
    std::string old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (had) old = v;
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~ScopedEnv() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

}  // namespace

TEST(UserFiles, TheFolderComesFromTheEnvironment) {
    const struct {
        const char *own, *data_home, *home;
        std::string dir;
        bool made;
    } cases[] = {
        {"/t/own", "/x", "/h", "/t/own", false},              // taken as it is, never made
        {"", "/x", "/h", "/x/quillimo", true},                // empty: not set
        {nullptr, "/x", "/h", "/x/quillimo", true},
        {nullptr, "x/relative", "/h", "/h/.local/share/quillimo", true},   // a relative one is ignored
        {nullptr, "", "/h", "/h/.local/share/quillimo", true},
        {nullptr, nullptr, "/h", "/h/.local/share/quillimo", true},
        {nullptr, nullptr, nullptr, "", false},               // nowhere to go: the program's folder
    };
    for (const auto& c : cases) {
        ScopedEnv own("QUILLIMO_USER_DIR", c.own), data("XDG_DATA_HOME", c.data_home), home("HOME", c.home);
        bool made = !c.made;
        EXPECT_EQ(choose_user_files_dir(made), c.dir);
        EXPECT_EQ(made, c.made) << c.dir;
    }
}

TEST(UserFiles, PlayerFilesKeepTheirRelativeNamesInsideTheFolder) {
    const std::string kept = user_files_dir;
    user_files_dir = "";
    EXPECT_EQ(user_file("user/hiscore.dat"), "user/hiscore.dat");
    user_files_dir = "/home/p/.local/share/quillimo";
    EXPECT_EQ(user_file("user/hiscore.dat"), "/home/p/.local/share/quillimo/user/hiscore.dat");
    EXPECT_EQ(user_file("game/19 Dec 2026_log.txt"), "/home/p/.local/share/quillimo/game/19 Dec 2026_log.txt");
    user_files_dir = kept;
}
