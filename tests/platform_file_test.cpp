// Byte streams: the line rules, little-endian numbers and short files, the open modes, embedded
// files, folder listings and the case-insensitive fallback for reading.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/file.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/sys.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own new folder under /tmp, removed again in TearDown. The helpers put and
// get go through the standard streams and not the file_ functions, so what a test plants or finds
// on disk does not depend on the code being tested.
class PlatformFile : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/quillimo_file_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void put(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // bytes are on disk before the test opens the file.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    // A missing file also gives "", so a test that must tell missing from empty has to check
    // existence separately.
    std::string get(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Ends only because reading a line moves the position forward. A null stream counts as being at
// its end and gives no lines.
std::vector<std::string> read_all_lines(const TByteStreamRef& s) {
    std::vector<std::string> lines;
    while (!file_at_end(s)) lines.push_back(file_read_line(s));
    return lines;
}

}  // namespace

TEST_F(PlatformFile, LinesEndAtLfNulOrTheEndAndDropEveryCr) {
    struct Case {
        // Held as std::string because some cases contain a NUL. Those are built with an explicit
        // length, as a bare literal would stop at the first NUL.
        std::string bytes;
        std::vector<std::string> lines;
    };
    // An end mark closes a line and does not open another: "a\nb\n" would be two lines, not three.
    // A lone "\r" still gives one empty line, since the file has a byte to read although that byte
    // is dropped.
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},                          // a last line without its end still counts
        {std::string("a\0b\n", 4), {"a", "b"}},
        {std::string("a\0", 2), {"a"}},
        {"", {}},
        {"\n", {""}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"x\r\r\ny\rz", {"x", "yz"}},
        {"\r", {""}},
        {"caf\xe9\n", {"caf\xe9"}},                    // one Latin-1 character per byte
    };
    for (const Case& c : cases) {
        put("lines.txt", c.bytes);
        auto s = file_open_read(path("lines.txt"));
        ASSERT_TRUE(s);
        EXPECT_EQ(read_all_lines(s), c.lines) << testing::PrintToString(c.bytes);
        // At the end: the position reached the size, and further lines read as empty text.
        EXPECT_EQ(file_pos(s), file_size(s));
        EXPECT_EQ(file_read_line(s), "");
        EXPECT_EQ(file_at_end(s), 1);
    }
}

// The file has 6 bytes: the first line leaves the position at 3, the second at 6, which is the
// size. Seeking to 3 therefore lands on the "c".
TEST_F(PlatformFile, AtEndExactlyWhenThePositionReachesTheSize) {
    put("two.txt", "ab\ncd\n");
    auto s = file_open_read(path("two.txt"));
    EXPECT_EQ(file_at_end(s), 0);
    EXPECT_EQ(file_read_line(s), "ab");
    EXPECT_EQ(file_at_end(s), 0);
    EXPECT_EQ(file_read_line(s), "cd");
    EXPECT_EQ(file_at_end(s), 1);   // reading the final LF got there
    file_seek(s, 3);
    EXPECT_EQ(file_at_end(s), 0);
    EXPECT_EQ(file_read_line(s), "cd");
    file_seek(s, 1000);             // seeks are kept inside the file
    EXPECT_EQ(file_pos(s), 6);
}

TEST_F(PlatformFile, NumbersRoundTripLittleEndian) {
    const int32_t ints[] = {0, 1, -1, 123456, INT32_MIN, INT32_MAX};
    const float floats[] = {0.0f, 1.0f, -1.5f, 0.7f, 1e-30f, 3.4e38f};
    auto w = file_open_write(path("n.dat"));
    ASSERT_TRUE(w);
    for (int32_t v : ints) file_write_i32(w, v);
    for (float v : floats) file_write_f32(w, v);
    // A text line between numbers: reading it back must consume exactly "name" and its CR LF, 6
    // bytes, or the number after it would be read from the wrong offset.
    file_write_line(w, "name");
    file_write_i32(w, 0x01020304);
    file_close(w);

    auto r = file_open_read(path("n.dat"));
    for (int32_t v : ints) EXPECT_EQ(file_read_i32(r), v);
    // Exact comparison is intended: the four bytes of a float are stored unchanged, so even 0.7f
    // must come back identical.
    for (float v : floats) EXPECT_EQ(file_read_f32(r), v);
    EXPECT_EQ(file_read_line(r), "name");
    EXPECT_EQ(file_read_i32(r), 0x01020304);
    EXPECT_EQ(file_at_end(r), 1);

    std::string bytes = get("n.dat");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x04\x03\x02\x01");
    // The second integer, 1, starts at offset 4. The length is given because the expected bytes
    // contain NULs.
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x01\0\0\0", 4));
    // Six integers take 24 bytes and 0.0f another 4, so 1.0f starts at offset 28. Its bit pattern
    // 0x3f800000 is stored lowest byte first.
    EXPECT_EQ(bytes.substr(6 * 4 + 4, 4), std::string("\0\0\x80\x3f", 4));   // 1.0f
}

// A number cut short uses up the bytes that are left. In the last case 7 takes four bytes, the
// next read finds only two and gives 0, and the stream is then at its end, not stuck before the
// remainder.
TEST_F(PlatformFile, NumbersPastTheEndReadAsZero) {
    struct Case { std::string bytes; int32_t first, second; };
    const Case cases[] = {
        {"", 0, 0},
        {"\x05", 0, 0},                                 // a partial value reads as 0 outright
        {std::string("\x07\0\0\0\x01\x02", 6), 7, 0},
    };
    for (const Case& c : cases) {
        put("short.dat", c.bytes);
        auto s = file_open_read(path("short.dat"));
        EXPECT_EQ(file_read_i32(s), c.first);
        EXPECT_EQ(file_read_i32(s), c.second);
        EXPECT_EQ(file_read_f32(s), 0.0f);
        EXPECT_EQ(file_at_end(s), 1);
        EXPECT_EQ(file_read_line(s), "");
    }
}

TEST_F(PlatformFile, LinesAreWrittenWithCrLfOneBytePerCharacter) {
    auto w = file_open_write(path("out.txt"));
    file_write_line(w, "a\xe9");
    file_write_line(w, "");
    file_close(w);
    file_write_line(w, "after close");   // a closed stream writes nothing
    EXPECT_EQ(get("out.txt"), "a\xe9\r\n\r\n");

    // Open for writing again: truncated.
    w = file_open_write(path("out.txt"));
    // Closing puts the new file in place even when nothing was written, so the old content gives
    // way to an empty file.
    file_close(w);
    EXPECT_EQ(get("out.txt"), "");
}

// file_open needs an existing file, so file_create_empty has to come first. The stream it gives
// both reads and writes, and its writes reach the disk at once, whereas file_open_write shows its
// result only after the close.
TEST_F(PlatformFile, OpenForReadAndWriteNeverCreatesAndAppendsAtTheEnd) {
    EXPECT_EQ(file_open(path("log.txt")), nullptr);
    EXPECT_FALSE(fs::exists(path("log.txt")));

    file_create_empty(path("log.txt"));
    auto s = file_open(path("log.txt"));
    ASSERT_TRUE(s);
    EXPECT_EQ(file_size(s), 0);
    file_write_line(s, "one");
    EXPECT_EQ(get("log.txt"), "one\r\n");   // on disk before the call returns
    file_close(s);

    s = file_open(path("log.txt"));
    // "one" with its CR LF takes 5 bytes, so writing starts at offset 5 and the second line brings
    // the size to 10.
    file_seek(s, file_size(s));
    file_write_line(s, "two");
    EXPECT_EQ(file_size(s), 10);
    file_seek(s, 0);
    EXPECT_EQ(file_read_line(s), "one");
    file_close(s);
    EXPECT_EQ(get("log.txt"), "one\r\ntwo\r\n");

    // Creating empty replaces what was there.
    file_create_empty(path("log.txt"));
    EXPECT_EQ(get("log.txt"), "");
}

TEST_F(PlatformFile, FailedOpensGiveNullAndNullStreamsAreHarmless) {
    EXPECT_EQ(file_open_read(path("missing.txt")), nullptr);
    EXPECT_EQ(file_open_write(path("no_folder/x.user")), nullptr);
    EXPECT_FALSE(fs::exists(path("no_folder")));
    EXPECT_EQ(file_open_read(dir.string()), nullptr);   // a folder is not a file

    // Reads from a null stream give zero or empty text and file_at_end gives 1, so a loop that
    // reads until the end stops at once, even if the open failed and nobody checked.
    TByteStreamRef none;
    file_write_line(none, "x");
    file_write_i32(none, 1);
    file_write_f32(none, 1.0f);
    file_seek(none, 3);
    file_close(none);
    EXPECT_EQ(file_read_line(none), "");
    EXPECT_EQ(file_read_i32(none), 0);
    EXPECT_EQ(file_read_f32(none), 0.0f);
    EXPECT_EQ(file_size(none), 0);
    EXPECT_EQ(file_pos(none), 0);
    EXPECT_EQ(file_at_end(none), 1);
}

// A named pipe with no writer blocks a plain open for ever; every reader must refuse it at once.
TEST_F(PlatformFile, NamedPipesAreRefusedWithoutWaiting) {
    // One pipe for each kind of reader: plain bytes, picture, font and sound. A reader that opened
    // its pipe the plain way would hang the test instead of failing it.
    for (const char* name : {"pipe.dat", "pipe.png", "pipe.TTF", "pipe.ogg"})
        ASSERT_EQ(mkfifo(path(name).c_str(), 0600), 0);
    EXPECT_EQ(file_open_read(path("pipe.dat")), nullptr);
    EXPECT_EQ(file_open_read(path("PIPE.DAT")), nullptr);   // the case fallback finds it too
    EXPECT_EQ(file_open(path("pipe.dat")), nullptr);
    EXPECT_FALSE(file_exists(path("pipe.dat")));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(file_read_bytes(path("pipe.dat"), bytes));
    EXPECT_EQ(img_load(path("pipe.png"), 0), nullptr);
    EXPECT_EQ(font_load(path("pipe.TTF"), 16, 4), nullptr);
    EXPECT_EQ(snd_load(path("pipe.ogg"), 0), nullptr);
}

// A kill in the middle of a save leaves its temporary file; the next start removes the stale
// ones, and no listing ever shows them.
TEST_F(PlatformFile, StaleSaveTemporariesAreRemovedAndNeverListed) {
    // Both names have the prefix followed by six characters, as a save's temporary has. The name
    // ending in notes.txt shares only the prefix and must be treated as an ordinary file.
    const std::string stale = ".quillimo-save-Ab12Cd", fresh = ".quillimo-save-Zz99yy";
    for (const std::string& name : {stale, fresh, std::string("P.user"), std::string(".quillimo-save-notes.txt")})
        put(name, "x");
    put(".quillimo-save-OLDdir", "");
    fs::remove(path(".quillimo-save-OLDdir"));
    fs::create_directory(path(".quillimo-save-OLDdir"));   // only files are removed
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    // Everything but the fresh temporary is dated five minutes back. Age alone then separates
    // stale from fresh, and P.user shows that age without the name pattern is not enough for
    // removal.
    for (const std::string& name : {stale, std::string("P.user"), std::string(".quillimo-save-notes.txt"),
                                    std::string(".quillimo-save-OLDdir")})
        fs::last_write_time(path(name), old_time);

    auto listing = file_dir_open(dir.string());
    std::vector<std::string> names;
    for (std::string n = file_dir_next(listing); !n.empty(); n = file_dir_next(listing)) names.push_back(n);
    // The listing goes by name alone: it leaves out the fresh temporary and even the folder whose
    // name fits the pattern. Removal also asks for a file of some age.
    EXPECT_EQ(names, (std::vector<std::string>{".quillimo-save-notes.txt", "P.user"}));

    EXPECT_EQ(file_remove_stale_saves(dir.string()), 1);
    EXPECT_FALSE(fs::exists(path(stale)));
    EXPECT_TRUE(fs::exists(path(fresh)));   // may belong to a save still running
    EXPECT_TRUE(fs::exists(path("P.user")));
    EXPECT_TRUE(fs::exists(path(".quillimo-save-notes.txt")));
    EXPECT_TRUE(fs::is_directory(path(".quillimo-save-OLDdir")));
    EXPECT_EQ(file_remove_stale_saves(path("missing")), 0);
}

// This needs a file system that tells upper from lower case, since EXACT.user and exact.user must
// exist side by side. The fallback compares whole names, so bobby.user does not find Bob.user.
TEST_F(PlatformFile, ReadingFallsBackToACaseInsensitiveMatch) {
    put("Bob.user", "bob\n");
    put("EXACT.user", "upper\n");
    put("exact.user", "lower\n");
    auto s = file_open_read(path("BOB.USER"));
    ASSERT_TRUE(s);
    EXPECT_EQ(file_read_line(s), "bob");
    EXPECT_TRUE(file_exists(path("bob.user")));
    EXPECT_EQ(file_read_line(file_open_read(path("exact.user"))), "lower");   // an exact name wins
    EXPECT_EQ(file_read_line(file_open_read(path("EXACT.user"))), "upper");
    EXPECT_FALSE(file_exists(path("bobby.user")));
}

TEST_F(PlatformFile, EmbeddedFilesOpenReadOnly) {
    // The text line takes bytes 0 to 3, the "x" is byte 4, and the little-endian number 1 fills
    // bytes 5 to 8, hence the later seek to 5.
    static const unsigned char bytes[] = {'h', 'i', '\r', '\n', 'x', 1, 0, 0, 0};
    sys_embed_file("test.bin", bytes, sizeof bytes);
    auto s = file_open_read("incbin::test.bin");
    ASSERT_TRUE(s);
    EXPECT_EQ(file_size(s), 9);
    EXPECT_EQ(file_read_line(s), "hi");
    file_write_line(s, "ignored");
    EXPECT_EQ(file_size(s), 9);
    file_seek(s, 5);
    EXPECT_EQ(file_read_i32(s), 1);
    EXPECT_EQ(file_at_end(s), 1);
    EXPECT_EQ(bytes[0], 'h');

    EXPECT_TRUE(file_exists("incbin::test.bin"));
    EXPECT_EQ(file_open_read("incbin::other.bin"), nullptr);
    EXPECT_EQ(file_open_write("incbin::test.bin"), nullptr);
    EXPECT_EQ(file_open("incbin::test.bin"), nullptr);
}

TEST_F(PlatformFile, FolderListingAndWorkingDir) {
    // Created in reverse order to show that the listing is sorted. Folders are listed along with
    // files.
    put("b.lang", "");
    put("a.lang", "");
    fs::create_directory(dir / "c");
    auto d = file_dir_open(dir.string());
    ASSERT_TRUE(d);
    std::vector<std::string> names;
    for (std::string n; !(n = file_dir_next(d)).empty();) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"a.lang", "b.lang", "c"}));
    EXPECT_EQ(file_dir_next(d), "");
    file_dir_close(d);
    // A closed listing behaves like a finished one and gives an empty name, the same value that
    // ends the loop above.
    EXPECT_EQ(file_dir_next(d), "");

    // Captures whatever the failed open may print, to keep it out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(file_dir_open(path("missing")), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(file_dir_next(nullptr), "");
    file_dir_close(nullptr);

    std::string wd = file_working_dir();
    EXPECT_EQ(fs::path(wd), fs::current_path());
    // The path has no slash at its end, so a caller must add one before appending a file name.
    EXPECT_NE(wd.back(), '/');
}

// A save replaces the old file only once every byte is written: a write that fails (here: the file
// size limit, as a full disk would) keeps what was saved before, and no temporary file stays behind.
TEST_F(PlatformFile, AFailedSaveKeepsTheOldFile) {
    put("p.user", "old profile");

    auto s = file_open_write(path("p.user"));
    ASSERT_NE(s, nullptr);
    file_write_line(s, "new");
    EXPECT_EQ(get("p.user"), "old profile");      // nothing replaced before the close
    file_close(s);
    EXPECT_EQ(get("p.user"), "new\r\n");

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error instead, which is what the test needs.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The line below
    // needs 36 bytes with its CR LF, well over 8.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    s = file_open_write(path("p.user"));
    ASSERT_NE(s, nullptr);
    file_write_line(s, "a line far longer than eight bytes");
    file_close(s);
    // The limit holds for the whole process, so it is put back before later tests write files.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(get("p.user"), "new\r\n");
    int entries = 0;
    // Counts with the standard iterator because file_dir_next hides save temporaries and would
    // miss one left behind.
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

// The missing folder is reported at the open, before the caller has written anything, and the
// folder is not created.
TEST_F(PlatformFile, SavingIntoAMissingFolderGivesNull) {
    EXPECT_EQ(file_open_write(path("no_such_folder/p.user")), nullptr);
    EXPECT_FALSE(fs::exists(dir / "no_such_folder"));
}
