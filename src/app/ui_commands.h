// The script commands of input, buttons and adverts: `stick`, `fixedstick`,
// `pointer`, `tap` and `ads` (which needs the run's advert network to be the
// scripted one).
#pragma once
#include "app/script_player.h"
#include "engine/ads/ads.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace app {

// stick X Y / fixedstick X Y: the held value of the steering / second stick.
class StickCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// pointer down|up: the primary pointer touches or leaves the screen, on no widget.
class PointerCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// tap ENTITY: presses the button on that entity in this frame's button stage;
// a missing or hidden button, or one bound to nothing, fails the run.
class TapCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// ads interstitial ready|none, ads rewarded ready|none|fail MESSAGE, ads close.
class AdsCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// The commands above, registered on a player; they must outlive it.
struct UiScriptCommands {
    StickCommand stick;
    PointerCommand pointer;
    TapCommand tap;
    AdsCommand ads;
    void RegisterOn(ScriptPlayer& player);
};

}  // namespace app
