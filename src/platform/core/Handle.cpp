/*
 * Serves the fault path of checked handles: a dying object leaves its name in the shared Life, so
 * a later dereference can still say which object went.
 */
#include "platform/core/Handle.h"

#ifdef LD_CHECKED_HANDLES
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

void Life::Went(std::string_view n) {
    // A 60-character name keeps its first 47, which leaves the last byte for the terminator.
    const std::size_t len = std::min(n.size(), sizeof name - 1);
    std::copy_n(n.data(), len, name);
    name[len] = '\0';
}

void EmptyHandleDereferenced(std::string_view kind, std::string_view type, const Life* life) {
    std::string handle(kind);
    if (!type.empty()) handle += "<" + std::string(type) + ">";
    if (!life)
        std::fprintf(stderr, "fatal: %s dereferenced, but it was never set\n", handle.c_str());
    else
        std::fprintf(stderr, "fatal: %s dereferenced, but its object \"%s\" is gone\n",
                     handle.c_str(), life->name);
    std::abort();
}

}  // namespace platform
#endif
