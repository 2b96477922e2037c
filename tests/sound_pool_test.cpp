// The sound pool and the music, under the dummy audio driver. The test clips are tiny Ogg Vorbis
// files made for this test (a 80 ms beep and a 1.5 s tone, both quiet); the mixer is run directly
// to move time on, so nothing here waits for the clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sound.h"
#include "services/resources.h"
#include "services/sound_pool.h"

namespace {

// Checks how `play_sound` picks a place in `sound_pool`, how pool volume and stopping stay apart
// from the named channels, and how `play_music` changes what `music_channel` plays. The clips are
// embedded as base64 text, decoded to a temporary file and loaded once for the whole suite. Each
// test then gets a fresh pool of ten places and four new named channels. Tests act through the
// pool and music calls, advance time with `mix_ms`, and judge the result by peak loudness or by a
// string showing which places are playing. Pool, named channels and track clips are shared
// globals, so `TearDown` has to clear them between tests.
const char* const short_clip_base64 =
    "T2dnUwACAAAAAAAAAAAk0sgPAAAAACll7zEBHgF2b3JiaXMAAAAAAUAfAAAAAAAAQB8AAAAAAACZAU9nZ1MAAAAAAAAAAAAAJNLI"
    "DwEAAACYkcUaCmD//////////5ADdm9yYmlzNAAAAFhpcGguT3JnIGxpYlZvcmJpcyBJIDIwMjAwNzA0IChSZWR1Y2luZyBFbnZp"
    "cm9ubWVudCkBAAAAGAAAAENvbW1lbnQ9UHJvY2Vzc2VkIGJ5IFNvWAEFdm9yYmlzD0JDVgEAAAEADFIUISUZU0pjCJVSUikFHWNQ"
    "W0cdY9Q5RiFkEFOISRmle08qlVhKyBFSWClFHVNMU0mVUpYpRR1jFFNIIVPWMWWhcxRLhkkJJWxNrnQWS+iZY5YxRh1jzlpKnWPW"
    "MUUdY1JSSaFzGDpmJWQUOkbF6GJ8MDqVokIovsfeUukthYpbir3XGlPrLYQYS2nBCGFz7bXV3EpqxRhjjDHGxeJTKILQkFUAAAEA"
    "AEAEAUJDVgEACgAAwlAMRVGA0JBVAEAGAIAAFEVxFMdxHEeSJMsCQkNWAQBAAAACAAAojuEokiNJkmRZlmVZlqZ5lqi5qi/7ri7r"
    "ru3qug6EhqwEAIAAABhGoXVMKoMQQ8pDhBRj0DOjEEMMTMYcY040pAwyiDPFkDKIWywuqBAEoSErAoAoAADAGMQYYgw556RkUiLn"
    "mJROSgOdo9RRyiiVFEuMGaUSW4kxgs5R6ihllEKMpcWMUomxxFQAAECAAwBAgIVQaMiKACAKAIAwBimFlEKMKeYUc4gx5RyDDDHG"
    "IGTOKegYk05K5ZyTzkmJGGPOMQeVc05K56Ry0EnJpBMAABDgAAAQYCEUGrIiAIgTADBIkqZZmiaKlqaJomeKquqJoqpanmeanmmq"
    "qmeaqmqqquuaqurKlueZpmeaquqZpqqKpuq6pqq6rqeqtmy6qi6brmrbruz6tmu7vu6pqmybqivrpurKuurKtu66tu1Lnqeqoqq6"
    "rmeqrqu6rm6rrmvbmmrKrqm6sm26ri27smzrrizrumaqrmy6qi2brizrruzatirLui+6rm6rsqz7qiz7vmzruu7auvCLrmvrqizr"
    "virLvjHbtvDLui4ckyeqqqeqruuZquuqrmvbquvauqaarmy6ri2bqivbqizrtivLtq6ZqiybrivbpuvKsirLvu/Ksm6Lruvrpizr"
    "uirLwu7qujHMtq37ouvquirLuq/Ksq67uu77sm4Lu6aqum7Ksq+bsqz7tq4Ly6zbujG6ru+rsi38qiwLv677wjLrPmN0XV9XbVkY"
    "Vtn2fd33lWPWdWFZbVv5XVtnvL5uDLtu/MqtC8uy2raxzLqtLK+vG8Mu7Hxb+JWaqtq26bq6bsqyr8u6LrR13VdG1/V91bZ9X5Vl"
    "37eFX2kbw7CMrqv7qizrwmvLyi/rurDswi8sq20rv6vryjDburDcvrAsv+4Ly6rbvu/qutK1dWW5fZ+xK7fxCwAAGHAAAAgwoQwU"
    "GrIiAIgTAEAQcg4pBqFiCkIIoaQQQioVY1Iy5qRkzkkppZQUSkmtYkxK5pyUzDEpoZSWSimphFJaKqXEFEppLaXWYkqpxVBKa6Wk"
    "1kpJraWUYkytxRgxJiVzTkrmnJSSUmslldYy5yhlDkrqIKSUSiqtpNRi5pykDjorHYTUSioxlZRiC6nEVkpqraQUYysx1dRajiGl"
    "GEtKsZWUWm0x1dZaqzViTErmnJTMOSolpdZKKq1lzknqILTUOSippNRiKinFyjlJHYSUMsiolJRaK6nEElKJrbQUYympxdRirinF"
    "FkNJLZaUWiypxNZijLW1VFMnpcWSUowllRhbrLm21moMpcRWSouxpJRbazHXFmOOoaQWSyuxlZRabLXl2FrLNbVUY0qt1hZjjTHl"
    "lGutPafWYk0x1dparLnVllvMtedOSmullBZLSjG21mKNMeYcSmmtpBRbKSnG1lqtrcVcQymxldJaLKnE2GKstcVWY2qtxhZbraW1"
    "WmutvcZWWy6t1dxirD21lGusteZYU20FAAAMOAAABJhQBgoNWQkARAEAAMYwxhiERinHnJPSKOWcc1Iq5yCEkFLmHIQQUsqcg1BK"
    "S5lzEEpJKZSSUmqthVJSaq21AgAAChwAAAJs0JRYHKDQkJUAQCoAgMFxNE0UVdV1fV+xLFFUVdeVbeNXLE0UVVV2bVv4NVFUVde1"
    "bdsWfk0UVVV2Zdm2haKqurJt27JuC8Ooqq5r27Jt66iuq9u6rdu6L1RdWZZtW7d1Hde2dd32dV34GbNt67Zu677wIwxH3/gh5OP7"
    "dEIIAABPcAAAKrBhdYSTorHAQkNWAgAZAACAMUoZhRgzSDGmGGNMMcaYAACAAQcAgAATykChISsCgCgAAMA555xzzjnnnHPOOeec"
    "c84555xzjjHGGGOMMcYYY4wxxhhjjDHGGGOMMcYYY4wxxhhjTADAToQDwE6EhVBoyEoAIBwAAEAIISkppZRSShFTzkFJKaWUUqoU"
    "g4xKSimllFKkFHWUUkoppZQipaCkklJKKaWUSUkppZRSSimljDpKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkop"
    "pZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppVRKKaWUUkoppZRSSimlFABg8uAAAJVg4wwrSWeFo8GFhqwEAHIDAACFGIMQ"
    "QmmtpFRSSiVVzkEoJZSUSkoplZRSqpiDEEoqqaWSUkoptdJBKKGUUEopJZRSSiglhBBKCaGUVEIrqYRSSgehhBJCKaGEVEopJZTO"
    "QSghhQ5CSaWU1EJIHXRUUikhlVJKKSWllDoIoZSSUkstlVJaSql0ElIpqZXUUmqptZJSCaGkVkpJJaXSWkkltRJKSSWllFJLKYVU"
    "UkklhJJSKiW1llpKqbXWUkiplZRSSqml1FJKJaWQSkqplJJSaiWVlFJqIZWUSkkppNRKKaWkVEJJqaVSWkottZRKSam0VFJJpZSU"
    "SkkppVJKSymlEkpKqaWUWkkphZJSSimVklJLJbVUSgolpZRSSam0lFJLKZWSUgEAQAcOAAABRlRaiJ1mXHkEjihkmIACAABAAECA"
    "CSAwQFAwCkGAMAIBAAAAAMAAAB8AAEcBEBHRnMEBQoLCAkODwwMAAAAAAAAAAAAAAIBPZ2dTAASAAgAAAAAAACTSyA8CAAAACQY0"
    "vwQSDxQPipWZJ7cEANpfGgAQWWRk8asDlpaZc6cSAOiWAgAATPUAktiQ8KoSAFAKgACqqqqqjiwDTgeK2pPlhSUA8HIAAOBzmwU="
    ;

const char* const long_clip_base64 =
    "T2dnUwACAAAAAAAAAABTKyAfAAAAALUk+qsBHgF2b3JiaXMAAAAAAUAfAAAAAAAAQB8AAAAAAACZAU9nZ1MAAAAAAAAAAAAAUysg"
    "HwEAAADVC5JmCmD//////////5ADdm9yYmlzNAAAAFhpcGguT3JnIGxpYlZvcmJpcyBJIDIwMjAwNzA0IChSZWR1Y2luZyBFbnZp"
    "cm9ubWVudCkBAAAAGAAAAENvbW1lbnQ9UHJvY2Vzc2VkIGJ5IFNvWAEFdm9yYmlzD0JDVgEAAAEADFIUISUZU0pjCJVSUikFHWNQ"
    "W0cdY9Q5RiFkEFOISRmle08qlVhKyBFSWClFHVNMU0mVUpYpRR1jFFNIIVPWMWWhcxRLhkkJJWxNrnQWS+iZY5YxRh1jzlpKnWPW"
    "MUUdY1JSSaFzGDpmJWQUOkbF6GJ8MDqVokIovsfeUukthYpbir3XGlPrLYQYS2nBCGFz7bXV3EpqxRhjjDHGxeJTKILQkFUAAAEA"
    "AEAEAUJDVgEACgAAwlAMRVGA0JBVAEAGAIAAFEVxFMdxHEeSJMsCQkNWAQBAAAACAAAojuEokiNJkmRZlmVZlqZ5lqi5qi/7ri7r"
    "ru3qug6EhqwEAIAAABhGoXVMKoMQQ8pDhBRj0DOjEEMMTMYcY040pAwyiDPFkDKIWywuqBAEoSErAoAoAADAGMQYYgw556RkUiLn"
    "mJROSgOdo9RRyiiVFEuMGaUSW4kxgs5R6ihllEKMpcWMUomxxFQAAECAAwBAgIVQaMiKACAKAIAwBimFlEKMKeYUc4gx5RyDDDHG"
    "IGTOKegYk05K5ZyTzkmJGGPOMQeVc05K56Ry0EnJpBMAABDgAAAQYCEUGrIiAIgTADBIkqZZmiaKlqaJomeKquqJoqpanmeanmmq"
    "qmeaqmqqquuaqurKlueZpmeaquqZpqqKpuq6pqq6rqeqtmy6qi6brmrbruz6tmu7vu6pqmybqivrpurKuurKtu66tu1Lnqeqoqq6"
    "rmeqrqu6rm6rrmvbmmrKrqm6sm26ri27smzrrizrumaqrmy6qi2brizrruzatirLui+6rm6rsqz7qiz7vmzruu7auvCLrmvrqizr"
    "virLvjHbtvDLui4ckyeqqqeqruuZquuqrmvbquvauqaarmy6ri2bqivbqizrtivLtq6ZqiybrivbpuvKsirLvu/Ksm6Lruvrpizr"
    "uirLwu7qujHMtq37ouvquirLuq/Ksq67uu77sm4Lu6aqum7Ksq+bsqz7tq4Ly6zbujG6ru+rsi38qiwLv677wjLrPmN0XV9XbVkY"
    "Vtn2fd33lWPWdWFZbVv5XVtnvL5uDLtu/MqtC8uy2raxzLqtLK+vG8Mu7Hxb+JWaqtq26bq6bsqyr8u6LrR13VdG1/V91bZ9X5Vl"
    "37eFX2kbw7CMrqv7qizrwmvLyi/rurDswi8sq20rv6vryjDburDcvrAsv+4Ly6rbvu/qutK1dWW5fZ+xK7fxCwAAGHAAAAgwoQwU"
    "GrIiAIgTAEAQcg4pBqFiCkIIoaQQQioVY1Iy5qRkzkkppZQUSkmtYkxK5pyUzDEpoZSWSimphFJaKqXEFEppLaXWYkqpxVBKa6Wk"
    "1kpJraWUYkytxRgxJiVzTkrmnJSSUmslldYy5yhlDkrqIKSUSiqtpNRi5pykDjorHYTUSioxlZRiC6nEVkpqraQUYysx1dRajiGl"
    "GEtKsZWUWm0x1dZaqzViTErmnJTMOSolpdZKKq1lzknqILTUOSippNRiKinFyjlJHYSUMsiolJRaK6nEElKJrbQUYympxdRirinF"
    "FkNJLZaUWiypxNZijLW1VFMnpcWSUowllRhbrLm21moMpcRWSouxpJRbazHXFmOOoaQWSyuxlZRabLXl2FrLNbVUY0qt1hZjjTHl"
    "lGutPafWYk0x1dparLnVllvMtedOSmullBZLSjG21mKNMeYcSmmtpBRbKSnG1lqtrcVcQymxldJaLKnE2GKstcVWY2qtxhZbraW1"
    "WmutvcZWWy6t1dxirD21lGusteZYU20FAAAMOAAABJhQBgoNWQkARAEAAMYwxhiERinHnJPSKOWcc1Iq5yCEkFLmHIQQUsqcg1BK"
    "S5lzEEpJKZSSUmqthVJSaq21AgAAChwAAAJs0JRYHKDQkJUAQCoAgMFxNE0UVdV1fV+xLFFUVdeVbeNXLE0UVVV2bVv4NVFUVde1"
    "bdsWfk0UVVV2Zdm2haKqurJt27JuC8Ooqq5r27Jt66iuq9u6rdu6L1RdWZZtW7d1Hde2dd32dV34GbNt67Zu677wIwxH3/gh5OP7"
    "dEIIAABPcAAAKrBhdYSTorHAQkNWAgAZAACAMUoZhRgzSDGmGGNMMcaYAACAAQcAgAATykChISsCgCgAAMA555xzzjnnnHPOOeec"
    "c84555xzjjHGGGOMMcYYY4wxxhhjjDHGGGOMMcYYY4wxxhhjTADAToQDwE6EhVBoyEoAIBwAAEAIISkppZRSShFTzkFJKaWUUqoU"
    "g4xKSimllFKkFHWUUkoppZQipaCkklJKKaWUSUkppZRSSimljDpKKaWUUkoppZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkop"
    "pZRSSimllFJKKaWUUkoppZRSSimllFJKKaWUUkoppVRKKaWUUkoppZRSSimlFABg8uAAAJVg4wwrSWeFo8GFhqwEAHIDAACFGIMQ"
    "QmmtpFRSSiVVzkEoJZSUSkoplZRSqpiDEEoqqaWSUkoptdJBKKGUUEopJZRSSiglhBBKCaGUVEIrqYRSSgehhBJCKaGEVEopJZTO"
    "QSghhQ5CSaWU1EJIHXRUUikhlVJKKSWllDoIoZSSUkstlVJaSql0ElIpqZXUUmqptZJSCaGkVkpJJaXSWkkltRJKSSWllFJLKYVU"
    "UkklhJJSKiW1llpKqbXWUkiplZRSSqml1FJKJaWQSkqplJJSaiWVlFJqIZWUSkkppNRKKaWkVEJJqaVSWkottZRKSam0VFJJpZSU"
    "SkkppVJKSymlEkpKqaWUWkkphZJSSimVklJLJbVUSgolpZRSSam0lFJLKZWSUgEAQAcOAAABRlRaiJ1mXHkEjihkmIACAABAAECA"
    "CSAwQFAwCkGAMAIBAAAAAMAAAB8AAEcBEBHRnMEBQoLCAkODwwMAAAAAAAAAAAAAAIBPZ2dTAATgLgAAAAAAAFMrIB8CAAAAeJjw"
    "+jASDw4PDw8QDw4PDw8PDw4ODw8PDw8ODw8PEA4ODw8PEA8ODw8PDw8ODg8PDw8PDhGKlRnzc0sAoGdpACAjIyPjXAeWlplzpxIA"
    "6JYCAABM9QCSlpn1VAIASgEAAKIzAJaWmXOnEgDolAAAAFWfApaWmXOnEgDoRwEAAFz7BpaWmXOnEgCsHwcAAO91AZaWmXOnEgCs"
    "H+UBAMC7VwKWlplzpxIA6JQEAAD365+Slpn1VAIASgkAAPKKBJaWmXOnEgDolhIAABxdJZaWmXOnEgDoWwQAAO/7TJaWmXOnEgC8"
    "3zUAALjeH5aWmXOnEgC83xUAALj8AJaWmXOnEgDoWwIAALx9C5KWmfVUAgAvBQAAmD0CkpaZ9VQCACsFAACo+hyWlplzpxIA6F0C"
    "AABc/Q2WlplzpxIArB8NAAB4+wKWlplzpxIArB8tAADw9gWWlplzpxIA6F0SAABc/UmSlpn1VAIAKyUAABjXKQGWlplzpxIAeCkB"
    "AEC2BJaWmXOnEgDoWxIAALx9T5aWmXOnEgC832UAAMDlB5aWmXOnEgC83wMAANf7A5aWmXOnEgDodwEAALzXIwCSlpn1VAIA3RIA"
    "AGC7FpaWmXOnEgBQCgAAEC0AlpaZc6cSAOiUAAAAVZ8ClpaZc6cSAOhHAQAAXPsGlpaZc6cSAKwfBwAA73UBlpaZc6cSAKwf5QEA"
    "wLtXApaWmXOnEgDolAQAAPfrn5KWmfVUAgBKCQAA8ooEkpaZ9VQCAN1SAgCAvWoJlpaZc6cSAOhbBAAA7/tMlpaZc6cSALzfNQAA"
    "uN4flpaZc6cSALzfFQAAuPwAlpaZc6cSAOhbAgAAvH0LkpaZ9VQCAC8FAACYPQKSlpn1VAIAKwUAAKj6HJaWmXOnEgDoXQIAAFz9"
    "DZaWmXOnEgCsHw0AAHj7ApaWmXOnEgCsHy0AAPD2BZaWmXOnEgDoXRIAAFz9SZaWmXOnEgBYKQEAwLhmApaWmbNTCQC8lAAAIDsS"
    "ipGZt6IEAJoyAIDcztnf2kg="
    ;

// Gathers 6 bits per character in `acc` and emits a byte whenever 8 or more are pending; `bits`
// counts those not yet emitted. For "QUI=": Q=16 and U=20 give acc 1044 with 12 bits, and 1044 >>
// 4 is 65 ('A'). I=8 gives 66824 with 10 bits, and the low byte of 66824 >> 2 is 66 ('B'). The '='
// ends the loop and the 2 leftover bits are dropped.
std::vector<unsigned char> decode_base64(const char* text) {
    // Maps a character to its base64 value: A-Z to 0-25, a-z to 26-51, 0-9 to 52-61, then '+' and
    // '/'.
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<unsigned char> out;
    int bits = 0, acc = 0;
    for (const char* p = text; *p && *p != '='; ++p) {
        acc = (acc << 6) | value(*p);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xff));
        }
    }
    return out;
}

TSoundClipRef load_clip(const char* base64, const std::string& name) {
    // CTest runs every case as its own process, several at once: each writes its own copy, or one
    // would read a file another is still writing.
    std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
    std::vector<unsigned char> bytes = decode_base64(base64);
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before `snd_load` opens it; a named stream would still be holding it open, perhaps
    // with unwritten data.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TSoundClipRef clip = snd_load(path, 0);   // decoded whole, so the file can go at once
    std::remove(path.c_str());
    return clip;
}

// Runs the mixer for `ms` of sound and gives the loudest sample it produced.
int mix_ms(int ms) {
    // Two samples per frame, interleaved, hence the final * 2 here and the / 2 when the frame
    // count is passed on. The cast makes the product `size_t`, and multiplying before dividing
    // keeps the precision: at a rate of 44100, 50 ms would be 2205 frames, or 4410 samples.
    std::vector<int16_t> out(static_cast<size_t>(snd_mix_rate) * ms / 1000 * 2);
    snd_mix(out.data(), static_cast<int>(out.size() / 2));
    int loudest = 0;
    // Negative peaks count as much as positive ones. The result is kept as int because the
    // magnitude of -32768 does not fit in `int16_t`. A return of 0 therefore means that every
    // sample was exactly zero.
    for (int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

// Opening the device and loading the clips happens once per suite and lives in static members; the
// pool, the named channels and the volumes are rebuilt for each test, so a test may change them
// freely.
class SoundPool : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before the device is opened, since SDL reads the variable when it picks its
        // audio driver. The last argument, 0, keeps a value that is already set, so a caller can
        // still choose a real driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);   // no real sound card needed, whoever runs us
        // The result is only stored here; `SetUp` checks it and skips each test when there is no
        // device.
        device = snd_open_device();
        short_clip = load_clip(short_clip_base64, "pool_short.ogg");
        long_clip = load_clip(long_clip_base64, "pool_long.ogg");
    }
    static void TearDownTestSuite() {
        // The suite's own clip references are given up while the device is still open.
        short_clip = nullptr;
        long_clip = nullptr;
        // The mixer thread must be gone before the program's statics are torn down.
        snd_close_device();
    }
    void SetUp() override {
        if (!device) GTEST_SKIP() << "no audio device, not even the dummy one";
        ASSERT_NE(short_clip, nullptr);
        ASSERT_NE(long_clip, nullptr);
        // The tests rely on these bounds: `mix_ms(300)` must outlast the beep, while the tone must
        // still be sounding after all the mixing a test does on it. A replacement clip has to
        // respect both.
        ASSERT_LT(snd_clip_length_ms(short_clip), 200);
        ASSERT_GT(snd_clip_length_ms(long_clip), 1000);
        // Ten places, which is why the strings compared with `playing_places` are ten characters
        // long.
        init_sound_channels(10);
        // An index of -1 addresses the whole pool, here and in `stop_sound_channels`; 0 or more
        // addresses a single place.
        set_sound_volume(0.5f, -1);
        music_channel = snd_new_channel();
        click_channel = snd_new_channel();
        spare_channel = snd_new_channel();
        alarm_channel = snd_new_channel();
        // The named channels are not in the pool, so the call above does not reach them and each
        // needs its own volume.
        for (auto* ch : {&click_channel, &music_channel, &spare_channel, &alarm_channel})
            snd_set_volume(*ch, 0.5);
        // `play_music` applies this global to the music channel, so a value left by an earlier
        // test would change what the next one hears.
        music_volume = 0.5f;
    }
    void TearDown() override {
        stop_sound_channels(-1);
        for (auto* ch : {&music_channel, &click_channel, &spare_channel, &alarm_channel}) {
            snd_stop_channel(*ch);
            *ch = nullptr;
        }
        free_sound_channels();
        // These globals hold references to the suite's clips. Left set, they would carry a track
        // into the next test and keep the clips alive after `TearDownTestSuite` lets go of its
        // own.
        title_song = world_music = failed_music = applause_music = gameover_music = nullptr;
    }
    // Gives one character per place in index order, '#' for playing and '.' for silent: "##.#"
    // means that place 2 of four is silent. It asks each channel directly, so a place that plays
    // at volume 0 still shows as '#'.
    static std::string playing_places() {
        std::string s;
        for (const tsnd& place : sound_pool) s += snd_is_playing(place.channel) ? '#' : '.';
        return s;
    }

    static bool device;
    static TSoundClipRef short_clip, long_clip;
};
// Static data members declared in the class without `inline` need one definition outside it.
// `device` starts false, so tests skip unless opening succeeds.
bool SoundPool::device = false;
TSoundClipRef SoundPool::short_clip, SoundPool::long_clip;

TEST_F(SoundPool, InitBuildsTheRequestedPlaces) {
    // `SetUp` has already built ten places at volume 0.5. A second init must replace them: the
    // size becomes 4, not 14, and the volumes are back at 1.
    init_sound_channels(4);
    ASSERT_EQ(sound_pool.size(), 4u);
    for (const tsnd& place : sound_pool) {
        EXPECT_NE(place.channel, nullptr);
        EXPECT_EQ(place.volume, 1.0f);
        EXPECT_EQ(place.volume_step, 0.0f);
    }
    // Two places sharing a channel would cut off each other's sounds.
    EXPECT_NE(sound_pool[0].channel, sound_pool[1].channel);
    free_sound_channels();
    EXPECT_TRUE(sound_pool.empty());
    EXPECT_EQ(play_sound(long_clip, -1), 0);   // nothing to play on, and no harm done
}

// `play_sound` returns 0 both when a sound gets a place and when it is dropped, so the return
// value can't tell the two apart. The test reads `playing_places` instead, with clips of different
// length marking which sound sits where.
TEST_F(SoundPool, TheEleventhSoundIsDroppedAndTheNextTakesTheLowestSilentPlace) {
    // Places 3 and 7 get the short beep, all others the long tone.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(play_sound(i == 3 || i == 7 ? short_clip : long_clip, -1), 0);
    EXPECT_EQ(playing_places(), "##########");

    // With all ten busy the eleventh goes nowhere: had it replaced a tone, that place would have
    // fallen silent with the beep's end.
    EXPECT_EQ(play_sound(short_clip, -1), 0);
    // Long enough for the beeps in 3 and 7 to end while the eight tones go on.
    mix_ms(300);
    EXPECT_EQ(playing_places(), "###.###.##");

    // Both 3 and 7 are free now; the first sound takes 3 and the next takes 7.
    play_sound(long_clip, -1);
    EXPECT_EQ(playing_places(), "#######.##");
    play_sound(long_clip, -1);
    EXPECT_EQ(playing_places(), "##########");

    // Stopped by hand works the same way.
    snd_stop_channel(sound_pool[5].channel);
    // Place 5 is stopped before 1, yet the next sound goes to 1: the index decides, not how long a
    // place has been silent.
    snd_stop_channel(sound_pool[1].channel);
    play_sound(long_clip, -1);
    EXPECT_EQ(playing_places(), "#####.####");
}

// A null clip stands for a sound that failed to load. In the pool it must neither occupy a place
// nor disturb one that is playing; for music, the track number still changes while the old music
// continues.
TEST_F(SoundPool, ASoundThatFailedToLoadLeavesTheChannelAsItWas) {
    play_sound(nullptr, -1);
    EXPECT_EQ(playing_places(), "..........");
    play_sound(long_clip, -1);
    play_sound(nullptr, -1);
    EXPECT_EQ(playing_places(), "#.........");

    world_music = long_clip;
    play_music(1);
    title_song = nullptr;
    // Track 0 plays `title_song`, so with it null the tone started as track 1 is what must still
    // be heard on the channel.
    play_music(0);
    EXPECT_EQ(music_track, 0);
    EXPECT_EQ(snd_is_playing(music_channel), 1);
}

TEST_F(SoundPool, PoolVolumeLeavesTheNamedChannelsAlone) {
    set_sound_volume(0.0f, -1);
    for (const tsnd& place : sound_pool) EXPECT_EQ(place.volume, 0.0f);

    play_sound(long_clip, -1);
    play_sound(long_clip, -1);
    // Both tones are playing in places 0 and 1, so a peak of 0 shows that the volume reached the
    // channels and not just the `volume` fields.
    EXPECT_EQ(mix_ms(50), 0) << "a pool channel is still audible";

    // The two muted pool tones are still running, so any sound measured here comes from the named
    // channel. Each one is stopped before the next starts, or it would be heard in the next
    // measurement.
    for (auto* named : {&music_channel, &click_channel, &spare_channel, &alarm_channel}) {
        snd_play(long_clip, *named);
        EXPECT_GT(mix_ms(50), 0);
        snd_stop_channel(*named);
    }

    // One place alone.
    stop_sound_channels(-1);
    set_sound_volume(1.0f, 4);
    EXPECT_EQ(sound_pool[4].volume, 1.0f);
    EXPECT_EQ(sound_pool[3].volume, 0.0f);
    // The pool is empty again, so five tones fill places 0 to 4 in order and the fifth lands on
    // the one place with volume.
    for (int i = 0; i < 5; ++i) play_sound(long_clip, -1);
    EXPECT_GT(mix_ms(50), 0);
    // Silence after stopping place 4 shows that it was the source; places 0 to 3 are still playing
    // at volume 0.
    snd_stop_channel(sound_pool[4].channel);
    EXPECT_EQ(mix_ms(50), 0);
}

TEST_F(SoundPool, StoppingThePoolLeavesMusicAndAlarmPlaying) {
    for (int i = 0; i < 6; ++i) play_sound(long_clip, -1);
    snd_play(long_clip, music_channel);
    snd_play(long_clip, alarm_channel);

    // A non-negative index stops that place alone: of the six tones in 0 to 5, just number 2 falls
    // silent.
    stop_sound_channels(2);
    EXPECT_EQ(playing_places(), "##.###....");

    stop_sound_channels(-1);
    EXPECT_EQ(playing_places(), "..........");
    EXPECT_EQ(snd_is_playing(music_channel), 1);
    EXPECT_EQ(snd_is_playing(alarm_channel), 1);

    // The places stay usable.
    play_sound(long_clip, -1);
    EXPECT_EQ(playing_places(), "#.........");
}

TEST_F(SoundPool, PlayMusicReplacesTheTrackAtOnce) {
    world_music = long_clip;
    failed_music = short_clip;
    play_music(1);
    EXPECT_EQ(music_track, 1);
    EXPECT_EQ(snd_is_playing(music_channel), 1);

    // The failed-level jingle cuts the world music off: once the jingle is over, nothing plays.
    play_music(3);
    EXPECT_EQ(music_track, 3);
    EXPECT_EQ(snd_is_playing(music_channel), 1);
    // Outlasts the beep but not the tone. Had the world music kept running or come back after the
    // jingle, the channel would still be playing.
    mix_ms(300);
    EXPECT_EQ(snd_is_playing(music_channel), 0);

    // Tracks without a sound set the track and the volume but let the music go on.
    play_music(1);
    // None of these three has a sound to start here, so the tone from track 1 must last through
    // all of them: 3 tracks with 2 mixes of 50 ms make 300 ms, well inside its length.
    for (int track : {2, 7, -1}) {
        // Going to 0 and back to 0.5 shows that each call applies the current `music_volume`, even
        // when it starts nothing.
        music_volume = 0.0f;
        play_music(track);
        EXPECT_EQ(music_track, track);
        EXPECT_EQ(snd_is_playing(music_channel), 1);
        EXPECT_EQ(mix_ms(50), 0) << "the music volume was not applied for track " << track;
        music_volume = 0.5f;
        play_music(track);
        EXPECT_GT(mix_ms(50), 0);
    }

    // At volume 0 the title song starts, silently.
    title_song = long_clip;
    music_volume = 0.0f;
    play_music(0);
    // Playing and audible are separate things: the channel reports 1 although the mix is all
    // zeros.
    EXPECT_EQ(snd_is_playing(music_channel), 1);
    EXPECT_EQ(mix_ms(50), 0);
}

}  // namespace
