// A service asked for but never provided is a wiring fault: it throws, naming
// the service, in every build (an optimised build included), from wherever a
// component asks - here from inside a frame, as play would.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/scene/runtime.h"

namespace {

struct Provided {
    int value = 7;
};
struct NeverProvided {};

class Asker : public engine::Component {
public:
    int seen = 0;
    void Update() override {
        seen = Service<Provided>().value;
        Service<NeverProvided>();
    }
};

TEST(Services, AServiceNeverProvidedThrowsNamingItInEveryBuild) {
    engine::Runtime rt;
    Provided provided;
    rt.Provide(&provided);
    EXPECT_EQ(&rt.Get<Provided>(), &provided);
    EXPECT_EQ(rt.Find<NeverProvided>(), nullptr);

    Asker& asker = rt.GetScene().CreateEntity("Asker").Add<Asker>();
    try {
        rt.Frame(0.02f);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NeverProvided was never provided"), std::string::npos) << e.what();
    }
    EXPECT_EQ(asker.seen, 7);

    // After Shutdown the runtime has forgotten every service.
    rt.Shutdown();
    EXPECT_THROW(rt.Get<Provided>(), std::logic_error);
}

}  // namespace
