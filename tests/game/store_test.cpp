// The donation store and its purchase client, headless on the real content against the sandbox
// store: fixed 1/60 s frames (so real time is frame time, and a paused game still counts it),
// an in-memory preference store, the sandbox told how to answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "donations/IAP_Purchase.h"
#include "donations/StoreManager.h"
#include "frontend/MenuManager.h"
#include "level/progress.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/purchasing/PurchasingSystem.h"
#include "platform/purchasing/SandboxPurchaseDialog.h"
#include "platform/purchasing/SandboxStore.h"
#include "platform/render/EnumSlot.h"
#include "platform/ui/Label.h"

namespace {

using game::IAP_Purchase;
using game::StoreManager;
using platform::InitFailure;
using platform::NetworkReachability;
using platform::PurchaseFailure;
using platform::SandboxStore;
using Lines = std::vector<std::string>;

// The client's log lines put the id straight after their prefix, as in "COMPRA DE
// onedollarsdonation", so a changed id changes the expected log lines too.
constexpr const char* kOne = "onedollarsdonation";
constexpr const char* kFive = "fivedollarsdonation";
constexpr const char* kTen = "tendollarsdonation";
// Compared whole with the label's text, so the \r\n breaks count as much as the words.
constexpr const char* kThanksEnglish = "Successful donation\r\nthank you for\r\nsupporting us!";
constexpr const char* kThanksSpanish = "Donacion exitosa\r\ngracias por\r\napoyarnos!";
constexpr const char* kErrorEnglish = "Error, check your\r\nnetwork connection.";
constexpr const char* kErrorSpanish = "Error, verifica tu\r\nconexion a internet.";

// The engine takes its options at construction, so a test cannot go offline later through this
// flag. Losing the network during a run is done with Network() instead.
platform::EngineOptions StoreOptions(bool offline = false) {
    platform::EngineOptions o = level_test::LevelOptions(1);
    o.offline = offline;
    return o;
}

// Helpers are public: the tables of cases below act on the fixture.
class StoreTest : public game_test::GameTest {
public:
    // The base is built first, so the engine's preferences can be written here, before any scene
    // opens and reads them. The menu's class state is reset on both sides of a test, so that
    // nothing passes from one test to the next.
    explicit StoreTest(bool offline = false) : GameTest(StoreOptions(offline)) {
        game::MenuManager::ResetClassState();
        engine.prefs().SetFloat(game::progress::kSfxVolume, 1.0f);
    }
    ~StoreTest() override { game::MenuManager::ResetClassState(); }

    platform::Clock& clock() { return world().clock(); }
    SandboxStore& sandbox() { return *platform::FindSandbox(world()); }
    // Called before Open, the client is created without a network; called after it, a running
    // client loses or regains the connection.
    void Network(NetworkReachability r) {
        platform::FindPurchasing(world())->OverrideReachability(r);
    }
    // 0 gives the English texts and 1 the Spanish ones. The tests set it before Open, so that the
    // scene starts in that language.
    void Language(int language) { engine.prefs().SetInt(game::progress::kLanguage, language); }

    // Open(scene) runs the scene's first frame: every start has run and the service has
    // answered the client's first initialisation.

    template <class T>
    int Count() {
        // Objects already marked for destruction are left out, so a store whose scene has just
        // been replaced does not count.
        int n = 0;
        world().ForEach<T>([&](T& c) { n += c.object().pendingDestroy() ? 0 : 1; });
        return n;
    }
    IAP_Purchase& client() { return Only<IAP_Purchase>(); }
    StoreManager& store() { return Only<StoreManager>(); }
    platform::Animator& banner() { return *store().CartelCompra; }
    // Finds the text by position, child(3) of the banner, so reordering the banner's children in
    // the content breaks each check of the message.
    std::string message() { return banner().object().child(3)->Get<platform::Label>()->text; }
    // Calls the button's operation directly, without the input queue. A failed call is reported
    // with its name but does not stop the test.
    void Press(std::string_view op) {
        EXPECT_EQ(platform::CallOperation(store(), op, {}), "") << op;
    }

    // The log from line `from` on.
    Lines LogSince(std::size_t from) {
        // The start is clamped to the log's length: with 5 lines and a start of 9 the result is
        // empty, not an iterator past the end.
        const auto& all = world().log().lines();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                     all.end());
    }
    std::size_t LogSize() { return world().log().lines().size(); }
};

// isInit takes three values in these tests: -1 before any initialisation has been tried, 0 after a
// failed one and 1 after a success.
TEST_F(StoreTest, NoNetworkAtCreationThenOneInitialisationWithinTwoRealSecondsWhilePaused) {
    Network(NetworkReachability::NotReachable);
    Open("Tienda");
    engine.RunSeconds(5);
    EXPECT_EQ(sandbox().initialisations(), 0);
    EXPECT_EQ(client().isInit, -1);
    EXPECT_TRUE(LogSince(0).empty());

    clock().SetTimeScale(0);  // the game is paused: only real time goes on
    const float gameTime = clock().Time();
    const double back = clock().RealTime();
    Network(NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_GE(StepUntil([&] { return sandbox().initialisations() == 1; }), 0);
    // The bound is 2.025 s: the two-second wait, one frame because the check only runs on frames,
    // and half a frame for rounding.
    EXPECT_LE(clock().RealTime() - back, 2.0 + 1.5 / 60);
    // The attempt has only been started at this point; its answer needs another frame before
    // isInit can change.
    engine.Step(1);
    EXPECT_EQ(client().isInit, 1);
    EXPECT_TRUE(client().IsInit());
    // Six seconds would hold about three more attempts if success did not end the retries.
    engine.RunSeconds(6);
    EXPECT_EQ(sandbox().initialisations(), 1);
    // Exact equality holds because a time scale of 0 adds nothing to game time.
    EXPECT_EQ(clock().Time(), gameTime);
}

// A plain TEST with its own engine, because TEST_F builds the fixture with its default argument,
// which is online.
TEST(StoreOfflineTest, OfflineFindsNoNetworkWhateverTheSystemSays) {
    platform::Engine engine(StoreOptions(true));
    engine.world().LoadSceneNow("Tienda");
    // Longer than the two-second retry interval, so a later attempt would show up as well as a
    // first one.
    engine.RunSeconds(3);
    EXPECT_EQ(platform::FindSandbox(engine.world())->initialisations(), 0);
    EXPECT_FALSE(IAP_Purchase::instance->CheckInternet());
}

class FailingInitialisation : public StoreTest,
                              public ::testing::WithParamInterface<InitFailure> {};

TEST_P(FailingInitialisation, RetriesEveryTwoRealSecondsLoggingTheReasonOnce) {
    sandbox().AnswerInitialisations(GetParam());
    world().LoadSceneNow("Tienda");
    clock().SetTimeScale(0);
    std::vector<double> attempts{clock().RealTime()};
    for (int frame = 0; frame < 600; ++frame) {
        const int before = sandbox().initialisations();
        engine.Step(1);
        if (sandbox().initialisations() > before) attempts.push_back(clock().RealTime());
    }
    ASSERT_EQ(attempts.size(), 5u);
    for (std::size_t i = 1; i < attempts.size(); ++i) {
        EXPECT_GE(attempts[i] - attempts[i - 1], 2.0) << i;
        EXPECT_LE(attempts[i] - attempts[i - 1], 2.0 + 2.5 / 60) << i;
    }
    EXPECT_EQ(LogSince(0), Lines{std::string(platform::EnumName(GetParam()))});
    EXPECT_EQ(client().isInit, 0);
    EXPECT_EQ(client().m_error, GetParam());
    EXPECT_TRUE(client().CheckInternet());
}

INSTANTIATE_TEST_SUITE_P(EveryReason, FailingInitialisation,
                         ::testing::Values(InitFailure::PurchasingUnavailable,
                                           InitFailure::NoProductsAvailable,
                                           InitFailure::AppNotKnown));

// A failed start is written when its reason differs from the last failure's.
TEST_F(StoreTest, AFailedStartIsLoggedWhenItsReasonIsNew) {
    using F = InitFailure;
    // The answer to each initialisation in turn (the sandbox reads it as it is asked).
    const std::vector<F> answers{F::PurchasingUnavailable, F::PurchasingUnavailable, F::AppNotKnown,
                                 F::AppNotKnown, F::PurchasingUnavailable};
    const int all = static_cast<int>(answers.size());
    sandbox().AnswerInitialisations(answers[0]);
    world().LoadSceneNow("Tienda");
    int asked = 0;
    for (int frame = 0; frame < 900 && asked < all; ++frame) {
        if (sandbox().initialisations() != asked) {
            asked = sandbox().initialisations();
            if (asked < all) sandbox().AnswerInitialisations(answers[asked]);
        }
        if (asked < all) engine.Step(1);
    }
    ASSERT_EQ(asked, all);
    engine.Step(1);  // the last answer delivered
    EXPECT_EQ(LogSince(0),
              (Lines{"PurchasingUnavailable", "AppNotKnown", "PurchasingUnavailable"}));
}

// One way for the store to be unable to sell. arrange runs before the scene opens, so the client
// meets the condition from its first initialisation.
struct NotReady {
    const char* name;
    std::function<void(StoreTest&)> arrange;
};

class NotReadyTest : public StoreTest, public ::testing::WithParamInterface<NotReady> {};

TEST_P(NotReadyTest, APressStartsNothingAndLogsNothing) {
    GetParam().arrange(*this);
    Open("Tienda");
    engine.Step(1);
    // Taken after the scene has opened, because a failed initialisation has already logged its
    // reason. The presses below take only 6 frames, 0.1 s, so no two-second retry falls among them
    // to add another line.
    const std::size_t logged = LogSize();
    for (const char* op : {"DonationOne", "DonationFive", "DonationTen"}) {
        Press(op);
        engine.Step(2);
    }
    EXPECT_EQ(sandbox().purchasesStarted(), 0);
    EXPECT_EQ(LogSince(logged), Lines{});
    // The client notes the id of the last press even when it starts no purchase.
    EXPECT_EQ(client().product_id, kTen);
    EXPECT_FALSE(banner().GetBool("Entrar"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotReadyTest,
    ::testing::Values(
        NotReady{"NoNetworkYet",
                 [](StoreTest& t) { t.Network(NetworkReachability::NotReachable); }},
        NotReady{"InitialisationFailed",
                 [](StoreTest& t) { t.sandbox().AnswerInitialisations(InitFailure::AppNotKnown); }},
        NotReady{"ProductsMissing",
                 [](StoreTest& t) {
                     // One product still listed (not on sale) keeps the store itself up.
                     t.sandbox().SetProductState(kOne, SandboxStore::ProductState::Missing);
                     t.sandbox().SetProductState(kFive, SandboxStore::ProductState::Missing);
                     t.sandbox().SetProductState(kTen, SandboxStore::ProductState::Unavailable);
                 }},
        NotReady{"ProductsUnavailable",
                 [](StoreTest& t) {
                     for (const char* id : {kOne, kFive, kTen})
                         t.sandbox().SetProductState(id, SandboxStore::ProductState::Unavailable);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The client remembers one product id, that of the latest press. After both presses it is kFive,
// so the answer for kOne does not match and the answer for kFive does.
TEST_F(StoreTest, TwoQuickPressesForDifferentProductsOnlyTheLastMatches) {
    Open("Tienda");
    ASSERT_TRUE(client().IsInit());
    const std::size_t logged = LogSize();
    Press("DonationOne");
    Press("DonationFive");
    // Nothing is answered inside the call: the notices come with the next frame.
    EXPECT_EQ(LogSince(logged),
              (Lines{"COMPRA DE onedollarsdonation", "COMPRA DE fivedollarsdonation"}));
    engine.Step(1);
    // The answers come in the order of the presses. The mismatch is handled before any success has
    // given the client a banner, so it adds the "no result banner" line; the match then shows the
    // thanks.
    EXPECT_EQ(LogSince(logged),
              (Lines{"COMPRA DE onedollarsdonation", "COMPRA DE fivedollarsdonation",
                     "FALLO EN COMPRAonedollarsdonation",
                     "no result banner to show it on: onedollarsdonation is complete but not shown",
                     "COMPRA REALIZADA = fivedollarsdonation"}));
    EXPECT_EQ(message(), kThanksEnglish);
    EXPECT_TRUE(banner().GetBool("Entrar"));
    // Entrando is the flag for the connection error and Entrar the one for the thanks. The
    // mismatch must not have raised the error.
    EXPECT_FALSE(banner().GetBool("Entrando"));
    EXPECT_EQ(sandbox().purchasesPending(), 0);

    // The same product twice: both match.
    Press("OkButton");
    Press("DonationTen");
    Press("DonationTen");
    engine.Step(1);
    const Lines log = LogSince(logged);
    // Both answers match because the second press stored the same id again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "COMPRA REALIZADA = tendollarsdonation"), 2);
}

TEST_F(StoreTest, AFiveDollarDonationInSpanishThanksOkHidesItAndItCanBeMadeAgain) {
    Language(1);
    Open("Tienda");
    EXPECT_EQ(store().Title->text, "Donaciones");
    EXPECT_EQ(store().Donate_txt[1]->text, "Donar");
    // The second round shows that a donation is not used up by the first purchase, and that OK
    // leaves the banner ready to be shown again.
    for (int round = 1; round <= 2; ++round) {
        // The buttons as the player uses them: "2" is the second donate button, Return is OK.
        for (auto type : {platform::InputEvent::Type::KeyDown, platform::InputEvent::Type::KeyUp}) {
            world().input().push_back({.type = type, .key = "2"});
            engine.Step(1);
        }
        // The purchase is answered in a later frame than the key press that started it.
        engine.Step(1);
        EXPECT_EQ(world().log().lines().back(), "COMPRA REALIZADA = fivedollarsdonation");
        EXPECT_EQ(message(), kThanksSpanish);
        engine.RunSeconds(1);
        EXPECT_EQ(banner().stateName(), "Shown");
        for (auto type : {platform::InputEvent::Type::KeyDown, platform::InputEvent::Type::KeyUp}) {
            world().input().push_back({.type = type, .key = "Return"});
            engine.Step(1);
        }
        // OK clears the flag at once, but the banner needs time to play its way out, hence the
        // second of frames before the state is checked.
        EXPECT_FALSE(banner().GetBool("Entrar"));
        engine.RunSeconds(1);
        EXPECT_EQ(banner().stateName(), "Hidden");
        EXPECT_EQ(sandbox().purchasesStarted(), round);
    }
}

TEST_F(StoreTest, EnteringTheStoreAgainKeepsOneClientWhoseButtonsStillWork) {
    Open("MainMenu");
    // The client already exists in the main menu. Comparing addresses shows that the same one is
    // kept, where a count alone would miss a replacement.
    IAP_Purchase* first = &client();
    for (int visit = 0; visit < 2; ++visit) {
        Open("Tienda");
        EXPECT_EQ(&client(), first);
        Press("ExitButton");
        ASSERT_GE(StepUntil([&] { return world().ActiveScene() == "MainMenu"; }), 0);
        engine.Step(1);
        EXPECT_EQ(&client(), first);
    }
    Open("Tienda");
    // Three visits to the store share one initialisation, since the surviving client is already
    // set up.
    EXPECT_EQ(sandbox().initialisations(), 1);
    // The store's scene has been loaded anew, so the old client has to show its thanks on the new
    // banner.
    Press("DonationTen");
    engine.Step(1);
    EXPECT_EQ(message(), kThanksEnglish);
    EXPECT_TRUE(banner().GetBool("Entrar"));
    EXPECT_EQ(IAP_Purchase::instance.get(), first);
}

// A donate button pressed while the store fades out would buy behind the next screen, where no
// thanks can be shown: once the exit has started, the store starts no purchase.
TEST_F(StoreTest, ADonationPressedOnTheWayOutStartsNoPurchase) {
    Open("Tienda");
    ASSERT_TRUE(client().IsInit());
    const std::size_t logged = LogSize();
    TapKey("Escape");
    // Confirms that the exit is under way; otherwise the presses below would be ordinary
    // purchases.
    ASSERT_TRUE(store().Transition->GetBool("Transition"));
    for (const char* op : {"DonationOne", "DonationFive", "DonationTen"}) Press(op);
    // The key takes the input route to the first donate button, while the presses above call the
    // operations directly.
    TapKey("1");
    ASSERT_GE(StepUntil([&] { return world().ActiveScene() == "MainMenu"; }), 0);
    // Leaves time for a late answer, which would arrive only after the scene has changed.
    engine.RunSeconds(1);
    EXPECT_EQ(sandbox().purchasesStarted(), 0);
    EXPECT_EQ(LogSince(logged), Lines{});
}

struct Failure {
    const char* op;
    PurchaseFailure reason;
    const char* line;
};

class PurchaseFailed : public StoreTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(PurchaseFailed, LogsTheExactLineAndShowsNothing) {
    Open("Tienda");
    // A queued answer serves one purchase. The second press below finds the queue empty and gets
    // the sandbox's usual success.
    sandbox().QueueAnswer(SandboxStore::Answer::Fail(GetParam().reason));
    const std::size_t logged = LogSize();
    Press(GetParam().op);
    engine.Step(1);
    // Only the last line is compared, because the press first logs its own "COMPRA DE" line.
    EXPECT_EQ(LogSince(logged).back(), GetParam().line);
    engine.RunSeconds(1);
    EXPECT_EQ(banner().stateName(), "Hidden");
    // The screen stays usable.
    Press(GetParam().op);
    engine.Step(1);
    EXPECT_EQ(message(), kThanksEnglish);
}

// The expected lines carry the sandbox's own product id, not the one the button uses, and end with
// the name of the failure reason.
INSTANTIATE_TEST_SUITE_P(
    Reasons, PurchaseFailed,
    ::testing::Values(
        Failure{"DonationOne", PurchaseFailure::PaymentDeclined,
                "ERROR EN COMPRA para el productor = sandbox.lanedash.donation.one RAZON : "
                "PaymentDeclined"},
        Failure{"DonationFive", PurchaseFailure::UserCancelled,
                "ERROR EN COMPRA para el productor = sandbox.lanedash.donation.five RAZON : "
                "UserCancelled"},
        Failure{"DonationTen", PurchaseFailure::Unknown,
                "ERROR EN COMPRA para el productor = sandbox.lanedash.donation.ten RAZON : "
                "Unknown"}));

class ConnectionError : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConnectionError, AfterASuccessShowsTheErrorAndOkStillHidesIt) {
    Language(GetParam());
    Open("Tienda");
    // A success has to come first: it gives the client the banner on which the error can later be
    // shown. Without it the mismatch would only be logged.
    Press("DonationFive");
    engine.Step(1);
    Press("OkButton");
    // Lets the thanks go away completely, so that the later "Shown" can only come from the error.
    engine.RunSeconds(1);
    // The sandbox will report kTen for a press of kFive. The client has kFive stored, so the ids
    // differ and it takes the error path.
    sandbox().QueueAnswer(SandboxStore::Answer::Other(kTen));
    Press("DonationFive");
    engine.Step(1);
    EXPECT_EQ(world().log().lines().back(), "FALLO EN COMPRAtendollarsdonation");
    EXPECT_EQ(message(), GetParam() == 0 ? kErrorEnglish : kErrorSpanish);
    EXPECT_TRUE(banner().GetBool("Entrando"));
    engine.RunSeconds(1);
    EXPECT_EQ(banner().stateName(), "Shown");
    Press("OkButton");
    engine.RunSeconds(1);
    EXPECT_EQ(banner().stateName(), "Hidden");
    // A purchase reported for the wrong product is completed all the same and does not stay
    // pending.
    EXPECT_EQ(sandbox().purchasesPending(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ConnectionError, ::testing::Values(0, 1));

// --- Modal layers: the sandbox's dialogue and the result banner take every key and touch -----

using Type = platform::InputEvent::Type;
struct KeyEvent {
    Type type;
    const char* key;
};

class StoreModalTest : public StoreTest {
public:
    // Key events, all in one frame.
    void Keys(std::initializer_list<KeyEvent> events) {
        for (const KeyEvent& e : events) Key(e.type, e.key);
        engine.Step(1);
    }
    void Press(const char* key) { Keys({{Type::KeyDown, key}, {Type::KeyUp, key}}); }
    int Dialogues() { return Count<platform::SandboxPurchaseDialog>(); }
};

// Keys 2 and then 3 while the dialogue asks about the second donation, then Return: the 3 is
// the dialogue's (it binds none), so the player who paid is thanked, not told of an error.
TEST_F(StoreModalTest, KeysBehindThePurchaseDialogueReachNothing) {
    Open("Tienda");
    sandbox().QueueAnswer(SandboxStore::Answer::Dialogue());
    Press("2");
    ASSERT_EQ(Dialogues(), 1);
    engine.RunSeconds(0.5);
    for (const char* key : {"3", "1", "Space"}) Press(key);
    EXPECT_EQ(sandbox().purchasesStarted(), 1);
    EXPECT_EQ(client().product_id, kFive);
    Press("Return");
    engine.Step(1);
    EXPECT_EQ(world().log().lines().back(), "COMPRA REALIZADA = fivedollarsdonation");
    EXPECT_EQ(message(), kThanksEnglish);
    EXPECT_TRUE(banner().GetBool("Entrar"));
    EXPECT_FALSE(banner().GetBool("Entrando"));
}

// The banner takes the keys from the frame it is told to show until it has popped out: donate
// keys behind it start nothing, Escape is its OK, not the exit.
TEST_F(StoreModalTest, KeysBehindTheResultBannerReachNothingUntilItHasGone) {
    Open("Tienda");
    Press("1");  // completes in the next frame, which shows the banner
    Press("2");  // that frame: the banner is up before its animation runs
    EXPECT_TRUE(banner().GetBool("Entrar"));
    engine.RunSeconds(1);
    Press("3");
    EXPECT_EQ(sandbox().purchasesStarted(), 1);
    Press("Escape");
    EXPECT_FALSE(banner().GetBool("Entrar"));
    EXPECT_FALSE(store().Transition->GetBool("Transition"));
    Press("2");  // popping out: still the banner's
    EXPECT_EQ(sandbox().purchasesStarted(), 1);
    engine.RunSeconds(1);
    ASSERT_EQ(banner().stateName(), "Hidden");
    Press("2");
    EXPECT_EQ(sandbox().purchasesStarted(), 2);
}

// A donate key and Escape in one frame, in every order a player's two fingers give: the
// dialogue never opens over the menu. It opens with the purchase, so an Escape after the
// donation's release is the dialogue's; an Escape released first leaves, and the store then
// starts no purchase.
struct SameFrame {
    const char* name;
    std::vector<KeyEvent> events;
    const char* scene;
    int dialogues, started;
};

class OneAndEscape : public StoreModalTest, public ::testing::WithParamInterface<SameFrame> {};

TEST_P(OneAndEscape, NeverOpenTheDialogueOverTheMenu) {
    Open("Tienda");
    sandbox().QueueAnswer(SandboxStore::Answer::Dialogue());
    for (const KeyEvent& e : GetParam().events) Key(e.type, e.key);
    engine.RunSeconds(2);
    EXPECT_EQ(world().ActiveScene(), GetParam().scene);
    EXPECT_EQ(Dialogues(), GetParam().dialogues);
    EXPECT_EQ(sandbox().purchasesStarted(), GetParam().started);
}

INSTANTIATE_TEST_SUITE_P(Orders, OneAndEscape,
                         ::testing::Values(SameFrame{"OneThenEscape",
                                                     {{Type::KeyDown, "1"},
                                                      {Type::KeyUp, "1"},
                                                      {Type::KeyDown, "Escape"},
                                                      {Type::KeyUp, "Escape"}},
                                                     "Tienda",
                                                     0,
                                                     1},  // the Escape cancels the dialogue
                                           SameFrame{
                                               "EscapeHeldAcrossTheOne",
                                               {{Type::KeyDown, "1"},
                                                {Type::KeyDown, "Escape"},
                                                {Type::KeyUp, "1"},
                                                {Type::KeyUp, "Escape"}},
                                               "Tienda",
                                               1,
                                               1},  // the exit's press is let go under the dialogue
                                           SameFrame{"EscapeReleasedFirst",
                                                     {{Type::KeyDown, "1"},
                                                      {Type::KeyDown, "Escape"},
                                                      {Type::KeyUp, "Escape"},
                                                      {Type::KeyUp, "1"}},
                                                     "MainMenu",
                                                     0,
                                                     0},
                                           SameFrame{"EscapeThenOne",
                                                     {{Type::KeyDown, "Escape"},
                                                      {Type::KeyUp, "Escape"},
                                                      {Type::KeyDown, "1"},
                                                      {Type::KeyUp, "1"}},
                                                     "MainMenu",
                                                     0,
                                                     0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sandbox's dialogue speaks the game's language, which the store screen tells the service;
// the words come from the sandbox's listing. A language switched between two visits follows.
struct DialogueWords {
    int language;
    const char* title;
    const char* product;
    const char* note;
    const char* confirm;
    const char* cancel;
};

class DialogueLanguage : public StoreModalTest,
                         public ::testing::WithParamInterface<DialogueWords> {
public:
    std::string Text(const platform::Ref<platform::Label>& label) {
        return label ? label->text : "(none)";
    }
};

TEST_P(DialogueLanguage, TheDialogueSaysItInTheGamesLanguage) {
    const DialogueWords& w = GetParam();
    Language(1 - w.language);  // the first visit in the other language
    Open("Tienda");
    Press("Escape");
    ASSERT_GE(StepUntil([&] { return world().ActiveScene() == "MainMenu"; }), 0);
    Language(w.language);
    Open("Tienda");
    sandbox().QueueAnswer(SandboxStore::Answer::Dialogue());
    Press("2");
    auto& dialogue = Only<platform::SandboxPurchaseDialog>();
    EXPECT_EQ(Text(dialogue.TitleTxt), w.title);
    EXPECT_EQ(Text(dialogue.ProductTxt), w.product);
    EXPECT_EQ(Text(dialogue.PriceTxt), "$4.99");
    EXPECT_EQ(Text(dialogue.NoteTxt), w.note);
    EXPECT_EQ(Text(dialogue.ConfirmTxt), w.confirm);
    EXPECT_EQ(Text(dialogue.CancelTxt), w.cancel);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogueLanguage,
                         ::testing::Values(DialogueWords{0, "Sandbox store", "Big donation",
                                                         "Test purchase: nothing is charged",
                                                         "Confirm", "Cancel"},
                                           DialogueWords{1, "Tienda de prueba", "Donacion grande",
                                                         "Compra de prueba: no se cobra nada",
                                                         "Confirmar", "Cancelar"}));

// Outcomes that show nothing and only write a line to the log: refusals of the sandbox store
// (as a platform store refuses), and purchases reported where there is no banner to show them
// on. Each purchase is still completed, and nothing breaks.
struct LoggedOnly {
    const char* name;
    // Runs after the scene has opened with a working client, unlike NotReady's arrange, which runs
    // before.
    std::function<void(StoreTest&)> act;
    const char* lastLine;
};

class LoggedOnlyTest : public StoreTest, public ::testing::WithParamInterface<LoggedOnly> {};

TEST_P(LoggedOnlyTest, WritesOneLineShowsNothingAndStillCompletes) {
    Open("Tienda");
    GetParam().act(*this);
    engine.Step(2);
    EXPECT_EQ(world().log().lines().back(), GetParam().lastLine);
    EXPECT_EQ(sandbox().purchasesPending(), 0);
    // Some cases end in the main menu, where there is no StoreManager to take a banner from.
    if (Count<StoreManager>() == 1) {
        EXPECT_FALSE(banner().GetBool("Entrar"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoggedOnlyTest,
    ::testing::Values(
        LoggedOnly{"NetworkLostAfterStart",
                   [](StoreTest& t) {
                       // The client is already initialised, so the press still starts a purchase
                       // and the refusal comes from the sandbox.
                       t.Network(NetworkReachability::NotReachable);
                       t.Press("DonationOne");
                   },
                   "ERROR EN COMPRA para el productor = sandbox.lanedash.donation.one RAZON : "
                   "PurchasingUnavailable"},
        LoggedOnly{"SecondPurchaseWhileTheDialogueAsks",
                   [](StoreTest& t) {
                       t.sandbox().QueueAnswer(SandboxStore::Answer::Dialogue());
                       t.sandbox().QueueAnswer(SandboxStore::Answer::Dialogue());
                       t.Press("DonationOne");
                       t.Press("DonationTen");
                   },
                   "ERROR EN COMPRA para el productor = sandbox.lanedash.donation.ten RAZON : "
                   "ExistingPurchasePending"},
        LoggedOnly{"OtherProductBeforeAnySuccess",
                   [](StoreTest& t) {
                       t.sandbox().QueueAnswer(SandboxStore::Answer::Other(kOne));
                       t.Press("DonationTen");
                   },
                   "no result banner to show it on: onedollarsdonation is complete but not shown"},
        LoggedOnly{"SuccessReportedOutsideTheStore",
                   [](StoreTest& t) {
                       // No frame runs between the press and the scene change, so the answer
                       // arrives when the store is gone.
                       t.Press("DonationTen");
                       t.world().LoadSceneNow("MainMenu");
                   },
                   "no result banner in scene \"MainMenu\": tendollarsdonation is complete but not "
                   "shown"},
        LoggedOnly{"OtherProductAfterTheBannersSceneWentAway",
                   [](StoreTest& t) {
                       // This success gives the client the first visit's banner. That banner goes
                       // with its scene, and the second visit's banner is not known until a
                       // success there, so the mismatch has nowhere to show its error.
                       t.Press("DonationTen");
                       t.engine.Step(1);
                       t.world().LoadSceneNow("MainMenu");
                       t.Open("Tienda");
                       t.sandbox().QueueAnswer(SandboxStore::Answer::Other(kOne));
                       t.Press("DonationTen");
                   },
                   "no result banner to show it on: onedollarsdonation is complete but not shown"},
        LoggedOnly{"StoreWithoutAClient",
                   [](StoreTest& t) {
                       t.world().Destroy(IAP_Purchase::instance->object());
                       // A frame passes so that the client is really gone before the press.
                       t.engine.Step(1);
                       t.Press("DonationOne");
                   },
                   "no purchase client in this run: the donation is not started"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The store in a web browser, which has no platform store: the service says purchasing is
// unavailable to every initialisation, the screen says donations cannot be made here, and a
// Donate press starts nothing and thanks nobody.
class NoStoreTest : public game_test::GameTest, public ::testing::WithParamInterface<int> {
public:
    static platform::EngineOptions Options() {
        platform::EngineOptions o = StoreOptions();
        o.noStore = true;
        return o;
    }
    NoStoreTest() : GameTest(Options()) {
        game::MenuManager::ResetClassState();
        engine.prefs().SetInt(game::progress::kLanguage, GetParam());
    }
    ~NoStoreTest() override { game::MenuManager::ResetClassState(); }
};

TEST_P(NoStoreTest, TheScreenSaysSoAndDonatePressesDoNothing) {
    Open("Tienda");
    engine.Step(1);
    IAP_Purchase& client = Only<IAP_Purchase>();
    StoreManager& store = Only<StoreManager>();
    EXPECT_EQ(platform::FindSandbox(world()), nullptr);
    EXPECT_EQ(client.isInit, 0);
    EXPECT_EQ(client.m_error, InitFailure::PurchasingUnavailable);
    EXPECT_EQ(store.Explain2->text,
              GetParam() == 0 ? "Donations are not\r\navailable in the\r\nbrowser."
                              : "Las donaciones no\r\nestan disponibles\r\nen el navegador.");
    for (const char* op : {"DonationOne", "DonationFive", "DonationTen"}) {
        EXPECT_EQ(platform::CallOperation(store, op, {}), "") << op;
        engine.Step(2);
    }
    // The client keeps asking, every 2 s, is told the same, and says so once.
    engine.RunSeconds(5);
    EXPECT_FALSE(client.IsInit());
    EXPECT_FALSE(store.CartelCompra->GetBool("Entrar"));
    EXPECT_EQ(world().log().lines(), std::vector<std::string>{"PurchasingUnavailable"});
}

INSTANTIATE_TEST_SUITE_P(Languages, NoStoreTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "English" : "Spanish"; });

}  // namespace
