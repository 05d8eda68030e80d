// AnimationLibrary: the service that reads clips and controllers from
// <asset root>/anim/ once and keeps them for the whole run. The app creates
// it with the asset root and provides it to the runtime; Animator and
// ClipPlayer reach it with Service<AnimationLibrary>().
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/anim_assets.h"

namespace engine {

class AnimationLibrary {
public:
    // `assetRoot` is the assets/ folder; animation paths are relative to its anim/.
    explicit AnimationLibrary(std::string assetRoot) : root_(std::move(assetRoot)) {}
    AnimationLibrary(const AnimationLibrary&) = delete;
    AnimationLibrary& operator=(const AnimationLibrary&) = delete;

    // Both throw AnimError (file and JSON path in the message) on a missing or
    // malformed file. The returned objects live as long as the library.
    const AnimClip& Clip(const std::string& path);
    const AnimController& Controller(const std::string& path);

    const std::string& AssetRoot() const { return root_; }

private:
    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<AnimClip>> clips_;
    std::unordered_map<std::string, std::unique_ptr<AnimController>> controllers_;
};

}  // namespace engine
