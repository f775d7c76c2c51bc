#pragma once
// The purchase client: one for the whole run, created with the first scene that carries it
// (a second copy, in a scene loaded again, removes itself at once) and kept across scene loads.
// It starts the purchase service once the network is there (checking again every 2 s of real
// time, also while the game is paused, and after every failed start), starts donations by
// product identifier, and answers the service's notices: a completed donation shows the thank
// you on the store's result banner; everything else only writes a diagnostic line (a failed
// start's reason when it differs from the last failure's, not at every retry).
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/purchasing/PurchaseService.h"
#include "platform/ui/Label.h"

namespace game {

class IAP_Purchase : public platform::Component, public platform::PurchaseListener {
public:
    LD_COMPONENT(IAP_Purchase)

    // The reason of the last failed initialisation.
    platform::InitFailure m_error = platform::InitFailure::PurchasingUnavailable;

private:
    // The result banner, located by each successful purchase.
    platform::Ref<platform::Animator> Cartel;

public:
    // The client of this run; none until the first is created (and again once it is gone).
    static platform::Ref<IAP_Purchase> instance;

private:
    // The service's handles, kept from its initialisation for the rest of the run.
    static platform::StoreController* m_StoreController;
    static platform::StoreExtensions* m_StoreExtensionProvider;

public:
    std::string product_id;  // the product requested last
    int isInit = -1;         // -1 waiting for the service, 1 initialised, 0 failed

private:
    float espera = 2.0f;  // seconds of real time between two connection checks
    bool inError = false;
    platform::RoutineHandle Reintento;  // the running InternetFail

public:
    void Describe(platform::Fields& f) override;
    void Awake() override;
    void OnEnabledChanged(bool enabled) override;
    void OnDestroy() override;

    bool CheckInternet();
    void InitPurchasing();
    bool IsInit();
    void ErrorConexion();

    void OneDollarDonation();
    void FiveDollarsDonation();
    void TenDollarsDonation();

    // Notices of the purchase service.
    void OnInitialized(platform::StoreController& controller,
                       platform::StoreExtensions& extensions) override;
    void OnInitializeFailed(platform::InitFailure error) override;
    platform::PurchaseResult ProcessPurchase(const platform::PurchaseEvent& args) override;
    void OnPurchaseFailed(const platform::Product& product,
                          platform::PurchaseFailure failureReason) override;

private:
    platform::Routine InternetFail();
    void BuyProducID(const std::string& productID);
    void Log(std::string line);
    bool English();
    // The banner's message label, when Cartel is a banner with one.
    platform::Label* Mensaje();
    // Puts the text on the banner and sets the parameter; false when there is no banner.
    bool MostrarEnCartel(const std::string& text, std::string_view param);
};

}  // namespace game
