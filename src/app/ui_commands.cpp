/*
 * Passes script lines on to the input state, the UI and the advert network held by the runtime.
 * Each handler looks its service up when the line runs and fails the script with a reason if there
 * is none, so a run can do without a service that its script does not use.
 */
#include "app/ui_commands.h"

namespace app {

void StickCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    auto* input = player.GetRuntime().Find<engine::InputState>();
    if (!input) return player.Fail(line, "this run has no scripted input");
    const auto control =
        line.command == ScriptCommand::Stick ? engine::StickControl::Steer : engine::StickControl::Second;
    input->SetStick(control, line.axes);
}

void PointerCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    auto* input = player.GetRuntime().Find<engine::InputState>();
    if (!input) return player.Fail(line, "this run has no scripted input");
    if (line.pointerDown)
        input->ScriptPointerDown();
    else
        input->ScriptPointerUp();
}

void TapCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    auto* ui = player.GetRuntime().Find<engine::Ui>();
    if (!ui) return player.Fail(line, "this run has no UI");
    const std::string error = ui->Tap(line.entity);
    if (!error.empty())
        player.Fail(line, "cannot tap in scene \"" + player.GetRuntime().GetScene().Name() + "\": " + error);
}

void AdsCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    // dynamic_cast turns null into null, so a run without an advert service and one with another
    // kind of network both end in the failure below. Lines at time 0 run before the first scene
    // loads, so the service must be in the runtime by then.
    auto* ads = dynamic_cast<engine::ScriptedAdNetwork*>(player.GetRuntime().Find<engine::AdService>());
    if (!ads) return player.Fail(line, "this run has no scripted advert network");
    if (line.adsFormat == "close") {
        // Nothing on screen is no error: a real viewer's close can come late.
        if (!ads->Close()) player.GetRuntime().Log().Write("ads close: no advert on screen");
    } else if (line.adsFormat == "interstitial") {
        ads->SetInterstitialReady(line.adsState == "ready");
    } else if (line.adsState == "ready") {
        ads->SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Ready);
    } else if (line.adsState == "none") {
        ads->SetRewarded(engine::ScriptedAdNetwork::RewardedMode::None);
    } else {
        // What is left is `fail`, the one state that carries a message.
        ads->SetRewarded(engine::ScriptedAdNetwork::RewardedMode::Fail, line.message);
    }
}

void UiScriptCommands::RegisterOn(ScriptPlayer& player) {
    player.SetHandler(ScriptCommand::Stick, &stick);
    // Both sticks share one handler, which tells them apart by the line's command.
    player.SetHandler(ScriptCommand::FixedStick, &stick);
    player.SetHandler(ScriptCommand::Pointer, &pointer);
    player.SetHandler(ScriptCommand::Tap, &tap);
    player.SetHandler(ScriptCommand::Ads, &ads);
}

}  // namespace app
