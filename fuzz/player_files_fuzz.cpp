// libFuzzer targets: any bytes as a profile (FUZZ_PROFILE) or as the high-score table
// (FUZZ_HISCORES). Loading must neither crash nor take values the game cannot use; a table that
// was loaded must come back the same after a save and a reload.
#include <cmath>
#include <cstring>

#include "fuzz_scratch.h"
#include "screens/hiscores.h"
#include "screens/profiles.h"
#include "services/sound_pool.h"
#include "world/model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_scratch::make({"user"});
    return 0;
}

#if defined(FUZZ_PROFILE)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz_scratch::enter_with("user/F.user", data, size)) {
        load_profile("F");
        if (current_level < 1 || current_level > 10000) std::abort();
        if (!(music_volume >= 0.0f && music_volume <= 1.0f) || !(sfx_volume >= 0.0f && sfx_volume <= 1.0f))
            std::abort();
    }
    fuzz_scratch::leave();
    return 0;
}
#elif defined(FUZZ_HISCORES)
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (fuzz_scratch::enter_with("user/hiscore.dat", data, size)) {
        load_hiscores();
        int scores[hiscore_entries], levels[hiscore_entries], completed[hiscore_entries], times[hiscore_entries];
        std::string names[hiscore_entries];
        for (int i = 0; i < hiscore_entries; ++i) {
            scores[i] = hiscore_scores[i];
            levels[i] = hiscore_levels[i];
            names[i] = hiscore_names[i];
            completed[i] = hiscore_completed[i];
            times[i] = hiscore_times[i];
        }
        if (save_hiscores() == 0) {
            load_hiscores();
            for (int i = 0; i < hiscore_entries; ++i)
                if (scores[i] != hiscore_scores[i] || levels[i] != hiscore_levels[i] || names[i] != hiscore_names[i] ||
                    completed[i] != hiscore_completed[i] || times[i] != hiscore_times[i]) {
                    std::fprintf(stderr, "entry %d differs after a save and a reload\n", i);
                    std::abort();
                }
        }
    }
    fuzz_scratch::leave();
    return 0;
}
#endif
