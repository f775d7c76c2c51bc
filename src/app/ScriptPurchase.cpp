/*
 * Turns the words of a `purchase` script command into calls on the sandbox store, and reads that
 * store's counters for script expressions. PurchaseCommand picks a handler by the first word and
 * hands it the remaining words. Handlers check how many words they got before they index them. Bad
 * input ends in Fail, which throws, so nothing after a failed check runs. No state is kept here:
 * it lives in the purchasing service found through the world.
 */
#include "app/ScriptPurchase.h"

#include "platform/purchasing/PurchasingSystem.h"
#include "platform/purchasing/SandboxStore.h"
#include "platform/render/EnumSlot.h"

namespace app::script {

namespace {

using platform::SandboxStore;

constexpr const char* kUsage =
    "usage: purchase network none|carrier|lan | purchase init ok|REASON | "
    "purchase product ID available|unavailable|missing | "
    "purchase answer complete|other ID|fail REASON|dialogue";

void Arity(std::span<const Word> a, std::size_t n) {
    if (a.size() != n) Fail(kUsage);
}

SandboxStore& Sandbox(const platform::World& world) {
    SandboxStore* s = platform::FindSandbox(world);
    if (!s) Fail("purchase: the purchase service is not the sandbox store");
    return *s;
}

// Reason is the enum whose names are accepted, so init and purchase failures share this lookup.
// The message shows the word as written and lists the valid names.
template <class Reason>
Reason ReasonNamed(const Word& w) {
    Reason r{};
    if (!platform::EnumFromName(w.text, r))
        Fail("purchase: unknown reason " + w.raw + " (" + platform::EnumChoices<Reason>() + ")");
    return r;
}

void Network(platform::World& world, std::span<const Word> a) {
    Arity(a, 1);
    platform::NetworkReachability r{};
    if (!platform::EnumFromName(a[0].text, r)) Fail(kUsage);
    Sandbox(world);  // the override is for the sandbox's world only
    platform::FindPurchasing(world)->OverrideReachability(r);
}

void Init(platform::World& world, std::span<const Word> a) {
    Arity(a, 1);
    // nullopt stands for success; any other word must name an InitFailure.
    if (a[0].text == "ok") return Sandbox(world).AnswerInitialisations(std::nullopt);
    Sandbox(world).AnswerInitialisations(ReasonNamed<platform::InitFailure>(a[0]));
}

void ProductState(platform::World& world, std::span<const Word> a) {
    Arity(a, 2);
    const std::string& s = a[1].text;
    // Fail throws before the comma's right side is reached; that Missing only gives the last
    // branch the type of the others.
    const auto state = s == "available"     ? SandboxStore::ProductState::Available
                       : s == "unavailable" ? SandboxStore::ProductState::Unavailable
                       : s == "missing"     ? SandboxStore::ProductState::Missing
                                            : (Fail(kUsage), SandboxStore::ProductState::Missing);
    Sandbox(world).SetProductState(a[0].text, state);
}

void Answer(platform::World& world, std::span<const Word> a) {
    if (a.empty()) Fail(kUsage);
    using A = SandboxStore::Answer;
    const std::string& how = a[0].text;
    const bool oneWord = how == "complete" || how == "dialogue";
    if (!oneWord && how != "other" && how != "fail") Fail(kUsage);
    // Must come before a[1] is read below: "complete" and "dialogue" stand alone, while "other ID"
    // and "fail REASON" need exactly two words.
    Arity(a, oneWord ? 1 : 2);
    SandboxStore& sandbox = Sandbox(world);
    if (how == "complete") return sandbox.QueueAnswer(A::Complete());
    if (how == "dialogue") return sandbox.QueueAnswer(A::Dialogue());
    if (how == "other") return sandbox.QueueAnswer(A::Other(a[1].text));
    sandbox.QueueAnswer(A::Fail(ReasonNamed<platform::PurchaseFailure>(a[1])));
}

}  // namespace

void PurchaseCommand(platform::World& world, std::span<const Word> a) {
    if (a.empty()) Fail(kUsage);
    const std::string& what = a[0].text;
    const auto rest = a.subspan(1);
    if (what == "network") return Network(world, rest);
    if (what == "init") return Init(world, rest);
    if (what == "product") return ProductState(world, rest);
    if (what == "answer") return Answer(world, rest);
    Fail(kUsage);
}

platform::Value PurchaseCount(const platform::World& world, std::string_view name) {
    const SandboxStore& s = Sandbox(world);
    if (name == "purchase.inits") return s.initialisations();
    if (name == "purchase.started") return s.purchasesStarted();
    Fail("unknown purchase count \"" + std::string(name) + "\" (purchase.inits, purchase.started)");
}

}  // namespace app::script
