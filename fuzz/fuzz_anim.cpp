// Animation files: the input is read as a controller and as a clip.
#include "engine/anim/anim.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("anim/fuzz.json", data, size);
    for (int asClip = 0; asClip < 2; ++asClip) {
        engine::AnimationLibrary library(fuzz::WorkDir());
        try {
            if (asClip)
                library.Clip("fuzz.json");
            else
                library.Controller("fuzz.json");
        } catch (const engine::AnimError&) {
        }
    }
    return 0;
}
