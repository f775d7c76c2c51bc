#pragma once
// The in-app purchase service, as the game sees it. The game builds a catalogue of the products
// it sells, hands it to the service with a listener, and from then on only answers notices:
//
//   CatalogueConfig config(StoreModule::Standard());
//   config.AddProduct("bigdonation", ProductKind::Consumable);
//   service.Initialize(listener, config);       // later: OnInitialized or OnInitializeFailed
//   controller.StartPurchase(*product);         // later: ProcessPurchase or OnPurchaseFailed
//
// Every notice arrives later, on the main thread, between two frames (the purchasing system
// delivers them at the very start of a frame); none ever arrives inside the call that caused
// it, so a listener may start the next request from any notice. Whatever store stands behind
// this interface (the sandbox on the desktop, a platform store on a phone), the game code does
// not change.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class ProductKind : std::uint8_t { Consumable, NonConsumable, Subscription };

// Why the service could not start.
enum class InitFailure : std::uint8_t { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

// Why a purchase did not go through.
enum class PurchaseFailure : std::uint8_t {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    PaymentDeclined,
    UserCancelled,
    Unknown
};

// What the listener did with a completed purchase: Complete finishes it (a consumable can be
// bought again); Pending keeps it open until ConfirmPendingPurchase.
enum class PurchaseResult : std::uint8_t { Complete, Pending };

// The reasons' names ("NoProductsAvailable"), as logs and scripts write them: EnumName and
// EnumFromName (platform/render/EnumSlot.h) read these.
template <class E>
struct EnumNames;
template <>
struct EnumNames<InitFailure> {
    static constexpr const char* kType = "initFailure";
    static constexpr std::pair<std::string_view, InitFailure> kNames[] = {
        {"PurchasingUnavailable", InitFailure::PurchasingUnavailable},
        {"NoProductsAvailable", InitFailure::NoProductsAvailable},
        {"AppNotKnown", InitFailure::AppNotKnown}};
};
template <>
struct EnumNames<PurchaseFailure> {
    static constexpr const char* kType = "purchaseFailure";
    static constexpr std::pair<std::string_view, PurchaseFailure> kNames[] = {
        {"PurchasingUnavailable", PurchaseFailure::PurchasingUnavailable},
        {"ExistingPurchasePending", PurchaseFailure::ExistingPurchasePending},
        {"ProductUnavailable", PurchaseFailure::ProductUnavailable},
        {"PaymentDeclined", PurchaseFailure::PaymentDeclined},
        {"UserCancelled", PurchaseFailure::UserCancelled},
        {"Unknown", PurchaseFailure::Unknown}};
};

// A product as the store lists it.
struct Product {
    std::string id;               // the game's identifier
    std::string storeSpecificId;  // the store's own identifier
    ProductKind kind = ProductKind::Consumable;
    bool availableToPurchase = false;
    // The store's listing; the game shows neither (the store's own dialogue does).
    std::string title;
    std::string price;
};

// Which store a catalogue is meant for. The standard module is the platform's own store (the
// sandbox on the desktop).
struct StoreModule {
    std::string store;
    static StoreModule Standard() { return {"standard"}; }
};

struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

// The products the game sells, in the order added, on one store module.
class CatalogueConfig {
public:
    explicit CatalogueConfig(StoreModule module) : module_(std::move(module)) {}
    CatalogueConfig& AddProduct(std::string id, ProductKind kind) {
        products_.push_back({std::move(id), kind});
        return *this;
    }
    const StoreModule& module() const { return module_; }
    const std::vector<ProductDefinition>& products() const { return products_; }

private:
    StoreModule module_;
    std::vector<ProductDefinition> products_;
};

// Handed over with OnInitialized: the catalogue as the store has it, and purchases.
class StoreController {
public:
    virtual ~StoreController() = default;
    // A product of the catalogue; none when the store does not list it.
    virtual std::optional<Product> FindProduct(std::string_view id) const = 0;
    // Answered later by ProcessPurchase or OnPurchaseFailed.
    virtual void StartPurchase(const Product& product) = 0;
    // Finishes a purchase that ProcessPurchase answered with Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Handed over with OnInitialized: what a particular store offers beyond the common interface
// (restoring purchases, promotions, ...). The game only keeps it.
class StoreExtensions {
public:
    virtual ~StoreExtensions() = default;
};

struct PurchaseEvent {
    Product purchasedProduct;
};

// The notices of the service. The controller and extensions stay valid as long as the
// service does.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized(StoreController& controller, StoreExtensions& extensions) = 0;
    virtual void OnInitializeFailed(InitFailure error) = 0;
    virtual PurchaseResult ProcessPurchase(const PurchaseEvent& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailure failureReason) = 0;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    // Answered later by OnInitialized or OnInitializeFailed, sent to this listener (as are the
    // answers to every purchase started through the controller from then on).
    virtual void Initialize(PurchaseListener& listener, const CatalogueConfig& config) = 0;
    // The listener is going away: nothing reaches it any more.
    virtual void Forget(PurchaseListener& listener) = 0;
    // Hands every notice that has arrived since the last call to its listener. The engine calls
    // it on the main thread at the start of each frame.
    virtual void DeliverNotices() = 0;
    // The language the game is shown in, as a code the game chooses ("en", "es"): a service that
    // shows texts of its own (the sandbox's dialogue) shows them in it. A platform store's own
    // sheets follow the device's language and may ignore it.
    virtual void SetLanguage(std::string_view /*code*/) {}
    // False on a platform with no store at all (a web browser): every initialisation fails
    // with PurchasingUnavailable, for good.
    virtual bool HasStore() const { return true; }
};

}  // namespace platform
