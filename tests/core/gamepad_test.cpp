/*
 * Checks that gamepad buttons and the left stick turn into key events. Each test feeds presses,
 * axis values or disconnects for a numbered pad into GamepadInput, which appends to an InputQueue,
 * and KeyEvents turns that queue into text to compare. The queue grows through a test unless
 * cleared, so an expected list holds everything since the start or the last clear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Gamepad.h"
#include "support/KeyEvents.h"

using namespace platform;
using test_support::KeyEvents;

namespace {

// Pad 3 is connected up front because presses from an unconnected pad queue nothing. Each test
// gets a new fixture, so no held key carries over.
struct Pad : ::testing::Test {
    GamepadInput pads;
    InputQueue out;
    Pad() { pads.Connect(3); }
    void Tap(const char* button) {
        pads.Button(3, button, true, out);
        pads.Button(3, button, false, out);
    }
};

struct Case {
    const char* button;
    const char* key;
};

struct Buttons : Pad, ::testing::WithParamInterface<Case> {};

TEST_P(Buttons, PressAndReleaseAreTheKeysDownAndUp) {
    Tap(GetParam().button);
    const std::string key = GetParam().key;
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down " + key, "up " + key}));
}

INSTANTIATE_TEST_SUITE_P(Mapping, Buttons,
                         ::testing::Values(Case{"dpleft", "Left"}, Case{"dpright", "Right"},
                                           Case{"leftshoulder", "Left"},
                                           Case{"rightshoulder", "Right"}, Case{"dpup", "Up"},
                                           Case{"dpdown", "Down"}, Case{"a", "Return"},
                                           Case{"b", "Escape"}, Case{"start", "Pause"}));

TEST_F(Pad, TwoSourcesOfOneKeyAreOnePressReleasedByTheLast) {
    pads.Button(3, "dpleft", true, out);
    pads.Button(3, "leftshoulder", true, out);
    pads.Axis(3, "leftx", -1, out);
    // Were this counted as another hold, the single release below would leave Left held and the
    // final "up Left" would never come.
    pads.Button(3, "dpleft", true, out);  // a repeated down
    pads.Button(3, "dpleft", false, out);
    pads.Axis(3, "leftx", 0, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Left"}));
    pads.Button(3, "leftshoulder", false, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Left", "up Left"}));
}

TEST_F(Pad, StickPressesPastHalfAndLetsGoBelowTheReleasePoint) {
    pads.Axis(3, "leftx", 0.45f, out);
    EXPECT_TRUE(out.empty());
    pads.Axis(3, "leftx", 0.5f, out);
    pads.Axis(3, "leftx", 0.35f, out);  // resting near the threshold: still held
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Right"}));
    // Flicked across: the release comes before the other side's press.
    pads.Axis(3, "leftx", -2, out);  // clamped
    pads.Axis(3, "lefty", 1, out);   // not mapped
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Right", "up Right", "down Left"}));
    // The release point lies between 0.29 and 0.35, since 0.35 above kept its key down.
    pads.Axis(3, "leftx", -0.29f, out);
    EXPECT_EQ(KeyEvents(out).back(), "up Left");
}

TEST_F(Pad, PulledOutLetsGoOfWhatItHeldThenLosesTheFocus) {
    pads.Button(3, "dpright", true, out);
    pads.Button(3, "a", true, out);
    // Drops the two presses, so the list below is only what Disconnect adds: the releases first,
    // then the focus loss.
    out.clear();
    pads.Disconnect(3, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"up Right", "up Return", "focus lost"}));
    EXPECT_FALSE(pads.connected(3));
    out.clear();
    pads.Button(3, "a", true, out);  // a pad that is gone says nothing
    pads.Disconnect(3, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(Pad, AnotherPadHoldsItsOwnPressesAndUnknownButtonsAreIgnored) {
    pads.Connect(5);
    pads.Button(3, "dpright", true, out);
    pads.Button(5, "rightshoulder", true, out);
    pads.Button(5, "guide", true, out);
    pads.Button(9, "a", true, out);  // never connected
    // Both pads held Right under one "down Right". Pad 3 still holds it, so losing pad 5 queues
    // the focus loss but no "up Right".
    pads.Disconnect(5, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Right", "focus lost"}));
    pads.Button(3, "dpright", false, out);
    EXPECT_EQ(KeyEvents(out).back(), "up Right");
}

TEST_F(Pad, ForgottenPressesReleaseNothingAndPressAgain) {
    pads.Button(3, "dpright", true, out);
    // Forget takes no queue, so no release is sent. The next release finds nothing held, and the
    // press after it counts as new, giving two downs in a row.
    pads.Forget();
    pads.Button(3, "dpright", false, out);
    pads.Button(3, "dpright", true, out);
    EXPECT_EQ(KeyEvents(out), (std::vector<std::string>{"down Right", "down Right"}));
}

}  // namespace
