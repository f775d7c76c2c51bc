/*
 * Bridges keys and texts to the page's storage calls, whose malloc'd replies are copied into
 * strings and then released with free, not delete.
 */
#include "platform/browser/BrowserStorage.h"

#include <cstdlib>
#include <memory>

#include "platform/browser/PageJs.h"

namespace platform {

namespace {
struct FreeText {
    void operator()(char* p) const { std::free(p); }
};
using PageText = std::unique_ptr<char, FreeText>;
}  // namespace

std::optional<std::string> BrowserStorage::Get(const std::string& key) const {
    const PageText text(ld_storage_get(key.c_str()));
    // Null means the key is absent; a stored empty text still comes back as an empty string.
    if (!text) return std::nullopt;
    return std::string(text.get());
}

bool BrowserStorage::Set(const std::string& key, const std::string& text, std::string& error) {
    const PageText refused(ld_storage_set(key.c_str(), text.c_str()));
    if (!refused) return true;
    error = refused.get();
    return false;
}

void BrowserStorage::Remove(const std::string& key) {
    ld_storage_remove(key.c_str());
}

}  // namespace platform
