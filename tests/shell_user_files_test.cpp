// The player's folder chosen from the environment, and the paths of the player's files in it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "services/user_files.h"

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

namespace fs = std::filesystem;

// A scratch folder that is the working directory for one test.
class UserFilesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        old_dir_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quillimo_user_files_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::current_path(dir_);
        kept_dir_ = user_files_dir;
    }
    void TearDown() override {
        user_files_dir = kept_dir_;
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }
    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in a folder that start with a dot: a save's temporary or the lock.
    static int hidden_files(const fs::path& folder) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.path().filename().string()[0] == '.';
        return n;
    }
    fs::path dir_, old_dir_;
    std::string kept_dir_;
};

}  // namespace

TEST_F(UserFilesFolder, ACopyIsWholeUnderItsNameOrNotThereAtAll) {
    const std::string bytes(200 * 1024, 'p');
    write(dir_ / "from" / "A.user", bytes);
    fs::create_directory(dir_ / "to");
    ASSERT_TRUE(copy_file_into_place("from/A.user", "to/A.user"));
    EXPECT_EQ(read(dir_ / "to" / "A.user"), bytes);
    EXPECT_EQ(hidden_files(dir_ / "to"), 0) << "no temporary left";
    write(dir_ / "to" / "B.user", "there");
    EXPECT_FALSE(copy_file_into_place("from/A.user", "to/B.user")) << "an existing file is never replaced";
    EXPECT_EQ(read(dir_ / "to" / "B.user"), "there");

    // A copy killed half-way (here by the file size limit, whose signal ends the process as a
    // kill does) leaves no part of the file under its name.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        copy_file_into_place("from/A.user", "to/C.user");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not cut short";
    EXPECT_FALSE(fs::exists(dir_ / "to" / "C.user"));
}

TEST_F(UserFilesFolder, AUserFolderThatIsALinkIsCopiedFromNeverEmptied) {
    write(dir_ / "elsewhere" / "A.user", "ann");
    write(dir_ / "elsewhere" / "notes.txt", "not ours");
    fs::create_symlink("elsewhere", dir_ / "user");
    fs::create_directories(dir_ / "player" / "user");
    user_files_dir = (dir_ / "player").string();
    EXPECT_EQ(move_program_user_files(), 2);
    EXPECT_EQ(read(dir_ / "player" / "user" / "A.user"), "ann");
    EXPECT_EQ(read(dir_ / "elsewhere" / "A.user"), "ann");
    EXPECT_EQ(read(dir_ / "elsewhere" / "notes.txt"), "not ours");
}

TEST_F(UserFilesFolder, OneRunningCopyHoldsThePlayersFolder) {
    fs::create_directories(dir_ / "player" / "user");
    user_files_dir = (dir_ / "player").string();
    // Another process holds the lock: this one cannot take it until that one has ended,
    // however it ended.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        char c = lock_user_files() == 1 ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(go[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(lock_user_files(), 0);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(lock_user_files(), 1);
    EXPECT_EQ(lock_user_files(), 1) << "taken once, held for the run";
    EXPECT_TRUE(fs::exists(dir_ / "player" / "user" / lock_file_name));
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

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
