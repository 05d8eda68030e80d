// Template (prefab): a stored entity tree that can be cloned into a scene.
#pragma once
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Entity;
class Scene;

class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& Name() const = 0;
    // The rotation the template's root was authored with.
    virtual glm::quat OwnRotation() const = 0;
    // Builds the tree in `scene` (its creation callbacks are left to the caller)
    // with the root at `position` and `rotation`, and returns the root.
    virtual Entity& Build(Scene& scene, const glm::vec3& position, const glm::quat& rotation) const = 0;
};

// An author field that names a template; empty when the author left it unset.
struct TemplateRef {
    std::shared_ptr<const Template> ptr;
    const Template* Get() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace engine
