/*
 * Swaps a button's face and tints what lies below it, from a snapshot that Bind takes and Set
 * reads. Bind must come first, while the button still shows its authored look.
 */
#include "game/core/greyed_look.h"

#include "engine/scene/entity.h"

namespace game {

namespace {

void Collect(engine::Entity& e, std::vector<engine::ComponentRef<engine::Image>>& images,
             std::vector<engine::ComponentRef<engine::Label>>& labels) {
    for (engine::Entity* child : e.Children()) {
        if (auto* i = child->Get<engine::Image>()) images.emplace_back(i);
        if (auto* l = child->Get<engine::Label>()) labels.emplace_back(l);
        Collect(*child, images, labels);
    }
}

}  // namespace

void GreyedLook::Bind(engine::Entity& button) {
    // Restores the previously bound button while its snapshot still exists. Binding a greyed
    // button again would otherwise record the grey plate and tints as authored.
    Set(false);
    face_ = engine::ComponentRef<engine::Image>(button.Get<engine::Image>());
    if (const engine::Image* f = face_.Get()) authoredFace_ = f->GetPicture();
    std::vector<engine::ComponentRef<engine::Image>> images;
    std::vector<engine::ComponentRef<engine::Label>> labels;
    // Descends through all levels but leaves out the button's own entity, whose face is swapped
    // rather than tinted.
    Collect(button, images, labels);
    faded_.clear();
    for (const auto& i : images) faded_.push_back({i, {}, i.Get()->color});
    for (const auto& l : labels) faded_.push_back({{}, l, l.Get()->color});
}

void GreyedLook::Set(bool greyed) {
    if (greyed == greyed_) return;
    greyed_ = greyed;
    if (engine::Image* f = face_.Get()) {
        if (greyed)
            f->SetPicture(greyed::kFace);
        else
            f->SetPicture(authoredFace_);
    }
    // Each entry holds either an image or a label, so one of the two tests finds nothing.
    for (const Faded& d : faded_) {
        if (engine::Image* i = d.image.Get()) i->color = greyed ? greyed::kPicture : d.color;
        if (engine::Label* l = d.label.Get()) l->color = greyed ? greyed::kText : d.color;
    }
}

}  // namespace game
