// Blueprint: a scene or prefab file read and checked, ready to be built into a
// scene any number of times. Entity references are indexes into its own node
// list, so a prefab's internal references land inside each clone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/schema.h"

namespace engine {

class Scene;
class Entity;
class PrefabLibrary;
class PrefabTemplate;

// One field value (or one element of a list field), already checked.
struct FieldValue {
    int32_t i = 0;                // Int; Enum: the value of the name
    float f = 0.0f;
    bool b = false;
    std::string text;             // Text; Asset path
    glm::vec4 v{0.0f};            // Vec2 (xy), Vec3 (xyz) and Color
    int node = -1;                // Entity / Component: node index, -1 = none
    const PrefabTemplate* prefab = nullptr;  // Template: null = none
};

struct FieldSetting {
    const FieldInfo* field = nullptr;
    std::vector<FieldValue> values;  // one for a plain field, the elements for a list
};

struct ComponentSetup {
    const ComponentType* type = nullptr;
    std::vector<FieldSetting> settings;  // applied in order: later ones win
};

struct BlueprintNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int parent = -1;  // always an earlier node
    std::vector<ComponentSetup> components;
};

struct Blueprint {
    std::vector<BlueprintNode> nodes;  // parents before children, file order
    // Prefabs this one needs: instances placed in it and template fields.
    std::vector<const PrefabTemplate*> uses;
};

// Creates the blueprint's entities in `scene` (which is building, so no
// creation callback runs), adds the components and sets their fields. With
// `rootPosition`/`rootRotation` the first root is placed there. Everything was
// checked when the file was read, so this cannot fail. Returns the entities by
// node index.
std::vector<Entity*> Instantiate(const Blueprint& blueprint, Scene& scene, PrefabLibrary& library,
                                 const glm::vec3* rootPosition = nullptr, const glm::quat* rootRotation = nullptr);

}  // namespace engine
