// A runtime with the animation library over tests/engine/anim/data, a component
// whose operations animation events call, and a captured trace.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/trace_lines.h"
#include "engine/anim/anim.h"
#include "engine/scene/runtime.h"

namespace animtest {

// Records when each of its operations was called (game time).
class Receiver : public engine::Component {
public:
    std::vector<double> pings, pongs;
    bool hideOnPing = false;
    void Ping() {
        pings.push_back(Clock().Time());
        if (hideOnPing) GetEntity().SetActive(false);
    }
    void Pong() { pongs.push_back(Clock().Time()); }
    static constexpr std::string_view kTypeName = "Receiver";
    static void Describe(engine::Schema<Receiver>& s) {
        s.Op("Ping", &Receiver::Ping);
        s.Op("Pong", &Receiver::Pong);
    }
};

// A second component that also answers "Ping".
class Echo : public engine::Component {
public:
    int calls = 0;
    void Ping() { ++calls; }
    static constexpr std::string_view kTypeName = "Echo";
    static void Describe(engine::Schema<Echo>& s) { s.Op("Ping", &Echo::Ping); }
};

class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() : library(SHARDHOP_TEST_DATA) {
        rt.Provide(&library);
        engine::RegisterAnimComponents(rt.Registry());
        rt.Registry().Register<Receiver>();
        rt.Registry().Register<Echo>();
        traceFile = open_memstream(&traceText, &traceSize);
        rt.GetTrace().Attach(traceFile);
    }
    ~AnimFixture() override {
        rt.GetTrace().Attach(nullptr);
        std::fclose(traceFile);
        std::free(traceText);
    }

    // The trace lines written so far that contain every one of `parts`.
    std::vector<std::string> TraceLines(std::initializer_list<std::string> parts) {
        std::fflush(traceFile);
        return test_support::MatchingLines(std::string_view(traceText, traceSize), parts);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) rt.Frame(dt);
    }

    engine::AnimationLibrary library;
    engine::Runtime rt;
    std::FILE* traceFile = nullptr;
    char* traceText = nullptr;
    size_t traceSize = 0;
};

}  // namespace animtest
