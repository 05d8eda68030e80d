// The look of a button that cannot be pressed now, shared by every screen:
// its face is a flat picture with neither drop shadow nor top light (the grey
// plate, the locked level tile), and its words and small pictures fade to these
// tints. A label's dark outline takes the label's alpha, so faded words lose
// their hard rim too and read low in contrast on the grey.
#pragma once
#include <glm/vec4.hpp>

namespace game::greyed {

inline constexpr glm::vec4 kText{0.88f, 0.89f, 0.94f, 0.6f};
inline constexpr glm::vec4 kPicture{1.0f, 1.0f, 1.0f, 0.7f};

}  // namespace game::greyed
