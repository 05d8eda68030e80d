/*
 * Keeps a bar's value drawable and tells the Ui, if there is one, when a bar comes or goes.
 */
#include "engine/ui/bar.h"

#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Bar::Describe(Schema<Bar>& s) {
    s.Field("value", &Bar::value_);
    s.Field("fillColor", &Bar::fillColor);
    s.Field("backColor", &Bar::backColor);
}

// NaN is tested first because clamp would let it through; 2.5 becomes 1.
void Bar::SetValue(float value) { value_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void Bar::OnEnable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->WidgetsChanged();
}

void Bar::OnDisable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->WidgetsChanged();
}

}  // namespace engine
