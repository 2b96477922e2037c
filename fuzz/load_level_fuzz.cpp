// libFuzzer target: any bytes as a level file. The loader must neither crash, nor read or write
// outside the map or a table, nor allocate more than the file can describe.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "world/level_file.h"
#include "world/model.h"

namespace {

// The loader reads "maps/1.map" relative to the working folder: a scratch folder of our own,
// entered only around each load so that libFuzzer's own relative paths keep working.
char scratch_folder[] = "/tmp/quillimo_fuzz_XXXXXX";
char home_folder[4096];

void remove_scratch_folder() {
    const std::string folder = scratch_folder;
    std::remove((folder + "/maps/1.map").c_str());
    rmdir((folder + "/maps").c_str());
    rmdir(folder.c_str());
}

void make_scratch_folder() {
    if (!getcwd(home_folder, sizeof home_folder) || !mkdtemp(scratch_folder) || chdir(scratch_folder) != 0 ||
        mkdir("maps", 0700) != 0 || chdir(home_folder) != 0) {
        std::perror("scratch folder");
        std::exit(1);
    }
    std::atexit(remove_scratch_folder);
}

// The state every level load starts from: what the level reset leaves.
void empty_level() {
    create_world_lists();
    create_tlimit_table();
    last_out_link = nullptr;
    insert_cursor = nullptr;
    saved_cursor = nullptr;
    goal_count = 0;
    creature_cap = 0;
    floor_cell_count = 0;
    // The same name as the levels' usual one, so that most inputs do not try a picture load.
    tileset_name = "back_1";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    make_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (chdir(scratch_folder) != 0) std::abort();
    if (FILE* file = std::fopen("maps/1.map", "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        empty_level();
        load_level(1);
    }
    if (chdir(home_folder) != 0) std::abort();
    return 0;
}
