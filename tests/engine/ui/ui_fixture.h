// A runtime with the Ui service on a 1280x720 screen, and a trace that
// tests can read back.
#pragma once
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui.h"

namespace uitest {

// Records the order of the frame stages a press lands in.
class Target : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    int presses = 0;
    static constexpr std::string_view kTypeName = "Target";
    static void Describe(engine::Schema<Target>& s) {
        s.Op("Hit", &Target::Hit);
        s.Op("Other", &Target::Other);
    }
    void Hit() {
        ++presses;
        if (log) log->push_back("press " + GetEntity().UniqueName());
    }
    void Other() {
        if (log) log->push_back("other " + GetEntity().UniqueName());
    }
    void FixedUpdate() override {
        if (log) log->push_back("fixed");
    }
    void Update() override {
        if (log) log->push_back("update");
    }
};

struct UiFixture {
    engine::InputState input;
    engine::Runtime rt;
    engine::Ui ui{rt, input};
    std::FILE* traceFile = nullptr;

    UiFixture() {
        rt.Provide(&input);
        rt.Provide(&ui);
        rt.AddSystem(&ui);
        engine::RegisterUiComponents(rt.Registry());
        rt.Registry().Register<Target>();
    }
    ~UiFixture() {
        rt.Shutdown();
        if (traceFile) std::fclose(traceFile);
    }
    engine::Scene& S() { return rt.GetScene(); }

    // A widget entity with a rectangle; `anchor` is one of the anchor names.
    engine::Entity& Widget(const std::string& name, std::string_view anchor, glm::vec2 offset, glm::vec2 size,
                           engine::Entity* parent = nullptr) {
        engine::Entity& e = S().CreateEntity(name, parent);
        auto& rt = e.Add<engine::RectTransform>();
        const std::optional<engine::Anchor> a = engine::ParseAnchor(anchor);
        if (!a) throw std::invalid_argument("no anchor named " + std::string(anchor));
        rt.anchor = *a;
        rt.offset = offset;
        rt.size = size;
        return e;
    }

    void StartTrace() {
        traceFile = std::tmpfile();
        rt.GetTrace().Attach(traceFile);
    }
    // Every trace event so far with that "ev".
    std::vector<nlohmann::json> Events(const std::string& ev) {
        std::vector<nlohmann::json> out;
        if (!traceFile) return out;
        std::fflush(traceFile);
        std::rewind(traceFile);
        char buf[4096];
        while (std::fgets(buf, sizeof buf, traceFile)) {
            auto j = nlohmann::json::parse(buf);
            if (j["ev"] == ev) out.push_back(j);
        }
        std::fseek(traceFile, 0, SEEK_END);
        return out;
    }
};

}  // namespace uitest
