/*
 * Turns elapsed time and a picture's fill into a whole number of seconds. LateUpdate restarts the
 * count when needed, takes the shorter of the time limit and the fill's estimate, then writes both
 * labels.
 */
#include "engine/ui/countdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/clock.h"
#include "engine/scene/entity.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace engine {

void Countdown::Describe(Schema<Countdown>& s) {
    s.Field("fill", &Countdown::fill);
    s.Field("seconds", &Countdown::seconds);
    s.Field("caption", &Countdown::caption);
    s.Field("one", &Countdown::one);
    s.Field("many", &Countdown::many);
}

// The restart waits for the next LateUpdate, which reads the fill to start from.
void Countdown::OnEnable() { started_ = false; }

// Whole seconds, rounded up: "1" until the very end, "0" once it is over.
int Countdown::WholeSeconds(float left) { return std::max(0, static_cast<int>(std::ceil(left - 1e-4f))); }

void Countdown::Restart(float fillNow) {
    shownAt_ = Clock().Time();
    // Fills stay in 0..1, so -1 marks that no pace start is recorded yet.
    fillFrom_ = -1.0f;
    lastFill_ = fillNow;
    started_ = true;
}

void Countdown::LateUpdate() {
    const Image* image = fill.Get();
    const float now = image ? image->FillAmount() : 0.0f;
    // A fill that drops back is an offer opened again: count from here.
    if (!started_ || now < lastFill_) Restart(now);
    lastFill_ = now;
    const double t = Clock().Time();
    float left = std::max(0.0f, seconds - static_cast<float>(t - shownAt_));
    if (image && now >= 1.0f) {
        left = 0.0f;
    } else if (image && now > 0.0f) {
        if (fillFrom_ < 0.0f) {
            fillFrom_ = now;
            paceFrom_ = t;
        } else if (t > paceFrom_ && now > fillFrom_) {
            // Average pace since the first fill seen: from 0.2 to 0.6 in 2 s is 0.2 per second,
            // leaving 0.4 / 0.2 = 2 s. The guard above keeps the pace above zero.
            const float pace = (now - fillFrom_) / static_cast<float>(t - paceFrom_);
            left = std::min(left, (1.0f - now) / pace);
        }
    }
    left_ = left;
    const int whole = WholeSeconds(left);
    if (Label* label = GetEntity().Get<Label>()) label->SetText(std::to_string(whole));
    if (Label* words = caption.Get()) words->SetText(CaptionFor(whole));
}

}  // namespace engine
