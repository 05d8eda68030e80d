// The script commands the runtime itself can carry out: call a component's
// named operation, warp an entity, probe an entity, set a store key, quit.
// Commands of other subsystems (input, buttons, adverts) live with them.
#pragma once
#include "app/script_player.h"

namespace app {

// call ENTITY Component.Operation: the operation from the component's
// reflected description. An unknown type or operation is refused before the
// run; a missing entity or component at run time fails the run.
class CallCommand : public ScriptCommandHandler {
public:
    std::string Check(const ScriptLine& line, const engine::ComponentRegistry& registry) const override;
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// warp ENTITY X Y Z | name:ENTITY | tag:TAG: sets the entity's world position.
// A missing entity or target writes a "miss" event.
class WarpCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// probe ENTITY: a "probe" event with the entity's state, or a "miss".
class ProbeCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

// store set KEY int|text V: writes the store (which traces the write).
class StoreSetCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override;
};

class QuitCommand : public ScriptCommandHandler {
public:
    void Run(const ScriptLine& line, ScriptPlayer& player) override { player.Quit(); }
};

// The commands above, registered on a player; they must outlive it.
struct CoreScriptCommands {
    CallCommand call;
    WarpCommand warp;
    ProbeCommand probe;
    StoreSetCommand storeSet;
    QuitCommand quit;
    void RegisterOn(ScriptPlayer& player);
};

}  // namespace app
