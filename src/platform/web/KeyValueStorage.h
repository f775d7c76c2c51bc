#pragma once
// A store of texts by key that survives the page: the browser's localStorage, or an in-memory
// map in tests. Writing one key replaces its text whole or not at all.
#include <map>
#include <optional>
#include <string>

namespace platform {

class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    // Nothing when the key is not there.
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // False, with the reason, when the storage refused the text (full, switched off).
    virtual bool Set(const std::string& key, const std::string& text, std::string& error) = 0;
    virtual void Remove(const std::string& key) = 0;
};

// For tests: a map, with a way to make writes fail as a full storage does.
class MemoryStorage final : public KeyValueStorage {
public:
    std::optional<std::string> Get(const std::string& key) const override {
        const auto it = texts.find(key);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& key, const std::string& text, std::string& error) override {
        if (full) return error = "the storage is full", false;
        texts[key] = text;
        return true;
    }
    void Remove(const std::string& key) override { texts.erase(key); }

    std::map<std::string, std::string> texts;
    bool full = false;
};

}  // namespace platform
