// The engine's purchasing layer on its own: the network's reachability from the interfaces the
// system lists, the sandbox store's answers (one frame later, pending purchases confirmed or
// handed back after the next initialisation) and its dialogue's lifetime.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/purchasing/Reachability.h"
#include "platform/purchasing/SandboxPurchaseDialog.h"
#include "platform/purchasing/SandboxStore.h"

namespace {

using namespace platform;

// The text in `what` serves twice: as the failure message and, through the name generator below,
// as the test's name. GoogleTest therefore needs it unique among the cases and made only of
// letters, digits and underscores.
struct ReachabilityCase {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    NetworkReachability expected;
};

class ReachabilityTest : public ::testing::TestWithParam<ReachabilityCase> {};

TEST_P(ReachabilityTest, OnlyAnInterfaceBeyondLoopbackThatIsUpWithAnAddressIsANetwork) {
    EXPECT_EQ(ReachabilityOf(GetParam().interfaces), GetParam().expected) << GetParam().what;
}

// Each constant after `kLan` differs from it in one flag: `kLanDown` clears the first (up) and
// `kLinkOnly` the third (has an address). `kLoopback` sets the second (loopback) on an interface
// that is otherwise usable. A case thus fails for one reason at a time, and reordering the fields
// of `NetworkInterface` would silently change what these mean.
constexpr NetworkInterface kLoopback{true, true, true};
constexpr NetworkInterface kLan{true, false, true};
constexpr NetworkInterface kLanDown{false, false, true};
constexpr NetworkInterface kLinkOnly{true, false, false};

// The last case puts the usable interface third, behind loopback and one that is down, so a check
// that looked only at the first entry would fail it.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, ReachabilityTest,
    ::testing::Values(
        ReachabilityCase{"no_interfaces", {}, NetworkReachability::NotReachable},
        ReachabilityCase{"loopback_alone", {kLoopback}, NetworkReachability::NotReachable},
        ReachabilityCase{
            "an_interface_down", {kLoopback, kLanDown}, NetworkReachability::NotReachable},
        ReachabilityCase{
            "only_a_link_layer_address", {kLoopback, kLinkOnly}, NetworkReachability::NotReachable},
        ReachabilityCase{"a_local_network_after_loopback",
                         {kLoopback, kLanDown, kLan},
                         NetworkReachability::ReachableViaLocalAreaNetwork}),
    [](const auto& info) { return std::string(info.param.what); });

// Hears the store's notices and answers purchases as told.
class Listener : public PurchaseListener {
public:
    // Null until the first successful initialisation. A later failure doesn't reset it, so a
    // non-null value shows only that some attempt succeeded.
    StoreController* controller = nullptr;
    std::vector<InitFailure> initFailures;
    std::vector<std::string> purchased;
    std::vector<PurchaseFailure> failures;
    // Read at each `ProcessPurchase`, so a test can change it between deliveries, including before
    // a pending purchase is handed back.
    PurchaseResult answer = PurchaseResult::Complete;

    void OnInitialized(StoreController& c, StoreExtensions&) override { controller = &c; }
    void OnInitializeFailed(InitFailure e) override { initFailures.push_back(e); }
    // The id is recorded whatever the answer, so a purchase that is handed back appears once more
    // for each delivery.
    PurchaseResult ProcessPurchase(const PurchaseEvent& e) override {
        purchased.push_back(e.purchasedProduct.id);
        return answer;
    }
    void OnPurchaseFailed(const Product&, PurchaseFailure r) override { failures.push_back(r); }
};

// Members are constructed in declaration order: `world` takes the three objects above it and
// `store` takes `world`, so their order must stay.
class SandboxTest : public ::testing::Test {
protected:
    Registry registry;
    Content content{LD_SOURCE_DIR "/tests/fixtures/content"};
    MemoryPrefs prefs;
    World world{registry, content, prefs};
    NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The lambda reads `network` through `this` at each call, so a test switches the network by
    // assigning the member, without building a new store.
    SandboxStore store{world, [this] { return network; }, SandboxStore::Answer::Complete()};
    Listener listener;
    CatalogueConfig config{CatalogueConfig(StoreModule::Standard())
                               .AddProduct("small", ProductKind::Consumable)
                               .AddProduct("big", ProductKind::Consumable)};

    // One delivery brings both the outcome and any purchases still pending, so tests can check
    // `purchased` straight after this.
    void Initialize() {
        store.Initialize(listener, config);
        store.DeliverNotices();
    }
    // Needs a successful `Initialize` first, as `controller` is dereferenced unchecked. A failed
    // `ASSERT_TRUE` leaves only this helper, and the calling test runs on.
    void Buy(const char* id) {
        const std::optional<Product> p = listener.controller->FindProduct(id);
        ASSERT_TRUE(p.has_value()) << id;
        listener.controller->StartPurchase(*p);
        store.DeliverNotices();
    }
};

TEST_F(SandboxTest, AnswersOnlyAtTheNextDelivery) {
    store.Initialize(listener, config);
    EXPECT_EQ(listener.controller, nullptr) << "never inside the call";
    store.DeliverNotices();
    ASSERT_NE(listener.controller, nullptr);
    listener.controller->StartPurchase(*listener.controller->FindProduct("big"));
    EXPECT_TRUE(listener.purchased.empty());
    store.DeliverNotices();
    EXPECT_EQ(listener.purchased, std::vector<std::string>{"big"});
}

// Three attempts, two failures: no network, then both products missing, then one merely
// unavailable, which succeeds. The network is restored before the second attempt so that the
// catalogue is the only reason left for it to fail.
TEST_F(SandboxTest, InitialisationFailsWithTheReasonThatHolds) {
    network = NetworkReachability::NotReachable;
    Initialize();
    network = NetworkReachability::ReachableViaLocalAreaNetwork;
    store.SetProductState("small", SandboxStore::ProductState::Missing);
    store.SetProductState("big", SandboxStore::ProductState::Missing);
    Initialize();
    store.SetProductState("big", SandboxStore::ProductState::Unavailable);
    Initialize();
    EXPECT_EQ(listener.initFailures, (std::vector<InitFailure>{InitFailure::PurchasingUnavailable,
                                                               InitFailure::NoProductsAvailable}))
        << "a product listed, even unavailable, is a catalogue";
    EXPECT_NE(listener.controller, nullptr);
}

TEST_F(SandboxTest, APendingPurchaseStaysOpenUntilConfirmed) {
    Initialize();
    listener.answer = PurchaseResult::Pending;
    Buy("small");
    Buy("big");
    EXPECT_EQ(store.purchasesPending(), 2);
    listener.controller->ConfirmPendingPurchase(*listener.controller->FindProduct("small"));
    EXPECT_EQ(store.purchasesPending(), 1);

    // The next initialisation hands back only the one never confirmed.
    listener.purchased.clear();
    // Set before initialising, because the purchase handed back goes through `ProcessPurchase`
    // again and this answer is what closes it.
    listener.answer = PurchaseResult::Complete;
    Initialize();
    EXPECT_EQ(listener.purchased, std::vector<std::string>{"big"});
    EXPECT_EQ(store.purchasesPending(), 0);
    // `purchased` isn't cleared here, so a repeated hand-back would show as a second "big".
    Initialize();
    EXPECT_EQ(listener.purchased, std::vector<std::string>{"big"}) << "completed: never again";
}

// The list counts the deliveries: one from `Buy`, a second from the next initialisation, none from
// the failed one, and a third when the answer is at last Complete. Only that third one brings the
// pending count from 1 to 0.
TEST_F(SandboxTest, APendingPurchaseComesBackUntilTheListenerCompletesIt) {
    Initialize();
    listener.answer = PurchaseResult::Pending;
    Buy("big");
    Initialize();  // answered Pending again: still owed
    EXPECT_EQ(store.purchasesPending(), 1);
    network = NetworkReachability::NotReachable;
    Initialize();  // a failed initialisation hands nothing back
    network = NetworkReachability::ReachableViaLocalAreaNetwork;
    EXPECT_EQ(listener.purchased, (std::vector<std::string>{"big", "big"}));
    listener.answer = PurchaseResult::Complete;
    Initialize();
    EXPECT_EQ(listener.purchased, (std::vector<std::string>{"big", "big", "big"}));
    EXPECT_EQ(store.purchasesPending(), 0);
}

class DialogueTest : public SandboxTest {
protected:
    DialogueTest() { registry.Add<SandboxPurchaseDialog>(); }
    Object& dialogueObject = world.CreateObject("Dialogue");
    SandboxPurchaseDialog& dialogue = dialogueObject.Add<SandboxPurchaseDialog>();
    // Gets one entry per callback, so comparing the whole vector checks how often the dialogue
    // answered as well as what it said.
    std::vector<bool> answers;

    void Ask() {
        Product p;
        p.id = "big";
        dialogue.Ask(p, {}, [this](bool confirmed) { answers.push_back(confirmed); });
    }
};

// `Closed` before any answer must neither answer nor destroy. The single false comes from
// `Cancel`, which also marks the object for destruction without waiting for a `Closed`.
TEST_F(DialogueTest, ItsClosingEventLeavesAnOpenDialogueStanding) {
    Ask();
    dialogue.Closed();  // a closing animation's end from an earlier answer, say
    EXPECT_FALSE(dialogueObject.pendingDestroy());
    dialogue.Cancel();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(dialogueObject.pendingDestroy()) << "never shown: it goes at once";
}

// The first answer wins: if `Cancel` still got through after `Confirm`, the list would be true,
// false.
TEST_F(DialogueTest, OneAnswerPerPurchase) {
    Ask();
    dialogue.Confirm();
    dialogue.Cancel();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

}  // namespace
