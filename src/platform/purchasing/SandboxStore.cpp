#include "platform/purchasing/SandboxStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/purchasing/SandboxPurchaseDialog.h"

namespace platform {

namespace {
constexpr const char* kListing = "sandbox";
constexpr const char* kDialogueTemplate = "SandboxPurchase";
}  // namespace

const std::string& SandboxText::In(std::string_view language) const {
    static const std::string none;
    for (const auto& [code, text] : byLanguage)
        if (code == language) return text;
    return byLanguage.empty() ? none : byLanguage.front().second;
}

SandboxStore::SandboxStore(World& world, std::function<NetworkReachability()> network,
                           Answer standing)
    : world_(world), network_(std::move(network)), standing_(std::move(standing)) {}

SandboxStore::~SandboxStore() = default;

// A content folder without a listing (a test's own) lists every product the game asks for; a
// listing that does not read is reported and treated the same way.
SandboxListing SandboxStore::ReadListing() const {
    Content& content = world_.content();
    // Checked first so that an absent listing stays silent; one that exists but fails to load is
    // logged.
    if (!std::filesystem::exists(content.PathOf(SandboxListing::kKind, kListing))) return {};
    try {
        return *content.Get<SandboxListing>(kListing);
    } catch (const LoadError& e) {
        world_.log().Write(std::string("sandbox store: ") + e.what());
        return {};
    }
}

// --- the service --------------------------------------------------------------------------

void SandboxStore::Initialize(PurchaseListener& listener, const CatalogueConfig& config) {
    ++initialisations_;
    listener_ = &listener;
    catalogue_ = config.products();
    if (!listing_) listing_ = ReadListing();
    Notice n{Notice::Kind::Initialized, {}};
    const bool anyListed = std::any_of(catalogue_.begin(), catalogue_.end(),
                                       [&](const auto& d) { return Lookup(d.id).has_value(); });
    if (!Online()) {
        n = {Notice::Kind::InitFailed, {}, InitFailure::PurchasingUnavailable};
    } else if (initFailure_) {
        n = {Notice::Kind::InitFailed, {}, *initFailure_};
    } else if (!anyListed) {
        n = {Notice::Kind::InitFailed, {}, InitFailure::NoProductsAvailable};
    }
    const bool initialized = n.kind == Notice::Kind::Initialized;
    notices_.push_back(std::move(n));
    // As a platform store does, purchases left pending (never confirmed, as when the game
    // closed before it could) come back to the listener after it has been initialised.
    if (!initialized) return;
    for (Product& p : pending_) notices_.push_back({Notice::Kind::Purchased, std::move(p)});
    pending_.clear();
}

void SandboxStore::Forget(PurchaseListener& listener) {
    // A listener that has since been replaced must not detach its successor.
    if (listener_ == &listener) listener_ = nullptr;
}

void SandboxStore::DeliverNotices() {
    // Notices a listener causes while it is being told wait for the next frame.
    std::vector<Notice> due;
    due.swap(notices_);
    for (const Notice& n : due) Deliver(n);
}

void SandboxStore::Deliver(const Notice& n) {
    if (!listener_) return;
    switch (n.kind) {
        case Notice::Kind::Initialized:
            listener_->OnInitialized(*this, *this);
            break;
        case Notice::Kind::InitFailed:
            listener_->OnInitializeFailed(n.initFailure);
            break;
        case Notice::Kind::Purchased:
            if (listener_->ProcessPurchase({n.product}) == PurchaseResult::Pending)
                pending_.push_back(n.product);
            break;
        case Notice::Kind::PurchaseFailed:
            listener_->OnPurchaseFailed(n.product, n.failure);
            break;
    }
}

// --- the catalogue --------------------------------------------------------------------------

const SandboxListing::Entry* SandboxStore::Listed(std::string_view id) const {
    if (!listing_) return nullptr;
    for (const auto& e : listing_->products)
        if (e.id == id) return &e;
    return nullptr;
}

std::optional<Product> SandboxStore::Lookup(std::string_view id) const {
    const auto def = std::find_if(catalogue_.begin(), catalogue_.end(),
                                  [&](const auto& d) { return d.id == id; });
    if (def == catalogue_.end()) return std::nullopt;
    const auto state = states_.find(id);
    const ProductState s = state == states_.end() ? ProductState::Available : state->second;
    const SandboxListing::Entry* entry = Listed(id);
    const bool listedAll = !listing_ || listing_->products.empty();
    if (s == ProductState::Missing || (!entry && !listedAll)) return std::nullopt;
    Product p;
    p.id = def->id;
    p.kind = def->kind;
    p.storeSpecificId = entry && !entry->storeId.empty() ? entry->storeId : def->id;
    p.title = entry ? entry->title.In(language_) : "";
    p.price = entry ? entry->price : "";
    p.availableToPurchase = s == ProductState::Available;
    return p;
}

std::optional<Product> SandboxStore::FindProduct(std::string_view id) const {
    if (!listener_) return std::nullopt;  // not initialised: there is no catalogue
    return Lookup(id);
}

// A completion told to carry another product: the catalogue's when it has one, else a product
// the store never listed.
Product SandboxStore::AnyProduct(const std::string& id) const {
    if (auto p = Lookup(id)) return *p;
    Product p;
    p.id = id;
    p.storeSpecificId = id;
    return p;
}

// --- purchases ------------------------------------------------------------------------------

void SandboxStore::StartPurchase(const Product& product) {
    ++purchasesStarted_;
    Answer a = standing_;
    if (!answers_.empty()) {
        a = std::move(answers_.front());
        answers_.pop_front();
    }
    if (a.kind == Answer::Kind::Fail) return Fail(product, a.reason);
    if (a.kind == Answer::Kind::Other) {
        notices_.push_back({Notice::Kind::Purchased, AnyProduct(a.otherId)});
        return;
    }
    if (!Online()) return Fail(product, PurchaseFailure::PurchasingUnavailable);
    const auto listed = Lookup(product.id);
    if (!listed || !listed->availableToPurchase)
        return Fail(product, PurchaseFailure::ProductUnavailable);
    if (a.kind == Answer::Kind::Complete) {
        notices_.push_back({Notice::Kind::Purchased, *listed});
        return;
    }
    // Dialogue: one purchase at a time, as a platform store has it. It opens at once, as a
    // platform store's sheet covers the game as soon as it is asked: a key or a touch later in
    // the same frame belongs to the dialogue, not to the screen behind it.
    if (dialogue_) return Fail(product, PurchaseFailure::ExistingPurchasePending);
    dialogue_ = *listed;
    OpenDialogue(*listed);
}

void SandboxStore::ConfirmPendingPurchase(const Product& product) {
    // Removes one match at most: two pending purchases of the same product need two confirmations,
    // and an unknown id changes nothing.
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Product& p) { return p.id == product.id; });
    if (it != pending_.end()) pending_.erase(it);
}

void SandboxStore::Fail(const Product& product, PurchaseFailure reason) {
    Notice n{Notice::Kind::PurchaseFailed, product};
    n.failure = reason;
    notices_.push_back(std::move(n));
}

void SandboxStore::OpenDialogue(const Product& product) {
    try {
        const auto t = world_.content().Get<TemplateAsset>(kDialogueTemplate);
        Object& o = world_.Instantiate(*t);
        // The dialogue is the store's, not the scene's: it stays until it is answered.
        world_.DontDestroyOnLoad(o);
        auto* d = o.Get<SandboxPurchaseDialog>();
        if (!d) throw LoadError(t->file + ": the dialogue needs a SandboxPurchaseDialog");
        SandboxPurchaseDialog::Texts texts;
        if (listing_) {
            texts = {listing_->dialogueTitle.In(language_), listing_->dialogueNote.In(language_),
                     listing_->confirm.In(language_), listing_->cancel.In(language_)};
        }
        d->Ask(product, texts, [this](bool confirmed) { DialogueAnswered(confirmed); });
    } catch (const LoadError& e) {
        world_.log().Write(std::string("sandbox store: no purchase dialogue: ") + e.what());
        dialogue_.reset();
        Fail(product, PurchaseFailure::PurchasingUnavailable);
    }
}

void SandboxStore::DialogueAnswered(bool confirmed) {
    // The first answer empties dialogue_, so a repeated one queues nothing.
    if (!dialogue_) return;
    // Copied out because the reset destroys the stored product.
    const Product product = *dialogue_;
    dialogue_.reset();
    if (confirmed)
        notices_.push_back({Notice::Kind::Purchased, product});
    else
        Fail(product, PurchaseFailure::UserCancelled);
}

}  // namespace platform
