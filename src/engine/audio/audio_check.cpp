/*
 * Reads the header of the clip each AudioSource would play and, for one that is rejected, adds the
 * reason and the entity's name; sources without a clip are skipped.
 */
#include "engine/audio/audio.h"

#include "engine/scene/scene.h"

namespace engine {

void CheckSounds(const Scene& scene, const std::string& assetRoot, std::vector<std::string>& problems) {
    for (const AudioSource* src : scene.ComponentsOf<const AudioSource>()) {
        if (src->ClipPath().empty()) continue;
        try {
            ReadClipInfo(assetRoot + "/" + src->ClipPath());
        } catch (const AudioError& err) {
            problems.push_back(std::string(err.what()) + " (AudioSource on \"" + src->GetEntity().UniqueName() + "\")");
        }
    }
}

}  // namespace engine
