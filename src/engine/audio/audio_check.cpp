/*
 * Reads the header of each clip named by an AudioSource straight from disk, without an
 * AudioSystem; a clip that fails adds a line naming its entity, and the walk goes on.
 */
#include "engine/audio/audio.h"

#include "engine/scene/scene.h"

namespace engine {

void CheckSounds(const Scene& scene, const std::string& assetRoot, std::vector<std::string>& problems) {
    scene.ForEachEntity([&](Entity& e) {
        for (const auto& c : e.Components()) {
            const auto* src = dynamic_cast<const AudioSource*>(c.get());
            if (!src || src->ClipPath().empty()) continue;
            try {
                ReadClipInfo(assetRoot + "/" + src->ClipPath());
            } catch (const AudioError& err) {
                problems.push_back(std::string(err.what()) + " (AudioSource on \"" + e.UniqueName() + "\")");
            }
        }
    });
}

}  // namespace engine
