/*
 * Routes a component's clock, routine and late-enable requests through its object to the world, so
 * object_ must be set before any of them is made.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace platform {

World& Component::world() const {
    return object_->world();
}
Clock& Component::clock() const {
    return world().clock();
}

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    OnEnabledChanged(e);
    if (e && !started_) world().ComponentEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine r) {
    return world().scheduler().Start(std::move(r), this);
}

RoutineHandle Component::CreateRoutine(Routine r) {
    return world().scheduler().Create(std::move(r), this);
}

namespace {
// fn and period are taken by value so that the coroutine frame owns them; references would dangle
// once InvokeRepeating had returned.
Routine Repeat(std::function<void()> fn, float period) {
    for (;;) {
        fn();
        co_await WaitSeconds{period};
    }
}
}  // namespace

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float period) {
    return StartRoutine(Repeat(std::move(fn), period));
}

}  // namespace platform
