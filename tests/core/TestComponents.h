/*
 * Counts its own start and update calls and declares values, references, state and operations, so
 * tests can check lifecycle, loading and cloning by reading plain members.
 */
#pragma once
// Small components for engine tests.
#include <string>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace testcomp {

using namespace platform;

class Counter : public Component {
public:
    LD_COMPONENT(Counter)
    int starts = 0, updates = 0, speed = 3;
    float rate = 1.5f;
    std::string label = "x";
    Ref<Counter> other;
    ObjectHandle target;
    std::vector<Asset<TemplateAsset>> rows;
    RoutineHandle job;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    int Twice(int v) { return v * 2; }
    void Bump() { ++speed; }
    void Describe(Fields& f) override {
        f.value("speed", speed).value("rate", rate).value("label", label);
        // References resolve while content loads: a path to no object, or for other to one without
        // a Counter, refuses the whole scene.
        f.ref("other", other).ref("target", target).ref("rows", rows);
        // Declared as state, so a scene that tries to set starts is refused.
        f.state("starts", starts).state("updates", updates).state("job", job);
        f.op("Twice", &Counter::Twice).op("Bump", &Counter::Bump);
    }
};

inline void RegisterTestComponents(Registry& r) {
    r.Add<Counter>();
}

}  // namespace testcomp
