// PauseRequest: the operation "Pause" a HUD's pause button calls. It asks the
// Ui service for a pause; the window opens its pause panel after the frame
// (a headless run never pauses and lets the request go).
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/schema.h"

namespace engine {

class PauseRequest : public Component {
public:
    static constexpr std::string_view kTypeName = "PauseRequest";
    static void Describe(Schema<PauseRequest>& s);
    void Pause();
};

}  // namespace engine
