/*
 * Turns changes of the enabled field, entity activity and removal into ListenerOn and ListenerOff
 * calls.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/entity.h"

namespace engine {

void AudioListener::SetEnabled(bool on) {
    enabled = on;
    Refresh();
}

void AudioListener::OnEnable() { Refresh(); }
void AudioListener::OnDisable() { Refresh(); }

void AudioListener::OnRemove() {
    if (!listening_) return;
    listening_ = false;
    Service<AudioSystem>().ListenerOff(this);
}

void AudioListener::Refresh() {
    const bool now = enabled && IsCreated() && GetEntity().ActiveInHierarchy() && !GetEntity().IsRemoved();
    // Without this test a repeated SetEnabled(true) would move the listener to the back of the
    // system's list and make it the one heard.
    if (now == listening_) return;
    listening_ = now;
    AudioSystem& system = Service<AudioSystem>();
    if (now)
        system.ListenerOn(this);
    else
        system.ListenerOff(this);
}

}  // namespace engine
