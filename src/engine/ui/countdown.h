// Countdown: the whole seconds left of an offer that ends when a picture's
// fill runs full or when `seconds` have passed since it showed, whichever
// comes first, written into the Label on the same entity ("5", "4", ... "1",
// then "0" once the offer is over: never blank while it shows), and the
// unit after it into the `caption` Label ("1 second left", "2 seconds left"). The fill's pace is measured as it runs, so
// the number stays true at any frame rate without knowing who fills it.
// The count starts when the entity shows and starts over when the fill drops
// back (a re-armed offer).
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/schema.h"

namespace engine {

class Image;
class Label;

class Countdown : public Component {
public:
    // The picture whose fill counts up to 1 (unset: only `seconds` count).
    ComponentRef<Image> fill;
    // The longest the count lasts from when it shows.
    float seconds = 5.0f;
    // The words after the number (unset: none), in the form for one and for
    // any other count.
    ComponentRef<Label> caption;
    std::string one = "second left";
    std::string many = "seconds left";

    // The number and the caption's words shown for `left` seconds.
    static int WholeSeconds(float left);
    const std::string& CaptionFor(int whole) const { return whole == 1 ? one : many; }

    static constexpr std::string_view kTypeName = "Countdown";
    static void Describe(Schema<Countdown>& s);
    void OnEnable() override;
    void LateUpdate() override;

    // Seconds left as of the last LateUpdate (0 once the fill is full).
    float Left() const { return left_; }

private:
    void Restart(float fillNow);
    double shownAt_ = 0.0;
    // The first fill seen after the start, and when: the pace is measured from it.
    double paceFrom_ = 0.0;
    float fillFrom_ = -1.0f;
    float lastFill_ = 0.0f;
    float left_ = 0.0f;
    bool started_ = false;
};

}  // namespace engine
