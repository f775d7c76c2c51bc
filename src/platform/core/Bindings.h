#pragma once
// Calls of operations by name bound in content: a control's press, an animation event.
//   "onDown": {"target": "@Personaje", "call": "PersonajeController.RightButton"}
// or a list of such calls; "args": [...] (numbers, booleans, texts) are passed to the operation.
// The target object, the component class and the operation are checked when the content loads.
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Value.h"

namespace platform {

struct OpCall {
    ObjectHandle target;
    std::string component;  // class name on the target
    std::string op;
    ValueList args;
};

struct OpCalls {
    std::vector<OpCall> calls;
    bool empty() const { return calls.empty(); }
};

// Calls each bound operation; returns the first error (empty when all went well). A call whose
// target is gone is skipped.
std::string Invoke(const OpCalls& calls);

}  // namespace platform
