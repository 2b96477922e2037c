// The debug log: header, one line per message with the time prefix, reopened for every line,
// and silent while off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "services/log.h"
#include "text_pattern.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR that ends each log line, since getline removes only the LF; the tests
// compare against "\r" for that reason. A file that cannot be opened gives an empty vector, not an
// error.
std::vector<std::string> read_lines(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Each test gets its own path inside a scratch folder. The process id in the folder's name keeps
// test processes running at the same time apart.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("quillimo_log_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = dir / "test_log.txt";
    }
    void TearDown() override
    {
        // The log's switch and path are globals that outlive the test, so both are reset here
        // before the folder they point into is deleted.
        log_enabled = 0;
        log_path.clear();
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path path;
};


TEST_F(LogTest, HeaderThenMessagesEachOnDiskWithTimePrefixAndCrLf)
{
    // Capturing starts before open_log because the header lines are echoed to the console as well.
    // Every capture has to be ended by GetCapturedStdout, as gtest allows only one at a time.
    testing::internal::CaptureStdout();
    open_log(path.string());
    write_log("first message");
    // On disk before write_log returns: read it back without closing anything.
    std::vector<std::string> lines = read_lines(path);
    write_log("");
    std::string console = testing::internal::GetCapturedStdout();

    // Four header lines and one message; the empty message was written after this read. ASSERT
    // stops the test here, before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(matches_pattern(line, "##:##:## : *")) << line;
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r') << "lines end in CR LF";
    }
    // The time prefix is 11 characters, 8 for the clock and 3 for " : ", so substr(11) is the
    // message with its CR.
    EXPECT_TRUE(matches_pattern(lines[0].substr(11), "LOG FILE: ## @@@ #### - ##:##:##\r")) << lines[0];
    EXPECT_EQ(lines[1].substr(11), std::string(46, '-') + "\r");
    EXPECT_TRUE(matches_pattern(lines[2].substr(11), "Free memory: GC COLLECT #*\r")) << lines[2];
    EXPECT_TRUE(matches_pattern(lines[3].substr(11), "GCMemAlloced            #*\r")) << lines[3];
    EXPECT_EQ(lines[4].substr(11), "first message\r");

    // An empty message leaves only the time and " : ".
    lines = read_lines(path);
    ASSERT_EQ(lines.size(), 6u);
    // 11 characters of prefix plus the CR.
    EXPECT_EQ(lines[5].size(), 12u);
    EXPECT_TRUE(matches_pattern(lines[5], "##:##:## : \r"));

    // The console gets the message alone, without the time.
    EXPECT_NE(console.find("first message\r\n"), std::string::npos);
    EXPECT_EQ(console.find(" : first message"), std::string::npos);
}

TEST_F(LogTest, DeletedFileIsCreatedAgainByTheNextLine)
{
    testing::internal::CaptureStdout();
    open_log(path.string());
    fs::remove(path);
    write_log("after delete");
    write_log("and on");
    testing::internal::GetCapturedStdout();

    std::vector<std::string> lines = read_lines(path);
    // Only the two messages: a file created again by write_log does not get the header a second
    // time.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(11), "after delete\r");
    EXPECT_EQ(lines[1].substr(11), "and on\r");
}

TEST_F(LogTest, OpeningAgainStartsTheFileAfresh)
{
    testing::internal::CaptureStdout();
    open_log(path.string());
    write_log("old run");
    open_log(path.string());
    testing::internal::GetCapturedStdout();
    // Just the four header lines, so "old run" and the first header are gone.
    EXPECT_EQ(read_lines(path).size(), 4u);
}

TEST_F(LogTest, MissingFolderKeepsTheConsoleCopy)
{
    testing::internal::CaptureStdout();
    open_log((dir / "no such folder" / "log.txt").string());
    write_log("still shown");
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("still shown"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "no such folder"));
}

TEST_F(LogTest, ClosingLinesAfterTheMessages)
{
    testing::internal::CaptureStdout();
    open_log(path.string());
    log_end_of_program();
    testing::internal::GetCapturedStdout();
    std::vector<std::string> lines = read_lines(path);
    // Four header lines, then five closing ones: two on memory, a rule, the end line and another
    // rule.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_TRUE(matches_pattern(lines[4].substr(11), "Free memory: GC COLLECT #*\r")) << lines[4];
    EXPECT_TRUE(matches_pattern(lines[5].substr(11), "GCMemAlloced            #*\r")) << lines[5];
    EXPECT_EQ(lines[6].substr(11), std::string(31, '-') + "\r");
    EXPECT_TRUE(matches_pattern(lines[7].substr(11), "##:##:## End of Program\r")) << lines[7];
    EXPECT_EQ(lines[8].substr(11), std::string(31, '-') + "\r");
}

TEST_F(LogTest, OffWritesNothingAnywhere)
{
    log_enabled = 0;
    // With a usable path set, the missing file at the end can only come from the switch being off.
    log_path = path.string();
    testing::internal::CaptureStdout();
    write_log("hidden");
    log_end_of_program();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LogTest, HighCharactersGoAsOneByteToTheFileAndUtf8ToTheConsole)
{
    testing::internal::CaptureStdout();
    open_log(path.string());
    // E9 is é in Latin-1; the same letter in UTF-8 is the two bytes C3 A9 expected on the console.
    write_log("caf\xE9");
    std::string console = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines = read_lines(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].substr(11), "caf\xE9\r");
    EXPECT_NE(console.find("caf\xC3\xA9"), std::string::npos);
}

}  // namespace
