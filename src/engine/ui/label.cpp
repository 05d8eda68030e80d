/*
 * Holds a label's text, traces its changes and tells the Ui service when the label shows or hides.
 */
#include "engine/ui/label.h"

#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

namespace engine {

void Label::Describe(Schema<Label>& s) {
    s.Field("text", &Label::text_);
    s.Field("fontSize", &Label::fontSize);
    s.Field("color", &Label::color);
    s.Field("alignment", &Label::alignment).OneOf({"Left", "Center", "Right"});
}

void Label::SetText(std::string_view text) {
    // Countdown sets its text on every LateUpdate; returning here keeps the trace to one event per
    // change.
    if (text == text_) return;
    text_.assign(text);
    GetRuntime().GetTrace().Emit("text").Str("entity", GetEntity().UniqueName()).Str("value", text_);
}

void Label::OnEnable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->WidgetsChanged();
}

void Label::OnDisable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->WidgetsChanged();
}

}  // namespace engine
