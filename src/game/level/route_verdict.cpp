/*
 * Follows one level from the first frame that finds a hero until its scene is cleared, and turns
 * what it saw into a verdict and a one-line shortfall. EndOfFrame starts the watch, then counts
 * deaths and notes the finish; SceneClearing freezes the result. Missed crystals are not tracked
 * per frame but looked up in the live scene.
 */
#include "game/level/route_verdict.h"

#include "game/core/tags.h"
#include "game/core/text_forms.h"

namespace game {

using text_forms::Count;

std::string LevelVerdict::Shortfall() const {
    if (!levelSeen) return "no level with a hero was played";
    std::string out = level + ":";
    auto add = [&out, first = true](const std::string& part) mutable {
        out += (first ? " " : ", ") + part;
        first = false;
    };
    if (!missed.empty()) {
        std::string names;
        // Eight names at most: nine missed crystals list eight and then ", ...".
        for (size_t i = 0; i < missed.size() && i < 8; ++i) names += (i ? ", " : "") + missed[i];
        if (missed.size() > 8) names += ", ...";
        add(std::to_string(missed.size()) + " of " + Count(crystals, "crystal", "crystals") + " missed (" + names + ")");
    }
    if (deaths > 0) add(Count(deaths, "death", "deaths"));
    if (!finished) add("the finish not reached");
    return out;
}

void RouteVerdict::EndOfFrame() {
    if (done_) return;
    engine::Scene& scene = runtime_.GetScene();
    engine::Entity* hero = scene.FindByUniqueName(tags::kPlayer);
    if (!watching_) {
        if (hero == nullptr) return;
        watching_ = true;
        verdict_.levelSeen = true;
        verdict_.level = scene.Name();
        std::vector<engine::Entity*> jewels;
        scene.FindAllWithTag(tags::kJewel, jewels);
        for (engine::Entity* e : jewels) {
            // Both lists share one index, by which Missed finds the name for an id.
            crystals_.push_back(e->Id());
            crystalNames_.push_back(e->UniqueName());
        }
        verdict_.crystals = static_cast<int>(crystals_.size());
    }
    if (hero == nullptr || hero->IsRemoved()) {
        // The finish takes the hero away; a death only puts it out.
        verdict_.finished = true;
    } else {
        const bool dead = !hero->ActiveInHierarchy();
        // Only the change from active to inactive counts, so a hero out for many frames is one
        // death; a revive resets heroDead_ for the next.
        if (dead && !heroDead_) ++verdict_.deaths;
        heroDead_ = dead;
    }
}

void RouteVerdict::SceneClearing() {
    // Leaving the level (the next level, home): what it was stays.
    if (!watching_ || done_) return;
    // Once done_ is set, Verdict no longer asks the scene, so the list must be stored here.
    verdict_.missed = Missed();
    done_ = true;
}

LevelVerdict RouteVerdict::Verdict() const {
    LevelVerdict v = verdict_;
    if (watching_ && !done_) v.missed = Missed();
    return v;
}

std::vector<std::string> RouteVerdict::Missed() const {
    const engine::Scene& scene = runtime_.GetScene();
    std::vector<std::string> missed;
    for (size_t i = 0; i < crystals_.size(); ++i) {
        const engine::Entity* e = scene.Resolve(crystals_[i]);
        if (e != nullptr && !e->IsRemoved()) missed.push_back(crystalNames_[i]);
    }
    return missed;
}

}  // namespace game
