/*
 * Keeps a picture's path and fill amount, tracing path changes and holding the fill in 0..1.
 * Showing or hiding the image tells the Ui service, when the runtime has one, that its widgets
 * changed.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/debug_log.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

namespace engine {

void Image::Describe(Schema<Image>& s) {
    s.Field("picture", &Image::picture_);
    s.Field("fillAmount", &Image::fillAmount_);
    s.Field("color", &Image::color);
    s.Field("fillMethod", &Image::fillMethod).OneOf({"Horizontal", "Vertical", "Radial"});
    s.Field("blocksPointer", &Image::blocksPointer);
}

void Image::OnCreate() {
    // An authored fill outside 0..1 is clamped like any other.
    SetFillAmount(fillAmount_);
    // An unknown method is logged but left in the field, and creation carries on.
    if (fillMethod != "Horizontal" && fillMethod != "Vertical" && fillMethod != "Radial")
        Log().Write("Image " + GetEntity().UniqueName() + ": unknown fill method \"" + fillMethod +
                    "\", drawn as Horizontal");
}

void Image::OnEnable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->WidgetsChanged();
}

void Image::OnDisable() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->WidgetsChanged();
}

// The string_view picks the other overload, so both share its check for an unchanged path.
void Image::SetPicture(const Picture& picture) { SetPicture(std::string_view(picture.path)); }

void Image::SetPicture(std::string_view path) {
    if (path == picture_.path) return;
    picture_.path.assign(path);
    GetRuntime().GetTrace().Emit("picture").Str("entity", GetEntity().UniqueName()).Str("value", picture_.path);
}

// NaN is tested first because std::clamp's comparisons with it are false, which would let it
// through.
void Image::SetFillAmount(float fill) { fillAmount_ = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f); }

}  // namespace engine
