#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

// Component classes by name, so content files can name them. Registering a class reads its
// declaration (its fields and operations, platform/core/Fields.h) once, from a prototype.
class Registry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
        const Declaration* declaration = nullptr;
        std::string part;  // the engine part's script-mode name; empty for game components
    };

    template <class T>
    void Add() {
        Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, std::function<std::unique_ptr<Component>()> make);
    // Adds T unless a class of its name is registered already (an install called twice).
    template <class T>
    void AddOnce() {
        if (!Find(T::kTypeName)) Add<T>();
    }
    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace platform
