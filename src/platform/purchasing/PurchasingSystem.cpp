/*
 * Puts the purchase service together for a world and reads the sandbox's listing from JSON.
 * InstallPurchasing registers the dialogue part and the listing parser, then picks a network probe
 * and a service and hands the finished system to the world. The parser runs later, when the
 * sandbox asks the content for its listing. A malformed listing throws LoadError, which
 * SandboxStore::ReadListing catches and logs.
 */
#include "platform/purchasing/PurchasingSystem.h"

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/purchasing/NoStore.h"
#include "platform/purchasing/SandboxPurchaseDialog.h"
#include "platform/purchasing/SandboxStore.h"

namespace platform {

namespace {

// A missing key reads as no text, so optional fields can be left out; a value of another type
// throws. Without a "storeId", for example, Lookup uses the product's own id.
std::string Text(const Json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key)) return "";
    if (!entry[key].is_string()) throw LoadError(where + "." + key + ": expected a text");
    return entry[key].get<std::string>();
}

// A text, or an object of texts by language code.
SandboxText Texts(const Json& entry, const char* key, const std::string& where) {
    SandboxText t;
    if (!entry.contains(key)) return t;
    const Json& v = entry[key];
    if (v.is_string()) {
        // As the sole entry, a plain text is what SandboxText::In falls back to, whatever the
        // language.
        t.byLanguage.emplace_back("", v.get<std::string>());
        return t;
    }
    if (!v.is_object() || v.empty())
        throw LoadError(where + "." + key + ": expected a text or texts by language");
    // The first entry added here serves every language the object lacks.
    for (const auto& [language, text] : v.items()) {
        if (!text.is_string())
            throw LoadError(where + "." + key + "." + language + ": expected a text");
        t.byLanguage.emplace_back(language, text.get<std::string>());
    }
    return t;
}

std::shared_ptr<const SandboxListing> ParseListing(const Json& j, const std::string& file,
                                                   const std::string&) {
    if (!j.is_object() || !j.contains("products") || !j["products"].is_array())
        throw LoadError(file + ": a listing needs a \"products\" array");
    auto listing = std::make_shared<SandboxListing>();
    for (std::size_t i = 0; i < j["products"].size(); ++i) {
        const Json& e = j["products"][i];
        // A number as the third product's price is reported at "products[2].price".
        const std::string where = file + ": products[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string())
            throw LoadError(where + ": a product needs an \"id\" text");
        listing->products.push_back({e["id"].get<std::string>(), Text(e, "storeId", where),
                                     Texts(e, "title", where), Text(e, "price", where)});
    }
    if (j.contains("dialogue")) {
        const Json& d = j["dialogue"];
        const std::string where = file + ": dialogue";
        if (!d.is_object()) throw LoadError(where + ": expected an object of texts");
        listing->dialogueTitle = Texts(d, "title", where);
        listing->dialogueNote = Texts(d, "note", where);
        listing->confirm = Texts(d, "confirm", where);
        listing->cancel = Texts(d, "cancel", where);
    }
    return listing;
}

}  // namespace

PurchasingSystem* FindPurchasing(const World& world) {
    return world.GetSystem<PurchasingSystem>();
}

// The cast gives null when NoStore is installed. service() dereferences its pointer, so a system
// must have its service before this is called.
SandboxStore* FindSandbox(const World& world) {
    auto* p = FindPurchasing(world);
    return p ? dynamic_cast<SandboxStore*>(&p->service()) : nullptr;
}

void InstallPurchasing(Registry& registry, World& world, const PurchasingOptions& options) {
    registry.Add<SandboxPurchaseDialog>();
    world.content().AddKind<SandboxListing>(&ParseListing);
    std::function<NetworkReachability()> probe = [] {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    };
    if (options.systemNetwork) probe = &SystemReachability;
    auto system = std::make_unique<PurchasingSystem>(std::move(probe));
    // An override wins over the probe, so offline holds even with systemNetwork set.
    if (options.offline) system->OverrideReachability(NetworkReachability::NotReachable);
    // Moving the unique_ptr into the world leaves the system itself in place, so this reference
    // stays good for the sandbox's network callback. That callback asks Reachability() each time,
    // so overrides set later count too.
    PurchasingSystem& s = *system;
    if (options.noStore) {
        s.SetService(std::make_unique<NoStore>());
        world.AddSystem(std::move(system));
        return;
    }
    const auto standing =
        options.askInDialogue ? SandboxStore::Answer::Dialogue() : SandboxStore::Answer::Complete();
    s.SetService(std::make_unique<SandboxStore>(
        world, [&s] { return s.Reachability(); }, standing));
    world.AddSystem(std::move(system));
}

}  // namespace platform
