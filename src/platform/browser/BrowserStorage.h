#pragma once
// The page's localStorage as a KeyValueStorage: it outlives reloads and closed tabs, and each
// write replaces a key's text whole.
#include "platform/web/KeyValueStorage.h"

namespace platform {

class BrowserStorage final : public KeyValueStorage {
public:
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& text, std::string& error) override;
    void Remove(const std::string& key) override;
};

}  // namespace platform
