// The high-score table: its file (round trip, byte layout, missing, short and damaged files, a
// missing "user/" folder), the insertion of a finished game, and the right-aligned numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/hiscores.h"
#include "screens/profiles.h"
#include "services/log.h"
#include "world/model.h"

namespace fs = std::filesystem;

namespace {

// One row gathered from the five parallel hiscore arrays. The defaulted equality covers the five
// fields, so a single EXPECT_EQ checks a whole row.
struct entry {
    int score;
    int level;
    std::string name;
    int completed;
    int time;
    bool operator==(const entry&) const = default;
};

// GoogleTest finds this operator through the namespace of entry and prints readable rows on a
// failed comparison instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const entry& e)
{
    return out << "{" << e.score << ", " << e.level << ", \"" << e.name << "\", " << e.completed << ", " << e.time << "}";
}

// The order must follow the fields of entry: four of the five are int, so two swapped values would
// still compile.
entry table_entry(int i)
{
    return {hiscore_scores[i], hiscore_levels[i], hiscore_names[i], hiscore_completed[i], hiscore_times[i]};
}

void set_entry(int i, const entry& e)
{
    hiscore_scores[i] = e.score;
    hiscore_levels[i] = e.level;
    hiscore_names[i] = e.name;
    hiscore_completed[i] = e.completed;
    hiscore_times[i] = e.time;
}

std::vector<int> scores()
{
    return std::vector<int>(hiscore_scores, hiscore_scores + hiscore_entries);
}

void empty_table()
{
    for (int i = 0; i < hiscore_entries; ++i) set_entry(i, {0, 0, "", 0, 0});
}

// Row i scores 10000 - 1000 * i, so the ten rows run from 10000 down to 1000, already sorted from
// best to worst.
void default_table()
{
    for (int i = 0; i < hiscore_entries; ++i) set_entry(i, {10000 - 1000 * i, 1, "Quillimo", 0, 0});
}

void append_i32(std::string& bytes, int32_t v)
{
    // Shifting the unsigned copy gives the two's complement bytes of negative values too: -5
    // becomes fb ff ff ff, and 700 (0x2bc) becomes bc 02 00 00.
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>((u >> (8 * k)) & 0xff);
}

// A record takes 18 bytes plus the name: four 4-byte numbers and CR LF. The name has no length
// field, so its line end alone marks where the next number starts.
std::string record_bytes(const entry& e)
{
    std::string bytes;
    append_i32(bytes, e.score);
    append_i32(bytes, e.level);
    bytes += e.name + "\r\n";
    append_i32(bytes, e.completed);
    append_i32(bytes, e.time);
    return bytes;
}

class Hiscores : public testing::Test {
protected:
    void SetUp() override
    {
        // The load and save calls take no path, so the working directory decides which "user"
        // folder they use. The old one is remembered before the switch for TearDown to restore.
        old_dir = fs::current_path();
        // mkdtemp replaces the six X characters in place, hence a writable string that is copied
        // to dir only after the call.
        std::string pattern = (fs::temp_directory_path() / "quillimo_hiscores_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "user");
        fs::current_path(dir);
        open_log((dir / "log.txt").string());
        empty_table();
        game_completed = 0;
        level_time = 0;
    }
    void TearDown() override
    {
        log_enabled = 0;
        empty_table();
        game_completed = 0;
        level_time = 0;
        // The process has to leave the directory before it is deleted; otherwise the next SetUp
        // would ask for a current path that no longer exists.
        fs::current_path(old_dir);
        fs::remove_all(dir);
    }

    // A missing file and an empty one both come back as "". Binary mode keeps the CR LF pairs
    // countable.
    std::string file_bytes() const
    {
        std::ifstream in(dir / "user" / "hiscore.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void write_file(const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the test calls the load.
        std::ofstream(dir / "user" / "hiscore.dat", std::ios::binary) << bytes;
    }
    std::string log_text() const
    {
        std::ifstream in(dir / "log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir;
    fs::path old_dir;
};

TEST_F(Hiscores, MissingFileGivesTheDefaultTableWrittenAtOnce)
{
    EXPECT_EQ(load_hiscores(), 0);
    for (int i = 0; i < hiscore_entries; ++i) EXPECT_EQ(table_entry(i), (entry{10000 - 1000 * i, 1, "Quillimo", 0, 0}));
    EXPECT_NE(log_text().find("No file found!"), std::string::npos);

    std::string want;
    // Building the expected bytes from the table is not circular, because the loop above has
    // already pinned each row to literal values.
    for (int i = 0; i < hiscore_entries; ++i) want += record_bytes(table_entry(i));
    EXPECT_EQ(file_bytes(), want);
    EXPECT_EQ(want.size(), 10u * (8 + 18));
}

TEST_F(Hiscores, FileRoundTripKeepsEveryField)
{
    const std::vector<entry> table = {
        {2147483647, 1000, "twelve chars", 1, 301000},
        {-5, -1, "", 0, 0},
        {7, 3, "\xe9t\xe9", 1, 45900},   // Latin-1 letters are single bytes
    };
    default_table();
    for (size_t i = 0; i < table.size(); ++i) set_entry(static_cast<int>(i), table[i]);
    EXPECT_EQ(save_hiscores(), 0);
    EXPECT_EQ(file_bytes().substr(0, record_bytes(table[0]).size()), record_bytes(table[0]))
        << "score, level, name + CR LF, completed, time, little-endian";

    // The rows are copied before the table is emptied, so the reloaded values can only match if
    // they came from the file.
    std::vector<entry> written;
    for (int i = 0; i < hiscore_entries; ++i) written.push_back(table_entry(i));
    empty_table();
    EXPECT_EQ(load_hiscores(), 0);
    for (int i = 0; i < hiscore_entries; ++i) EXPECT_EQ(table_entry(i), written[static_cast<size_t>(i)]) << "entry " << i;
    EXPECT_EQ(log_text().find("No file found!"), std::string::npos);
}

TEST_F(Hiscores, ShortOrDamagedFileReadsZerosAndEmptyNames)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<entry> first;   // the entries expected first; all later ones are zeros and ""
    };
    const entry a{500, 4, "Ann", 1, 1234};
    const std::string one = record_bytes(a);
    std::string cut_number = one;
    append_i32(cut_number, 700);
    // The explicit length keeps the zero byte, at which a plain C string would end. The two bytes
    // hold a 9, yet the expected level is 0: a partly read number is dropped, not used.
    cut_number += std::string("\x09\x00", 2);   // the level cut short after two bytes
    const Case cases[] = {
        {"empty file", "", {}},
        {"one record", one, {a}},
        {"a number cut short", cut_number, {a, {700, 0, "", 0, 0}}},
        {"a name without its line end", one + std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8) + "Bo", {a, {1, 2, "Bo", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.bytes);
        // Starting from non-zero rows shows whether the load really clears the entries that the
        // file does not reach.
        default_table();
        EXPECT_EQ(load_hiscores(), 0);
        for (int i = 0; i < hiscore_entries; ++i) {
            const entry want = static_cast<size_t>(i) < c.first.size() ? c.first[static_cast<size_t>(i)] : entry{0, 0, "", 0, 0};
            EXPECT_EQ(table_entry(i), want) << "entry " << i;
        }
        EXPECT_EQ(file_bytes(), c.bytes) << "a file that exists is never rewritten by the load";
    }
    EXPECT_EQ(log_text().find("No file found!"), std::string::npos);
}

TEST_F(Hiscores, WithoutUserFolderNothingIsWrittenAndTheFailureIsReported)
{
    fs::remove_all(dir / "user");
    // The load reports success even though its default table cannot be written; only the direct
    // save below returns -1.
    EXPECT_EQ(load_hiscores(), 0);
    EXPECT_EQ(table_entry(0), (entry{10000, 1, "Quillimo", 0, 0})) << "the default table is used all the same";
    EXPECT_EQ(save_hiscores(), -1);
    EXPECT_FALSE(fs::exists(dir / "user")) << "the folder is never created";
    EXPECT_NE(log_text().find("Hiscore file not written"), std::string::npos);
}

TEST_F(Hiscores, ALineBreakInANameCannotShiftTheLaterRecords)
{
    default_table();
    // Length 7 takes in the embedded zero byte. The line feed, zero and carriage return are
    // expected to vanish, leaving "abcd"; a line end kept in the file would end the name early and
    // misalign the numbers after it.
    hiscore_names[3] = std::string("a\nb\0c\rd", 7);
    EXPECT_EQ(save_hiscores(), 0);
    empty_table();
    load_hiscores();
    EXPECT_EQ(hiscore_names[3], "abcd");
    for (int i = 4; i < hiscore_entries; ++i) EXPECT_EQ(table_entry(i), (entry{10000 - 1000 * i, 1, "Quillimo", 0, 0}));
}

TEST_F(Hiscores, InsertingAFinishedGame)
{
    struct Case {
        int score;
        int place;   // -1: the table stays as it was
    };
    // Against the default table 10000, 9000 ... 1000.
    const Case cases[] = {
        {20000, 0}, {9999, 1}, {10000, 1}, {1001, 9}, {1000, -1}, {999, -1}, {0, -1}, {5500, 5},
    };
    // A tie ranks below the score already there: 10000 lands at place 1, and 1000, equal to the
    // last row, does not enter. 5500 goes to place 5, between 6000 and 5000.
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        default_table();
        // The completed flag and the time are not arguments of insert_hiscore; it takes them from
        // these two globals.
        game_completed = 1;
        level_time = 45900;
        EXPECT_EQ(insert_hiscore(c.score, "Player", 12), 0);
        std::vector<int> want;
        for (int i = 0; i < hiscore_entries; ++i) want.push_back(10000 - 1000 * i);
        if (c.place >= 0) {
            // This models the insertion on a plain list: the new score pushes the lower ones down
            // and the last drops out, so the length stays the same.
            want.insert(want.begin() + c.place, c.score);
            want.pop_back();
            EXPECT_EQ(table_entry(c.place), (entry{c.score, 12, "Player", 1, 45900}));
            // Place 9 has no row beneath it. Elsewhere the row below must carry the old name,
            // which shows that names move along with scores.
            if (c.place + 1 < hiscore_entries) {
                EXPECT_EQ(hiscore_names[c.place + 1], "Quillimo");
            }
        }
        EXPECT_EQ(scores(), want);
    }

    // A score of 0 never enters, even above negative scores.
    for (int i = 0; i < hiscore_entries; ++i) set_entry(i, {-100, 1, "Low", 0, 0});
    insert_hiscore(0, "Zero", 1);
    EXPECT_EQ(scores(), std::vector<int>(hiscore_entries, -100));
    // A negative score does enter when it beats a row, so zero is the special case. The flag 1 and
    // time 45900 still stand from the loop above.
    insert_hiscore(-50, "Less", 1);
    EXPECT_EQ(table_entry(0), (entry{-50, 1, "Less", 1, 45900}));

    // A long name is kept whole.
    default_table();
    insert_hiscore(50000, "twelve chars", 3);
    EXPECT_EQ(hiscore_names[0], "twelve chars");
}

// When the width is too small the leading digits go, so 1000 in width 3 gives "000". A width of
// zero or less gives "", and width 20 yields just 12 characters. The smallest int is written as a
// subtraction because 2147483648 does not fit an int literal.
TEST(PadNumber, RightAlignsAndKeepsTheLastDigits)
{
    struct Case {
        int n;
        int width;
        std::string text;
    };
    const Case cases[] = {
        {7, 3, "  7"},          {1000, 3, "000"},   {12345678, 7, "2345678"}, {0, 6, "     0"},
        {-5, 4, "  -5"},        {255, 6, "   255"}, {5, 0, ""},               {5, -2, ""},
        {5, 20, std::string(11, ' ') + "5"},        {-2147483647 - 1, 11, "-2147483648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pad_number(c.n, c.width), c.text) << "n " << c.n << ", width " << c.width;
}

}  // namespace
