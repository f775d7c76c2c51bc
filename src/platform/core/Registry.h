#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

// Component classes by name, so content files can name them.
class Registry {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Component>()> make;
    };

    template <class T>
    void Add() {
        Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, std::function<std::unique_ptr<Component>()> make);
    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace platform
