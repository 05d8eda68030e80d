// ListRoom: room for `n` in a list (std::vector or Bullet's array); short of
// it, twice the room it had (or `n`), so that lists kept for the bodies grow
// a few times, not body by body as bodies are brought in during play (a wave
// of clones). Private to the physics module.
#pragma once
#include <algorithm>

namespace engine {

template <class List, class N>
void ListRoom(List& list, N n) {
    if (list.capacity() < n) list.reserve(std::max(n, N(2 * list.capacity())));
}

}  // namespace engine
