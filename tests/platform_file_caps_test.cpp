// What a reader takes at most: a file larger than its format can hold is refused before it is
// read (a sparse file of 100 GiB costs nothing on disk and must cost nothing in memory either),
// and a picture may hold at most 2048 x 2048 pixels.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/image.h"

namespace fs = std::filesystem;

namespace {

class PlatformFileCaps : public testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/quillimo_caps_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string sized(const std::string& name, uintmax_t size) const {
        std::ofstream(path(name), std::ios::binary) << "x";
        fs::resize_file(path(name), size);   // sparse beyond the first byte
        return path(name);
    }
    std::string grey_png(const std::string& name, int w, int h) const {
        std::vector<uint8_t> pixels((size_t)w * h, 128);
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = w;
        image.height = h;
        image.format = PNG_FORMAT_GRAY;
        EXPECT_TRUE(png_image_write_to_file(&image, path(name).c_str(), 0, pixels.data(), 0, nullptr));
        return path(name);
    }
};

}  // namespace

TEST_F(PlatformFileCaps, AFileLargerThanItsCapIsRefusedUnread) {
    const uintmax_t huge = uintmax_t(100) << 30;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(file_open_read(sized("huge.dat", huge)), nullptr);          // the default cap
    EXPECT_EQ(file_open_read(path("huge.dat"), 4096), nullptr);
    EXPECT_FALSE(file_read_bytes(path("huge.dat"), bytes, 4096));
    EXPECT_TRUE(file_exists(path("huge.dat")));   // there, but damaged: callers keep it
    EXPECT_EQ(file_open_read(path("HUGE.DAT"), 4096), nullptr);          // through the case fallback too

    auto at_cap = file_open_read(sized("at_cap.dat", 4096), 4096);
    ASSERT_TRUE(at_cap);
    EXPECT_EQ(file_size(at_cap), 4096);
    EXPECT_EQ(file_open_read(sized("over_cap.dat", 4097), 4096), nullptr);
    EXPECT_TRUE(file_read_bytes(path("at_cap.dat"), bytes, 4096));
    EXPECT_EQ(bytes.size(), 4096u);
}

TEST_F(PlatformFileCaps, PicturesHoldAtMost2048By2048Pixels) {
    const struct {
        int w, h;
        bool loads;
    } cases[] = {{2048, 2048, true}, {4096, 1024, true}, {2049, 2048, false}, {4097, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        TImageRef image = img_load(grey_png("p.png", c.w, c.h), 0);
        EXPECT_EQ(image != nullptr, c.loads);
        if (image) {
            EXPECT_EQ(img_width(image), c.w);
        }
    }
    EXPECT_EQ(img_load(sized("huge.png", uintmax_t(100) << 30), 0), nullptr);
}
