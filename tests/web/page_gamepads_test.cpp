#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/PageGamepads.h"
#include "support/KeyEvents.h"

using namespace platform;
using test_support::KeyEvents;

namespace {

// A standard-layout pad with these buttons held and its left stick at x.
PadSample Pad(std::vector<int> held, float x = 0, int index = 0) {
    PadSample p;
    p.index = index;
    p.buttons.assign(17, false);
    for (int b : held) p.buttons[static_cast<std::size_t>(b)] = true;
    p.axes = {x, 0, 0, 0};
    return p;
}

TEST(PageGamepads, ChangesBetweenSamplesAreThePressesAndReleases) {
    PageGamepads pads;
    InputQueue out;
    pads.Update({Pad({})}, out);
    EXPECT_EQ(pads.connectedCount(), 1);
    pads.Update({Pad({15})}, out);       // d-pad right
    pads.Update({Pad({15})}, out);       // still held: nothing new
    pads.Update({Pad({}, -0.9f)}, out);  // let go; the stick left
    // A and Start (buttons before the stick in one sample); button 3 means nothing to the game.
    pads.Update({Pad({0, 9, 3})}, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Right", "up Right", "down Left",
                                                        "down Return", "down Pause", "up Left"}));
}

TEST(PageGamepads, APadThatGoesLetsGoAndLosesTheFocus) {
    PageGamepads pads;
    InputQueue out;
    pads.Update({Pad({4}), Pad({}, 0, 2)}, out);  // left shoulder on the first pad
    out.clear();
    pads.Update({Pad({}, 0, 2)}, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"up Left", "focus lost"}));
    EXPECT_EQ(pads.connectedCount(), 1);
}

TEST(PageGamepads, OtherLayoutsAreLeftAloneAndAHiddenPagePressesAnew) {
    PageGamepads pads;
    InputQueue out;
    PadSample odd = Pad({0}, 0, 1);
    odd.standard = false;
    pads.Update({odd, Pad({14})}, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Left"}));
    pads.Forget();  // the page was hidden; the held d-pad comes back as a new press
    pads.Update({odd, Pad({14})}, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Left", "down Left"}));
}

}  // namespace
