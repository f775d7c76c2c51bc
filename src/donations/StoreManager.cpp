#include "donations/StoreManager.h"

#include "donations/IAP_Purchase.h"
#include "level/progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/purchasing/PurchasingSystem.h"

namespace game {

void StoreManager::Describe(platform::Fields& f) {
    f.ref("Donate_txt", Donate_txt).count(3).required();  // the three buttons' captions
    f.ref("Title", Title).required().ref("TitleShadow", TitleShadow).required();
    f.ref("Explain2", Explain2)
        .required()
        .ref("ExitSound", ExitSound)
        .ref("ButtonSound", ButtonSound);
    f.ref("Transition", Transition).required().ref("CartelCompra", CartelCompra).required();
    f.op("OkButton", &StoreManager::OkButton).op("ExitButton", &StoreManager::ExitButton);
    f.op("DonationOne", &StoreManager::DonationOne);
    f.op("DonationFive", &StoreManager::DonationFive);
    f.op("DonationTen", &StoreManager::DonationTen);
}

void StoreManager::Start() {
    SetLanguage();
    if (auto* own = object().Get<platform::AudioPlayer>())
        own->SetVolume(progress::Volume(world().prefs(), progress::kSfxVolume));
}

void StoreManager::SetLanguage() {
    const bool english = world().prefs().GetInt(progress::kLanguage) == 0;
    const char* title = english ? "Donations" : "Donaciones";
    Title->SetText(title);
    TitleShadow->SetText(title);
    Explain2->SetText(english
                          ? "If you are enjoying\r\nthe game and can afford\r\nit, please support "
                            "us by\r\nmaking a donation.\r\n\r\nAny help is welcome!"
                          : "Si estas disfrutando\r\nel juego y puedes\r\npermitirtelo, "
                            "apoyanos\r\nhaciendo una donacion.\r\n\r\nCualquier ayuda "
                            "es\r\nbienvenida!");
    for (auto& caption : Donate_txt) caption->SetText(english ? "Donate" : "Donar");
    // The purchase service's own words (the sandbox's dialogue) follow the game's language.
    auto* purchasing = platform::FindPurchasing(world());
    if (purchasing) purchasing->service().SetLanguage(english ? "en" : "es");
    // In a browser there is no store to give to: the screen says so in place of its plea.
    if (purchasing && !purchasing->service().HasStore())
        Explain2->SetText(english ? "Donations are not\r\navailable in the\r\nbrowser."
                                  : "Las donaciones no\r\nestan disponibles\r\nen el navegador.");
}

// Null has two causes, and the callers skip the donation for both: leaving the screen is silent,
// while a missing client writes a log line.
IAP_Purchase* StoreManager::Client() {
    // Once the exit has started, a donation would open the store's purchase dialogue over the
    // next screen, where no thanks can be shown: the store takes no new donation then.
    if (Transition && Transition->GetBool("Transition")) return nullptr;
    // Looked up at each press and not kept, because the instance is empty until a client is
    // created and again once it is gone.
    IAP_Purchase* client = IAP_Purchase::instance.get();
    if (!client) world().log().Write("no purchase client in this run: the donation is not started");
    return client;
}

void StoreManager::DonationOne() {
    if (auto* c = Client()) c->OneDollarDonation();
}

void StoreManager::DonationFive() {
    if (auto* c = Client()) c->FiveDollarsDonation();
}

void StoreManager::DonationTen() {
    if (auto* c = Client()) c->TenDollarsDonation();
}

void StoreManager::OkButton() {
    // A connection error shows the banner through "Entrando"; OK takes that down too, so the
    // banner always goes.
    CartelCompra->SetBool("Entrar", false);
    CartelCompra->SetBool("Entrando", false);
    platform::PlayOwn(*this, ButtonSound);
}

void StoreManager::ExitButton() {
    platform::PlayOwn(*this, ExitSound);
    // The parameter does two jobs: it leaves the screen, and Client reads it back to refuse
    // donations, so both places must use the same name.
    Transition->SetBool("Transition", true);
}

}  // namespace game
