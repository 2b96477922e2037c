// libFuzzer target: any bytes as a language file, a help file, a tutorial or the world file.
// The readers must neither crash nor read outside their tables; the tutorial's pages are walked
// as the tutorial screen walks them.
#include "fuzz_scratch.h"
#include "screens/language.h"
#include "screens/tutorial.h"
#include "world/level_file.h"
#include "world/model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_scratch::make({"game", "maps"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz_scratch::enter_with("game/F.lang", data, size)) {
        load_language("F.lang");
        std::vector<std::string> lines;
        if (read_tutorial_file("game/F.lang", lines)) {
            ttutorial_page page;
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                if (tutorial_keyword(lines[i]) == "START_PAGE" && find_tutorial_page(lines, i, page)) {
                    if (page.last < page.first - 1 || page.last >= static_cast<int>(lines.size())) std::abort();
                    for (size_t j = 0; j < page.pictures.size(); ++j) tutorial_picture_x(int(page.pictures.size()), int(j));
                }
            }
        }
    }
    if (fuzz_scratch::enter_with("maps/world.wld", data, size)) load_world_file();
    fuzz_scratch::leave();
    return 0;
}
