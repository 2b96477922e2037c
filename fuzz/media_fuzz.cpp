// libFuzzer targets: any bytes as a picture (FUZZ_PICTURE) or a sound (FUZZ_SOUND). The
// decoders must neither crash nor allocate more than the caps allow.
#include "fuzz_scratch.h"
#include "platform/image.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_scratch::make({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(FUZZ_PICTURE)
    if (fuzz_scratch::enter_with("f.png", data, size)) {
        img_load("f.png", 0);
        img_load_strip("f.png", 16, 16, 0, 4, 7);
    }
#elif defined(FUZZ_SOUND)
    if (fuzz_scratch::enter_with("f.ogg", data, size)) snd_load("f.ogg", 0);
#endif
    fuzz_scratch::leave();
    return 0;
}
