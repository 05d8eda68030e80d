// The steps of one windowed frame: Input (the devices' events, the pause
// panel, the advert card), Step (game time), Draw, Present (screenshot, swap,
// pacing) and Record (the frame's figures, the trace on disk).
#include "app/window/windowed_play.h"

#include <algorithm>

#include "app/memory_report.h"
#include "app/window/advert_card.h"
#include "app/window/window_platform.h"
#include "engine/audio/audio.h"
#include "engine/platform/trace.h"
#include "engine/render/render.h"
#include "engine/store/store.h"

namespace app {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;
// How often the overlay reads the memory figures again.
constexpr int32_t kMemoryEveryFrames = 30;
// While recording, at most this many game frames catch up with real time
// between two pictures.
constexpr int32_t kMaxFramesPerPicture = 4;
#ifndef __EMSCRIPTEN__
constexpr double kMaxFramesPerSecond = 144.0;
#endif

}  // namespace

void WindowedPlay::SetPaused(bool paused) {
    if (paused == pause_.IsOpen()) return;
    if (paused) {
        pause_.Open();
        devices_->ReleaseAll();
    } else {
        pause_.Close();
    }
}

bool WindowedPlay::PanelsTake(const SDL_Event& e, const engine::ScreenRect& screen) {
    const bool toggle = (e.type == SDL_KEYDOWN && !e.key.repeat &&
                         (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_P)) ||
                        (e.type == SDL_CONTROLLERBUTTONDOWN && e.cbutton.button == SDL_CONTROLLER_BUTTON_START);
    glm::vec2 at;
    if (ads_ && ads_->IsShowing()) {
        AdvertCard::Layout card = AdvertCard::LayoutFor(screen.size, *ads_);
        if (SdlInput::PressPosition(e, drawable_, size_, at) && card.closeShown && card.close.Contains(at - screen.min))
            ads_->Close();
        return true;
    }
    if (toggle) {
        SetPaused(!pause_.IsOpen());
        return true;
    }
    if (!pause_.IsOpen()) return false;
    if (!SdlInput::PressPosition(e, drawable_, size_, at)) return true;
    switch (pause_.Press(at - screen.min, screen.size, settings_)) {
        case PausePanel::Action::Resume:
            SetPaused(false);
            break;
        case PausePanel::Action::Home:
            SetPaused(false);
            recorder_.Stop("the pause panel's Home loads \"Start\" between two frames, which a script "
                           "cannot replay; play goes on unrecorded");
            // Loaded before the next frame; a scene that fails to load shows
            // in that frame's step.
            homeRequested_ = true;
            break;
        case PausePanel::Action::VolumeChanged:
            game_->Audio().SetSoundVolume(settings_.soundVolume);
            game_->Audio().SetMusicVolume(settings_.musicVolume);
            if (settingsFile_) settingsFile_->Save(settings_);
            break;
        case PausePanel::Action::None:
            break;
    }
    return true;
}

void WindowedPlay::Input() {
    frameStart_ = SDL_GetPerformanceCounter();
    drawable_ = window_.Drawable();
    size_ = window_.Size();
    // The game's screen: the whole window, or a landscape band across an
    // upright one. Panels are laid out in it; presses are moved into it.
    screen_ = engine::Ui::ScreenIn(drawable_);
    if (wo_.beforeEvents) wo_.beforeEvents(frames_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running_ = false;
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3) {
            showStats_ = !showStats_;
            continue;
        }
        // A run that plays itself takes nothing from the devices.
        if (Scripted()) continue;
        // A screenshot run must not stop because a virtual display hands
        // focus around. A hidden browser tab pauses too.
        const bool lostFocus = (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                              e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                                              e.window.event == SDL_WINDOWEVENT_HIDDEN)) ||
                               e.type == SDL_APP_WILLENTERBACKGROUND;
        if (lostFocus && !fixedFrames_ && FocusReallyLost()) SetPaused(true);
        if (PanelsTake(e, screen_)) continue;
        devices_->Handle(e, drawable_, size_);
    }
    // A scripted run ends where its headless twin ends.
    if (Scripted() && scripted_->Over(game_->Runtime())) running_ = false;
}

int WindowedPlay::Step() {
    GameBuilder& game = *game_;
    if (homeRequested_) {
        homeRequested_ = false;
        if (int code = game.LoadScene("Start"); code != kExitDone) return code;
    }
    // --- game time: stopped while paused or while an advert shows
    stepStart_ = SDL_GetPerformanceCounter();
    const float seconds = static_cast<float>(static_cast<double>(stepStart_ - last_) / ticks_);
    last_ = stepStart_;
    halted_ = pause_.IsOpen() || (ads_ && ads_->IsShowing());
    if (halted_ != wasHalted_) game.Audio().SetPaused(halted_);
    // Presses that the advert card or the panel swallow must not leave a
    // finger on the joystick.
    if (halted_ && !wasHalted_) devices_->ReleaseAll();
    wasHalted_ = halted_;
    const float fixedFrame = 1.0f / static_cast<float>(o_.fps);
    if (halted_) {
        owed_ = 0.0;
    } else {
        game.GetUi().SetScreenRect(screen_);
        if (fixedFrames_ || Scripted()) {
            if (int code = game.Frame(fixedFrame); code != kExitDone) return code;
        } else if (recorder_.Recording()) {
            owed_ += std::clamp(seconds, 0.0f, kMaxFrameSeconds);
            for (int32_t n = 0; owed_ >= fixedFrame && n < kMaxFramesPerPicture; ++n) {
                owed_ -= fixedFrame;
                if (int code = game.Frame(fixedFrame); code != kExitDone) return code;
            }
            owed_ = std::min(owed_, static_cast<double>(fixedFrame));
        } else {
            if (int code = game.Frame(std::clamp(seconds, 0.0f, kMaxFrameSeconds)); code != kExitDone) return code;
        }
    }
    // A store file named with --store that stops taking writes ends play,
    // as a headless run ends (the game's own save plays on from memory).
    if (o_.storePath && !game.Store().AllSaved()) {
        std::fprintf(err_, "shardhop: the store %s; play stops\n", game.Store().UnsavedReport().c_str());
        return kExitBadInput;
    }
    // A scene's pause button (PauseRequest) opens the panel after its frame;
    // a run that plays itself goes on, as it does headless.
    if (game.GetUi().TakePauseRequest() && !Scripted()) SetPaused(true);
    return kExitDone;
}

void WindowedPlay::Draw() {
    engine::Renderer& renderer = *renderer_;
    renderStart_ = SDL_GetPerformanceCounter();
    renderer.DrawFrame(game_->Render(), &game_->GetUi(), game_->Runtime().StepAlpha(), glm::ivec2(drawable_), screen_);
    renderer.BeginOverlay();
    if (ads_ && ads_->IsShowing()) AdvertCard::Draw(renderer, AdvertCard::LayoutFor(screen_.size, *ads_));
    pause_.Draw(renderer, screen_.size, settings_);
    if (showStats_) {
        const float k = screen_.size.y / 720.0f;
        // Room for the memory lines under the frame's.
        const float height = stats_.memory.empty() ? 186.0f : 290.0f;
        const engine::ScreenRect box{{screen_.size.x * 0.5f - 260 * k, 120 * k}, glm::vec2(520.0f, height) * k};
        renderer.OverlayRect(box, {0.05f, 0.05f, 0.1f, 0.72f}, 14 * k);
        renderer.OverlayText(FrameOverlayText(stats_), {box.min + glm::vec2(16, 10) * k, box.size - glm::vec2(32, 20) * k},
                             26 * k, {1, 1, 1, 1}, "Left");
    }
    renderer.EndOverlay();
    renderer.EndFrame();
}

int WindowedPlay::Present() {
    ++frames_;
    if (frameLimit_ > 0 && frames_ >= frameLimit_) {
        if (wo_.screenshotPath) {
            std::string error;
            if (!renderer_->Screenshot(*wo_.screenshotPath, error)) {
                std::fprintf(err_, "shardhop: %s\n", error.c_str());
                return kExitBadInput;
            }
            const glm::ivec2 pixels(drawable_);
            std::fprintf(out_, "screenshot: %s (%dx%d, frame %d, %zu meshes)\n", wo_.screenshotPath->c_str(), pixels.x,
                         pixels.y, frames_, renderer_->DrawnMeshes());
        }
        running_ = false;
    }
    // What the frame cost, apart from any wait for the display, for "auto".
    if (renderer_->Governed()) {
        renderer_->Finish();
        workEnd_ = SDL_GetPerformanceCounter();
    }
    SDL_GL_SwapWindow(window_.window);
    renderEnd_ = SDL_GetPerformanceCounter();
    if (fixedFrames_) return kExitDone;
    // A scripted run shows its frames in real time; without vertical sync
    // (or while minimised) play would spin the processor, so it keeps at
    // most kMaxFramesPerSecond. The browser paces its frame callbacks itself.
#ifndef __EMSCRIPTEN__
    const double least = Scripted() ? 1.0 / static_cast<double>(o_.fps) : 1.0 / kMaxFramesPerSecond;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - stepStart_) / ticks_;
    if (spent < least) SDL_Delay(static_cast<Uint32>((least - spent) * 1000.0));
#endif
    return kExitDone;
}

std::vector<engine::MemoryPart> WindowedPlay::MemoryParts() const {
    std::vector<engine::MemoryPart> parts = renderer_->MemoryUse();
    for (engine::MemoryPart& p : GameMemory(*game_)) parts.push_back(std::move(p));
    return parts;
}

void WindowedPlay::Record() {
    const Uint64 frameEnd = SDL_GetPerformanceCounter();
    const engine::FrameTimings& t = game_->Runtime().Timings();
    const bool ran = !halted_;
    const auto ms = [&](Uint64 from, Uint64 to) { return static_cast<double>(to - from) / ticks_ * 1000.0; };
    stats_.frame = frames_;
    stats_.frameMs = ms(frameStart_, frameEnd);
    stats_.input = ms(frameStart_, stepStart_) + (ran ? t.input * 1000.0 : 0.0);
    stats_.logic = ran ? t.logic * 1000.0 : 0.0;
    stats_.physics = ran ? t.physics * 1000.0 : 0.0;
    stats_.animation = ran ? t.animation * 1000.0 : 0.0;
    stats_.rendering = ms(renderStart_, renderEnd_);
    stats_.drawCalls = renderer_->DrawCalls();
    stats_.entities = game_->Runtime().GetScene().EntityCount();
    stats_.qualityRung = renderer_->Rung();
    stats_.quality = renderer_->QualityText();
    // A scene left or a picture drawn at another quality frees memory the
    // heap would otherwise keep.
    const uint64_t scenes = game_->GetUi().ScenesBuilt();
    const int rung = renderer_->Rung();
    if (scenes != trimmedScenes_ || rung != trimmedRung_) {
        trimmedScenes_ = scenes;
        trimmedRung_ = rung;
        engine::ReturnFreedMemory();
    }
    // The memory figures twice a second while the overlay shows them.
    if (!showStats_)
        stats_.memory.clear();
    else if (stats_.memory.empty() || frames_ % kMemoryEveryFrames == 0)
        stats_.memory = MemoryOverlayText(engine::ReadProcessMemory(), MemoryParts());
    frameLog_.Write(stats_);
    if (renderer_->Governed()) renderer_->FrameCost(ms(frameStart_, workEnd_), stats_.frameMs / 1000.0);
    // A window plays in real time: its trace is on disk at the end of every
    // frame, for whoever follows it as the game plays (or after a crash).
    game_->Runtime().GetTrace().Flush();
}

}  // namespace app
