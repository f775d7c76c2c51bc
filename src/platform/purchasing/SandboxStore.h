#pragma once
// The sandbox store: the purchase service of the desktop game, tests and script mode. It
// answers like a platform store would (one frame later, never inside the call), lists the
// products of its own listing (content/purchasing/sandbox.json: store identifiers, titles,
// prices), shows its own purchase dialogue over the game as soon as a purchase starts ("Confirm"
// / "Cancel"; a cancel fails the purchase with UserCancelled; a modal layer, so nothing behind it
// takes input until it has gone), and can be told how to answer:
//   - every later initialisation: succeed, or fail with a reason;
//   - each product: available, listed but unavailable, or missing from the store;
//   - the next purchases, one answer each, in order: complete, complete with another product,
//     fail with a reason, or ask in the dialogue; when none is queued, the standing answer.
// Without a network it fails initialisations and purchases with PurchasingUnavailable. A
// purchase the listener left pending is handed back with ProcessPurchase after the next
// successful initialisation, until it is confirmed.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/purchasing/PurchaseService.h"
#include "platform/purchasing/Reachability.h"

namespace platform {

class World;

// A text in each language the content gives it in, by language code; the first given stands
// for a language it lacks.
struct SandboxText {
    std::vector<std::pair<std::string, std::string>> byLanguage;
    const std::string& In(std::string_view language) const;
};

// The sandbox store's own listing (content/purchasing/NAME.json):
//   {"dialogue": {"title": T, "note": T, "confirm": T, "cancel": T},
//    "products": [{"id": "bigdonation", "storeId": "sandbox.big", "title": T, "price": "$9.99"}]}
// where each text T is a text or an object of texts by language code ({"en": .., "es": ..}).
// A product the game asks for that the listing leaves out is missing from the store; a dialogue
// text left out keeps the dialogue template's own.
struct SandboxListing {
    static constexpr const char* kKind = "purchasing";
    struct Entry {
        std::string id, storeId;
        SandboxText title;
        std::string price;
    };
    std::vector<Entry> products;
    SandboxText dialogueTitle, dialogueNote, confirm, cancel;
};

class SandboxStore final : public PurchaseService, public StoreController, public StoreExtensions {
public:
    enum class ProductState { Available, Unavailable, Missing };
    struct Answer {
        enum class Kind { Complete, Other, Fail, Dialogue } kind = Kind::Complete;
        std::string otherId;  // Other: the product the completion carries instead
        PurchaseFailure reason = PurchaseFailure::Unknown;  // Fail

        static Answer Complete() { return {}; }
        static Answer Other(std::string id) { return {Kind::Other, std::move(id), {}}; }
        static Answer Fail(PurchaseFailure r) { return {Kind::Fail, {}, r}; }
        static Answer Dialogue() { return {Kind::Dialogue, {}, {}}; }
    };

    // The content listing "sandbox" is read at the first initialisation; without one, every
    // product the game asks for is listed under its own identifier, with no price.
    SandboxStore(World& world, std::function<NetworkReachability()> network, Answer standing);
    ~SandboxStore() override;

    // PurchaseService
    void Initialize(PurchaseListener& listener, const CatalogueConfig& config) override;
    void Forget(PurchaseListener& listener) override;
    void DeliverNotices() override;
    void SetLanguage(std::string_view code) override { language_ = code; }

    // StoreController
    std::optional<Product> FindProduct(std::string_view id) const override;
    void StartPurchase(const Product& product) override;
    void ConfirmPendingPurchase(const Product& product) override;

    // How to answer. Settings take effect at once, also for a catalogue already handed over.
    void AnswerInitialisations(std::optional<InitFailure> failure) { initFailure_ = failure; }
    void SetProductState(const std::string& id, ProductState state) { states_[id] = state; }
    void QueueAnswer(Answer a) { answers_.push_back(std::move(a)); }

    // What the game asked for so far.
    int initialisations() const { return initialisations_; }
    int purchasesStarted() const { return purchasesStarted_; }
    int purchasesPending() const { return static_cast<int>(pending_.size()); }
    bool dialogueOpen() const { return dialogue_.has_value(); }

    // The dialogue's answer: a confirm completes the purchase, a cancel fails it.
    void DialogueAnswered(bool confirmed);

private:
    struct Notice {
        enum class Kind { Initialized, InitFailed, Purchased, PurchaseFailed } kind;
        Product product;
        InitFailure initFailure = InitFailure::PurchasingUnavailable;
        PurchaseFailure failure = PurchaseFailure::Unknown;
    };

    SandboxListing ReadListing() const;
    bool Online() const { return network_() != NetworkReachability::NotReachable; }
    const SandboxListing::Entry* Listed(std::string_view id) const;
    std::optional<Product> Lookup(std::string_view id) const;
    Product AnyProduct(const std::string& id) const;
    void Fail(const Product& product, PurchaseFailure reason);
    void Deliver(const Notice& n);
    void OpenDialogue(const Product& product);

    World& world_;
    std::function<NetworkReachability()> network_;
    Answer standing_;
    std::optional<SandboxListing> listing_;  // read at the first initialisation
    std::vector<ProductDefinition> catalogue_;
    PurchaseListener* listener_ = nullptr;
    std::optional<InitFailure> initFailure_;
    std::map<std::string, ProductState, std::less<>> states_;
    std::deque<Answer> answers_;
    std::vector<Notice> notices_;
    std::vector<Product> pending_;
    std::optional<Product> dialogue_;  // the purchase the dialogue asks about
    std::string language_;             // what the game says it is shown in
    int initialisations_ = 0;
    int purchasesStarted_ = 0;
};

}  // namespace platform
