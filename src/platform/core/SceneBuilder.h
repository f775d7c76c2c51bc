#pragma once
// Builds objects from content: a scene's object list or a template's object tree. Everything is
// created and every field filled before anything joins the world; any fault throws a LoadError
// naming the file, the object path and the reason, so nothing half-loaded ever runs.
//
// An object:
//   {"name": "Personaje", "tag": "Player", "active": true, "position": [0, -6.55],
//    "scale": [1, 1], "rotation": 0,
//    "components": [{"type": "Sprite", ...fields}, {"type": "PersonajeController", "enabled": true,
//                    "LvlScript": "@LevelManager", ...}],
//    "children": [ ...objects ]}
// References: "@A/B/C" names an object by its path from the scene's roots; inside a template the
// path starts below the template's root and "@" alone is the root itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Content.h"
#include "platform/core/Object.h"

namespace platform {

class World;

struct BuiltObjects {
    std::vector<std::unique_ptr<Object>> objects;  // depth-first scene order
    std::vector<Object*> roots;
};

BuiltObjects BuildObjects(World& world, const Json& defs, const std::string& file, bool isTemplate);

}  // namespace platform
