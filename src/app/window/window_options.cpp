/*
 * Picks the window's own options out of the command line and passes the others on, in their order,
 * for the general parser. Each option takes the argument after it as its value, which is checked
 * at once and stored in `window`. The first bad one ends the parse with a reason; `args` is then
 * unchanged, but `window` may already hold earlier values.
 */
#include "app/window/window_frontend.h"

#include <charconv>
#include <set>

#include "app/window/user_settings.h"

namespace app {
namespace {

// The whole string has to be one number: "12x" stops early, "+5" is not accepted and a number
// beyond int32_t reports an error. "-3" passes, so callers check the range.
bool ParseInt(const std::string& s, int32_t& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

bool TakeWindowOptions(std::vector<std::string>& args, WindowOptions& window, std::string& error) {
    // Collected apart because `a` and `v` below refer into `args`, which must not change during
    // the loop.
    std::vector<std::string> rest;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A new option needs its name here and a branch below; a name with no branch would fall
        // through to the last one and be read as a window size.
        if (a != "--screenshot" && a != "--frames" && a != "--window" && a != "--ads" &&
            a != "--frame-log" && a != "--shadows" && a != "--msaa" && a != "--quality") {
            rest.push_back(a);
            continue;
        }
        // Refused even when both values are the same.
        if (!seen.insert(a).second) {
            error = a + " is given twice";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // Steps past the value, so the loop does not read it as an option. It is taken whatever it
        // looks like: "--screenshot --frames" names a file "--frames".
        const std::string& v = args[++i];
        if (a == "--screenshot") {
            if (v.empty()) {
                error = "--screenshot needs a file path";
                return false;
            }
            window.screenshotPath = v;
        } else if (a == "--frames") {
            int32_t n = 0;
            // 0 is refused because WindowedPlay's frame limit is 0 when neither a count nor a
            // screenshot is asked for.
            if (!ParseInt(v, n) || n < 1) {
                error = "--frames \"" + v + "\" is not a whole number 1 or more";
                return false;
            }
            window.frames = n;
        } else if (a == "--ads") {
            if (v != kAdvertsSimulated && v != kAdvertsNone) {
                error = "--ads \"" + v + "\" is not simulated or none";
                return false;
            }
            window.adverts = v;
        } else if (a == "--frame-log") {
            if (v.empty()) {
                error = "--frame-log needs a file path";
                return false;
            }
            window.frameLogPath = v;
        } else if (a == "--shadows") {
            if (v != "on" && v != "off") {
                error = "--shadows \"" + v + "\" is not on or off";
                return false;
            }
            // Stays unset unless the option is given, so that Open can tell "off" from "not given"
            // and fall back to the settings file.
            window.shadows = v == "on";
        } else if (a == "--msaa") {
            int32_t n = 0;
            if (!ParseInt(v, n) || n < 0 || n > kMaxMultisampling) {
                error = "--msaa \"" + v + "\" is not a whole number from 0 to " + std::to_string(kMaxMultisampling);
                return false;
            }
            window.multisampling = n;
        } else if (a == "--quality") {
            // Stored before the check; an unknown name leaves the optional empty, which is the
            // failure tested next.
            window.quality = engine::ParseQuality(v);
            if (!window.quality) {
                error = "--quality \"" + v + "\" is not " + engine::QualityNames();
                return false;
            }
        } else {
            // Only --window is left here. "1280x720" splits at index 4 into "1280" and "720";
            // "1280x720x2" leaves "720x2", which ParseInt refuses. The npos test has to come
            // first, as the splitting relies on `x`.
            size_t x = v.find('x');
            int32_t w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 16384 || h > 16384) {
                error = "--window \"" + v + "\" is not WIDTHxHEIGHT (64 to 16384 each)";
                return false;
            }
            // Set only after both halves pass, so a bad size never changes just one of them.
            window.width = w;
            window.height = h;
        }
    }
    args = std::move(rest);
    return true;
}

// The defaults quoted in this text are typed by hand. They repeat kDefaultScreenshotFrames, the
// size in WindowOptions and the initial values in UserSettings, so a change to those has to be
// made here too.
const char* WindowHelpText() {
    return R"(
Window options (play only):
  --screenshot FILE write the picture of the last frame to FILE (PNG) and exit
  --frames N        exit after N frames (with --screenshot, default 30); each
                    frame then lasts 1/fps s of game time (--fps, default 60)
  --window WxH      the window's size (default 1280x720)
  --ads simulated|none
                    show the game's stand-in adverts, or none (also the
                    "adverts" key of settings.json)
  --frame-log FILE  write each frame's figures (milliseconds of input, logic,
                    physics, animation and rendering; draw calls; entities)
                    as tab-separated lines
  --shadows on|off  the sun's shadow map, or round blobs under the
                    characters (also the "shadows" key of settings.json)
  --msaa N          samples per pixel for smooth edges, 0 for none (default
                    4; also the "multisampling" key of settings.json)
  --quality auto|high|medium|low
                    how much the picture may cost (also the "quality" key of
                    settings.json). high: the edges as --msaa says and a
                    2048 shadow map; medium: plain edges; low: a 1024 map
                    and the 3D scene at 0.75 of the window's size (the HUD
                    stays sharp). auto (default) starts at medium and steps
                    up, and down, as the frames keep within 16.7 ms; a run
                    of fixed frames (--frames, --screenshot) stays high so
                    its picture does not depend on the machine. F3 shows
                    the quality drawn
--script, --autopilot and --seconds play in the window as they play with
--headless (the same frames, trace and exit code), paced to real time.
In play: WASD or the arrows steer, space jumps, Q/E turn the camera,
Escape or the pad's start button pauses; F3 shows the frame figures.
Close the window to quit (progress is saved as you play).
)";
}

}  // namespace app
