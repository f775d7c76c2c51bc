#include "donations/IAP_Purchase.h"

#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/purchasing/PurchasingSystem.h"
#include "platform/render/EnumSlot.h"

namespace game {

using platform::InitFailure;
using platform::Product;
using platform::PurchaseResult;

namespace {

// The catalogue: three donations, each a consumable, so the same one can be made again.
constexpr const char* kOneDollars = "onedollarsdonation";
// The same ids build the catalogue, look up the product to buy and are compared with the id that
// comes back, so all three uses must agree.
constexpr const char* kFiveDollars = "fivedollarsdonation";
constexpr const char* kTenDollars = "tendollarsdonation";

// The result banner: the eighth child of the scene's "Canvas"; its fourth child shows the text.
constexpr const char* kCanvas = "Canvas";
constexpr int kBannerChild = 7;
constexpr int kMessageChild = 3;

constexpr const char* kThanksEnglish = "Successful donation\r\nthank you for\r\nsupporting us!";
constexpr const char* kThanksSpanish = "Donacion exitosa\r\ngracias por\r\napoyarnos!";
constexpr const char* kErrorEnglish = "Error, check your\r\nnetwork connection.";
constexpr const char* kErrorSpanish = "Error, verifica tu\r\nconexion a internet.";

}  // namespace

platform::Ref<IAP_Purchase> IAP_Purchase::instance;
// Borrowed from the service, not owned. Both are null until OnInitialized and again after the
// client is destroyed.
platform::StoreController* IAP_Purchase::m_StoreController = nullptr;
platform::StoreExtensions* IAP_Purchase::m_StoreExtensionProvider = nullptr;

// The quoted names are the ones scripts use in their paths, so renaming one here breaks the
// scripts that mention it.
void IAP_Purchase::Describe(platform::Fields& f) {
    // The service's two handles are not declared: IsInit tells whether they are there.
    f.state("m_error", m_error).state("Cartel", Cartel).state("instance", instance);
    f.value("product_id", product_id);
    f.state("isInit", isInit).state("espera", espera).state("inError", inError);
    f.state("Reintento", Reintento);
    f.op("CheckInternet", &IAP_Purchase::CheckInternet);
    f.op("InitPurchasing", &IAP_Purchase::InitPurchasing).op("IsInit", &IAP_Purchase::IsInit);
    f.op("ErrorConexion", &IAP_Purchase::ErrorConexion);
    f.op("OneDollarDonation", &IAP_Purchase::OneDollarDonation);
    f.op("FiveDollarsDonation", &IAP_Purchase::FiveDollarsDonation);
    f.op("TenDollarsDonation", &IAP_Purchase::TenDollarsDonation);
}

// Creation, before the scene starts.
void IAP_Purchase::Awake() {
    // The first object survives scene loads, so loading its scene again creates a second one,
    // which removes itself here and leaves the shared state alone.
    if (instance) {
        world().Destroy(object());
        return;
    }
    instance = platform::MakeRef(this);
    world().DontDestroyOnLoad(object());
    // -1 means no answer from the service yet; OnInitialized sets 1 and OnInitializeFailed sets 0.
    isInit = -1;
    if (CheckInternet()) {
        if (!m_StoreController) InitPurchasing();
    } else {
        ErrorConexion();
    }
}

void IAP_Purchase::OnEnabledChanged(bool enabled) {
    if (!enabled) Reintento.Stop();
}

void IAP_Purchase::OnDestroy() {
    Reintento.Stop();
    // A duplicate removed by Awake also comes through here. Without this test it would clear the
    // handles of the client still in use.
    if (instance.get() != this) return;
    // The client of the run is going (the world ends): so do the handles it was given, and the
    // service must not call it any more.
    instance = {};
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    if (auto* p = platform::FindPurchasing(world())) p->service().Forget(*this);
}

bool IAP_Purchase::CheckInternet() {
    const auto* p = platform::FindPurchasing(world());
    return p && p->Reachability() != platform::NetworkReachability::NotReachable;
}

bool IAP_Purchase::IsInit() {
    return m_StoreController && m_StoreExtensionProvider;
}

// Only sends the request: the outcome arrives in OnInitialized or OnInitializeFailed. Does nothing
// when the handles are already there or the world has no purchasing service.
void IAP_Purchase::InitPurchasing() {
    if (IsInit()) return;
    auto* p = platform::FindPurchasing(world());
    if (!p) return;
    platform::CatalogueConfig builder(platform::StoreModule::Standard());
    for (const char* id : {kOneDollars, kFiveDollars, kTenDollars})
        builder.AddProduct(id, platform::ProductKind::Consumable);
    p->service().Initialize(*this, builder);
}

void IAP_Purchase::ErrorConexion() {
    // While inError is set, a further call does not start a second retry loop beside the first.
    if (inError) return;
    inError = true;
    Reintento = StartRoutine(InternetFail());
}

// Waits `espera` seconds before each check, the first included. It ends at the first check that
// finds a network, whatever becomes of the request it makes; if that fails, OnInitializeFailed
// starts a new loop.
platform::Routine IAP_Purchase::InternetFail() {
    for (;;) {
        // Real time: the check goes on while the game is paused.
        co_await platform::WaitRealSeconds{espera};
        if (CheckInternet()) {
            if (!m_StoreController) InitPurchasing();
            co_return;
        }
    }
}

void IAP_Purchase::OnInitialized(platform::StoreController& controller,
                                 platform::StoreExtensions& extensions) {
    isInit = 1;
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
}

void IAP_Purchase::OnInitializeFailed(InitFailure error) {
    // The reason is written when it is news: a store that is not there (a browser's) fails the
    // same way at every retry, every 2 s for the whole run.
    const bool again = isInit == 0 && m_error == error;
    isInit = 0;
    m_error = error;
    Reintento.Stop();
    Reintento = StartRoutine(InternetFail());
    if (!again) Log(std::string(platform::EnumName(error)));
}

void IAP_Purchase::OneDollarDonation() {
    product_id = kOneDollars;
    // The id is recorded even if the purchase does not start; ProcessPurchase treats the last one
    // recorded as the expected one.
    BuyProducID(product_id);
}

void IAP_Purchase::FiveDollarsDonation() {
    product_id = kFiveDollars;
    BuyProducID(product_id);
}

void IAP_Purchase::TenDollarsDonation() {
    product_id = kTenDollars;
    BuyProducID(product_id);
}

// Silent until the service is ready and lists the product as on sale.
void IAP_Purchase::BuyProducID(const std::string& productID) {
    if (!IsInit()) return;
    // The handle is only dereferenced after IsInit has passed. An id the store does not know gives
    // an empty optional, so that is tested before the product is read.
    const std::optional<Product> product = m_StoreController->FindProduct(productID);
    if (!product || !product->availableToPurchase) return;
    Log("COMPRA DE " + product->id);
    m_StoreController->StartPurchase(*product);
}

PurchaseResult IAP_Purchase::ProcessPurchase(const platform::PurchaseEvent& args) {
    const std::string& id = args.purchasedProduct.id;
    // After OneDollarDonation, "onedollarsdonation" takes this branch and "tendollarsdonation" the
    // other.
    if (id == product_id) {
        Log("COMPRA REALIZADA = " + id);
        // Cleared first, so a scene without the banner is reported in the log instead of reusing
        // one found earlier. Index 7 needs at least eight children, hence the strict comparison.
        Cartel = {};
        if (platform::Object* canvas = world().Find(kCanvas);
            canvas && canvas->childCount() > kBannerChild)
            Cartel = canvas->child(kBannerChild)->GetRef<platform::Animator>();
        if (!MostrarEnCartel(English() ? kThanksEnglish : kThanksSpanish, "Entrar"))
            Log("no result banner in scene \"" + world().ActiveScene() + "\": " + id +
                " is complete but not shown");
    } else {
        Log("FALLO EN COMPRA" + id);
        // The banner of the last successful purchase, if it is still on screen.
        if (!MostrarEnCartel(English() ? kErrorEnglish : kErrorSpanish, "Entrando"))
            Log("no result banner to show it on: " + id + " is complete but not shown");
    }
    // A donation is consumed either way, so it can be made again.
    return PurchaseResult::Complete;
}

// A failed purchase is only logged; the banner is left as it is.
void IAP_Purchase::OnPurchaseFailed(const Product& product,
                                    platform::PurchaseFailure failureReason) {
    Log("ERROR EN COMPRA para el productor = " + product.storeSpecificId +
        " RAZON : " + std::string(platform::EnumName(failureReason)));
}

// Null when the banner is gone, has fewer than four children, or its fourth child has no label.
// Cartel may refer to a banner whose scene has since been unloaded, so it is looked up on each
// call.
platform::Label* IAP_Purchase::Mensaje() {
    platform::Animator* banner = Cartel.get();
    if (!banner || banner->object().childCount() <= kMessageChild) return nullptr;
    return banner->object().child(kMessageChild)->Get<platform::Label>();
}

bool IAP_Purchase::MostrarEnCartel(const std::string& text, std::string_view param) {
    platform::Label* label = Mensaje();
    if (!label) return false;
    label->SetText(text);
    // Cartel needs no test of its own: Mensaje returned a label, so the banner exists. The text is
    // set before the animator parameter, so the banner never starts with the old message.
    Cartel->SetBool(param, true);
    return true;
}

// Language 0 is English; any other stored number selects the Spanish texts.
bool IAP_Purchase::English() {
    return world().prefs().GetInt(progress::kLanguage) == 0;
}

void IAP_Purchase::Log(std::string line) {
    world().log().Write(std::move(line));
}

}  // namespace game
