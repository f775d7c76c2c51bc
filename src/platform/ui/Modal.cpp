/*
 * Decides whether a modal layer is up and whether an object belongs to it. CheckContent tests the
 * parameter names that Up reads from the animator, and returns the first problem as text, or an
 * empty string when there is none.
 */
#include "platform/ui/Modal.h"

#include "platform/anim/Animator.h"
#include "platform/core/Describe.h"
#include "platform/core/Object.h"

namespace platform {

void Modal::Describe(Fields& f) {
    f.ref("cover", cover).value("raisedBy", raisedBy).value("order", order);
}

std::string Modal::CheckContent() {
    if (raisedBy.empty()) return {};
    const auto* anim = object().Get<Animator>();
    const AnimController* controller = anim ? anim->controller().get() : nullptr;
    if (!controller) return "field \"raisedBy\": needs an animator with a controller on its object";
    for (const std::string& name : raisedBy) {
        const int i = controller->FindParam(name);
        // A negative index means no such parameter, so it is ruled out before indexing.
        if (i < 0 ||
            controller->params[static_cast<std::size_t>(i)].initial.type != ParamType::Bool)
            return "field \"raisedBy\": the animator has no bool parameter \"" + name + "\"";
    }
    return {};
}

bool Modal::Up() const {
    if (!enabled() || !object().activeInHierarchy() || object().pendingDestroy()) return false;
    // With no cover, being active is enough and raisedBy is not looked at.
    if (!cover) return true;
    if (cover->activeInHierarchy()) return true;
    const auto* anim = object().Get<Animator>();
    if (!anim) return false;
    // Reached while the cover is still inactive; one true parameter is enough.
    for (const std::string& name : raisedBy)
        if (anim->GetBool(name)) return true;
    return false;
}

bool Modal::Holds(const Object& o) const {
    for (const Object* at = &o; at; at = at->parent())
        if (at == &object()) return true;
    return false;
}

}  // namespace platform
