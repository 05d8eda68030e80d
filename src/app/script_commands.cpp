/*
 * Carries out script lines that act on the scene, the trace or the store. The player has each line
 * checked before the run and calls Run when the line is due, so Run builds on what the check let
 * through but looks entities up afresh. Trouble during the run takes one of two paths: Fail ends
 * the script, while Miss writes an event and lets it go on.
 */
#include "app/script_commands.h"

#include <cassert>
#include <typeindex>

#include "engine/scene/entity.h"

namespace app {

namespace {
// Adding +0 turns -0 into 0, so traces compare as text.
glm::vec3 Tidy(const glm::vec3& v) { return v + glm::vec3(0.0f); }

// Matches the exact dynamic type, so a component of a derived class is not found under its base
// type. With several of one type, the first in the entity's order wins.
engine::Component* FindComponent(engine::Entity& e, const engine::ComponentType& type) {
    for (const auto& c : e.Components())
        if (std::type_index(typeid(*c)) == type.type) return c.get();
    return nullptr;
}
}  // namespace

// An empty result accepts the line; the player turns any other text into an error with the line's
// number. Entities are left to Run, since which ones exist depends on the moment.
std::string CallCommand::Check(const ScriptLine& line, const engine::ComponentRegistry& registry) const {
    const engine::ComponentType* type = registry.Find(line.component);
    if (!type) return "no component type \"" + line.component + "\"";
    if (type->FindOp(line.operation)) return {};
    std::string reason = line.component + " has no operation \"" + line.operation + "\"";
    if (type->ops.empty()) return reason + " (it has none)";
    reason += " (its operations:";
    for (const auto& op : type->ops) reason += " " + op.name;
    return reason + ")";
}

void CallCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    const engine::ComponentType* type = player.GetRuntime().Types().Find(line.component);
    const engine::OpInfo* op = type ? type->FindOp(line.operation) : nullptr;
    assert(op && "Check() lets only known operations through");
    engine::Entity* e = player.FindEntity(line.entity);
    if (!e) return player.Fail(line, "no entity \"" + line.entity + "\" in scene \"" +
                                         player.GetRuntime().GetScene().Name() + "\"");
    engine::Component* c = FindComponent(*e, *type);
    if (!c) return player.Fail(line, "entity \"" + line.entity + "\" has no " + line.component);
    // Operations count on their component's creation callback having run.
    if (!c->IsCreated())
        return player.Fail(line, "entity \"" + line.entity + "\" has never been active, so its " + line.component +
                                     " is not created yet");
    op->call(*c);
}

void WarpCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    engine::Entity* e = player.FindEntity(line.entity);
    if (!e) return player.Miss(line, line.entity);
    glm::vec3 to = line.target.point;
    if (line.target.kind != WarpTarget::Kind::Point) {
        engine::Scene& scene = player.GetRuntime().GetScene();
        engine::Entity* t = line.target.kind == WarpTarget::Kind::Entity ? player.FindEntity(line.target.name)
                                                                         : scene.FindWithTag(line.target.name);
        // Text() gives the target as written, such as tag:Finish, which sets this miss apart from
        // one for the warped entity, reported by its bare name.
        if (!t) return player.Miss(line, line.target.Text());
        to = t->Position();
    }
    e->SetPosition(to);
}

void ProbeCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    engine::Entity* e = player.FindEntity(line.entity);
    if (!e) return player.Miss(line, line.entity);
    player.GetRuntime()
        .GetTrace()
        .Emit("probe")
        .Str("entity", e->UniqueName())
        .Bool("exists", true)
        .Bool("active", e->ActiveInHierarchy())
        .Bool("activeSelf", e->ActiveSelf())
        .Vec("pos", Tidy(e->Position()))
        .Vec("euler", Tidy(e->EulerAngles()))
        .Vec("scale", Tidy(e->LossyScale()));
}

void StoreSetCommand::Run(const ScriptLine& line, ScriptPlayer& player) {
    // std::get throws std::bad_variant_access when the value is not text, so a further kind of
    // value would need its own branch here.
    if (const int32_t* i = std::get_if<int32_t>(&line.value))
        player.Store().SetInt(line.key, *i);
    else
        player.Store().SetText(line.key, std::get<std::string>(line.value));
}

// The player keeps these addresses, so this object must stay where it is. Register before the
// player's Check(), which refuses a command whose slot is still null.
void CoreScriptCommands::RegisterOn(ScriptPlayer& player) {
    player.SetHandler(ScriptCommand::Call, &call);
    player.SetHandler(ScriptCommand::Warp, &warp);
    player.SetHandler(ScriptCommand::Probe, &probe);
    player.SetHandler(ScriptCommand::StoreSet, &storeSet);
    player.SetHandler(ScriptCommand::Quit, &quit);
}

}  // namespace app
