// AudioListener: the point the scene is heard from (a camera, the hero).
// Of the enabled listeners on active entities the one enabled last hears;
// with none, the scene is silent.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class AudioListener : public Component {
public:
    // Author: whether it listens; SetEnabled changes it at play time.
    bool enabled = true;

    static constexpr std::string_view kTypeName = "AudioListener";
    static void Describe(Schema<AudioListener>& s) { s.Field("enabled", &AudioListener::enabled); }

    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled; }
    // Enabled and on an entity that is active in the hierarchy.
    bool IsListening() const { return listening_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRemove() override;

private:
    void Refresh();
    bool listening_ = false;
};

}  // namespace engine
