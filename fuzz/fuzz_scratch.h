#pragma once
// What the file fuzz targets share: the loaders read fixed relative paths ("user/hiscore.dat",
// "maps/1.map"), so each input is written to that path inside a scratch folder of our own, which
// is entered only around each load so that libFuzzer's own relative paths keep working.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_scratch {

inline std::string& folder() {
    static std::string f;
    return f;
}
inline std::string& home() {
    static std::string h;
    return h;
}

inline void remove_folder() {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

// Makes the scratch folder with the given subfolders; call from LLVMFuzzerInitialize.
inline void make(std::initializer_list<const char*> subfolders) {
    char tmpl[] = "/tmp/quillimo_fuzz_XXXXXX";
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || !mkdtemp(tmpl)) {
        std::perror("scratch folder");
        std::exit(1);
    }
    home() = cwd;
    folder() = tmpl;
    for (const char* sub : subfolders)
        if (mkdir((folder() + "/" + sub).c_str(), 0700) != 0) {
            std::perror("scratch folder");
            std::exit(1);
        }
    std::atexit(remove_folder);
}

// Writes the input to `path` inside the scratch folder and enters it; leave() goes back.
inline bool enter_with(const std::string& path, const uint8_t* data, size_t size) {
    if (chdir(folder().c_str()) != 0) std::abort();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}
inline void leave() {
    if (chdir(home().c_str()) != 0) std::abort();
}

}  // namespace fuzz_scratch
