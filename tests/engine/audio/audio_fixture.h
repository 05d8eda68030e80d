// A runtime with the audio system over the real assets/ (silent backend),
// a listener, and a captured trace.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/runtime.h"

namespace audiotest {

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() : audio(backend, SHARDHOP_ASSET_DIR) {
        rt = std::make_unique<engine::Runtime>();
        rt->Provide(&audio);
        rt->AddSystem(&audio);
        engine::RegisterAudioComponents(rt->Registry());
        traceFile = open_memstream(&traceText, &traceSize);
        rt->GetTrace().Attach(traceFile);
    }
    ~AudioFixture() override {
        rt->GetTrace().Attach(nullptr);
        rt.reset();  // the scene's sources go before the audio system
        std::fclose(traceFile);
        std::free(traceText);
    }

    // An entity with a source for `clip` (under assets/sounds/), created now.
    engine::AudioSource& Source(const std::string& name, const std::string& clip, bool loop = false) {
        engine::Scene& s = rt->GetScene();
        s.BeginBuild("Test");
        engine::Entity& e = s.CreateEntity(name);
        auto& src = e.Add<engine::AudioSource>();
        src.clip.path = clip;
        src.loop = loop;
        s.FinishBuild();
        return src;
    }

    size_t TraceCount(std::initializer_list<std::string> parts) {
        std::fflush(traceFile);
        size_t n = 0;
        std::string all(traceText, traceSize), line;
        for (char c : all) {
            if (c != '\n') {
                line += c;
                continue;
            }
            bool match = true;
            for (const auto& p : parts) match = match && line.find(p) != std::string::npos;
            n += match;
            line.clear();
        }
        return n;
    }

    engine::SilentAudioBackend backend;
    engine::AudioSystem audio;
    std::unique_ptr<engine::Runtime> rt;
    std::FILE* traceFile = nullptr;
    char* traceText = nullptr;
    size_t traceSize = 0;
};

}  // namespace audiotest
