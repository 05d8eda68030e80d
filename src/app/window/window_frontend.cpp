#include "app/window/window_frontend.h"

#include <memory>

#include "app/window/window_platform.h"
#include "app/window/windowed_play.h"

namespace app {

// The frame's steps, in their order; the desktop loops over them, the
// browser calls them once per frame callback.
int RunWindowed(const Options& o, const WindowOptions& wo, std::FILE* out, std::FILE* err,
                const HeadlessHooks& hooks) {
    auto play = std::make_shared<WindowedPlay>(o, wo, out, err, hooks);
    if (int code = play->Open(); code != kExitDone) return code;
    return RunFrames([play]() -> std::optional<int> {
        play->Input();
        if (!play->Running()) return play->End(kExitDone);
        if (int code = play->Step(); code != kExitDone) return play->End(code);
        play->Draw();
        if (int code = play->Present(); code != kExitDone) return play->End(code);
        play->Record();
        if (!play->Running()) return play->End(kExitDone);
        return std::nullopt;
    });
}

}  // namespace app
