/*
 * Reads each prefab file at most once and keeps the result by name. Entry finds or creates the
 * record, Refer queues it for later and ReadNow reads it on the spot; both routes end in Read,
 * which takes the state from Unread through Reading to Ready or Broken. Reading one prefab can
 * queue others, so ReadPending must run before CollectProblems gives a full answer.
 */
#include "engine/assets/prefab_library.h"

#include <cassert>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/assets/file_reader.h"
#include "engine/scene/runtime.h"

namespace engine {

bool IsSafeAssetName(const std::string& name) {
    // A trailing slash needs its own test: getline yields no empty last segment for "a/", whereas
    // "a//b" is caught in the loop.
    if (name.empty() || name[0] == '/' || name.back() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    std::stringstream ss(name);
    std::string seg;
    while (std::getline(ss, seg, '/'))
        if (seg.empty() || seg == "." || seg == "..") return false;
    return true;
}

// ---------------------------------------------------------------- PrefabTemplate

glm::quat PrefabTemplate::OwnRotation() const {
    return blueprint_.nodes.empty() ? glm::quat(1, 0, 0, 0) : blueprint_.nodes.front().rotation;
}

Entity& PrefabTemplate::Build(Scene& scene, const glm::vec3& position, const glm::quat& rotation) const {
    // Only prefabs that read cleanly are handed out.
    assert(state_ == State::Ready && !blueprint_.nodes.empty());
    // Reached only where assert is compiled out; calling front() on the empty list would be
    // undefined.
    if (blueprint_.nodes.empty()) {
        Entity& e = scene.CreateEntity(name_);
        e.SetLocalPosition(position);
        e.SetLocalRotation(rotation);
        return e;
    }
    return *Instantiate(blueprint_, scene, library_, &position, &rotation).front();
}

// ---------------------------------------------------------------- PrefabLibrary

PrefabLibrary::PrefabLibrary(std::string assetRoot, const ComponentRegistry& registry)
    : assetRoot_(std::move(assetRoot)), registry_(registry) {}

PrefabLibrary::~PrefabLibrary() = default;

std::string PrefabLibrary::FileOf(const std::string& name) const { return assetRoot_ + "/prefabs/" + name + ".json"; }

// Null for a refused name or a missing file. Neither is stored, so a file added later is found by
// the next call.
PrefabTemplate* PrefabLibrary::Entry(const std::string& name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second.get();
    if (!IsSafeAssetName(name)) return nullptr;
    std::error_code ec;
    const std::string file = FileOf(name);
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto& slot = prefabs_[name];
    slot = std::make_unique<PrefabTemplate>(*this, name, file);
    return slot.get();
}

PrefabTemplate* PrefabLibrary::Refer(const std::string& name) {
    PrefabTemplate* p = Entry(name);
    if (p && p->state_ == PrefabTemplate::State::Unread) pending_.push_back(p);
    return p;
}

// If the prefab is already being read, the loop is appended to cycle: with reading_ holding a, b,
// c, asking for b gives "b -> c -> b". The pointer returned is then still in state Reading, so a
// non-null result alone does not mean the prefab is usable.
PrefabTemplate* PrefabLibrary::ReadNow(const std::string& name, std::string& cycle) {
    PrefabTemplate* p = Entry(name);
    if (!p) return nullptr;
    if (p->state_ == PrefabTemplate::State::Reading) {
        bool on = false;
        for (const auto& r : reading_) {
            on = on || r == name;
            if (on) cycle += r + " -> ";
        }
        cycle += name;
    } else if (p->state_ == PrefabTemplate::State::Unread) {
        Read(*p);
    }
    return p;
}

void PrefabLibrary::ReadPending() {
    while (!pending_.empty()) {
        PrefabTemplate* p = pending_.back();
        // Popped before reading, because Read can push more prefabs onto pending_.
        pending_.pop_back();
        // A prefab may have been queued twice, or read by ReadNow since it was queued.
        if (p->state_ == PrefabTemplate::State::Unread) Read(*p);
    }
}

void PrefabLibrary::Read(PrefabTemplate& p) {
    // Set before parsing so that a nested ReadNow for the same prefab reports a cycle instead of
    // recursing without end.
    p.state_ = PrefabTemplate::State::Reading;
    reading_.push_back(p.name_);
    try {
        nlohmann::ordered_json doc;
        if (ParseJsonFile(p.file_, doc, p.problems_))
            ReadPrefabDocument(doc, p.file_, p.name_, *this, p.blueprint_, p.problems_);
    } catch (const std::exception& e) {
        p.problems_.push_back(p.file_ + ": cannot be read: " + e.what());
    }
    reading_.pop_back();
    p.state_ = p.problems_.empty() && !p.blueprint_.nodes.empty() ? PrefabTemplate::State::Ready
                                                                  : PrefabTemplate::State::Broken;
}

// Walks depth first and visits each prefab once, so shared or circular uses neither repeat nor
// loop. Pushing in reverse keeps the order of use: for uses A, B where A uses C, the order is A,
// C, B.
void PrefabLibrary::CollectProblems(const std::vector<const PrefabTemplate*>& uses,
                                    std::vector<std::string>& problems) const {
    std::set<const PrefabTemplate*> seen;
    std::vector<const PrefabTemplate*> stack(uses.rbegin(), uses.rend());
    while (!stack.empty()) {
        const PrefabTemplate* p = stack.back();
        stack.pop_back();
        if (!seen.insert(p).second) continue;
        if (p->state_ == PrefabTemplate::State::Broken)
            problems.insert(problems.end(), p->problems_.begin(), p->problems_.end());
        const auto& next = p->blueprint_.uses;
        for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(*it);
    }
}

Runtime& PrefabLibrary::Scratch() {
    if (!scratch_) scratch_ = std::make_unique<Runtime>();
    return *scratch_;
}

// Needs the library itself to be held by a shared_ptr, as shared_from_this demands.
std::shared_ptr<const Template> PrefabLibrary::Share(const PrefabTemplate* prefab) {
    // Shares ownership of the library, which owns the prefab.
    return std::shared_ptr<const Template>(shared_from_this(), prefab);
}

}  // namespace engine
