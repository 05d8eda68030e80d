// The script commands of input, buttons and adverts - `stick`, `fixedstick`,
// `pointer`, `tap` and `ads` - and the device-side services a headless run
// stands in for the phone with: scripted input, the UI, the scripted advert
// network, and platform services that record links instead of opening them.
#pragma once
#include "app/script_player.h"
#include "engine/ads/ads.h"
#include "engine/input/input.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/service_settings.h"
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

// The services of a headless run. Create them after the script player has
// joined the runtime (so script lines come before the UI's input stage) and
// before the first scene loads. The destructor shuts the runtime down while
// they still exist.
class HeadlessServices {
public:
    HeadlessServices(engine::Runtime& runtime, const engine::ServiceSettings& settings);
    ~HeadlessServices();
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    engine::Runtime& runtime;
    engine::InputState input;
    engine::Ui ui;
    engine::ScriptedAdNetwork ads;
    engine::PlatformServices platform;
};

}  // namespace app
