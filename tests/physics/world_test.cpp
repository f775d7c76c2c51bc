// The collision system in a headless world: what components hear, and when.
#include <gtest/gtest.h>

#include "PhysicsWorld.h"

using namespace physics_test;

namespace {

using Heard = std::vector<std::string>;

TEST_F(PhysicsWorld, ContactBeginsOnceAndReachesEveryEnabledComponentOfBoth) {
    Object& a = Make("A", {0, 0});
    a.Get<Recorder>()->label = "A1";
    auto& muted = a.Add<Recorder>();
    muted.log = &log;
    muted.label = "A-off";
    muted.SetEnabled(false);
    auto& second = a.Add<Recorder>();
    second.log = &log;
    second.label = "A2";
    Object& b = Make("B", {0.5f, 0});

    EXPECT_EQ(Frame(), Heard{});  // colliders join once started
    EXPECT_EQ(Frame(), (Heard{"A1 contact B", "A2 contact B", "B contact A"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), Heard{});
    EXPECT_EQ(system->ContactCount(), 1u);

    b.SetPosition({3, 0});
    EXPECT_EQ(Frame(), Heard{});  // a contact's end is not reported
    b.SetPosition({0.5f, 0});
    EXPECT_EQ(Frame(), (Heard{"A1 contact B", "A2 contact B", "B contact A"}));
    EXPECT_EQ(system->ContactCount(), 2u);
}

TEST_F(PhysicsWorld, TriggerBeginsAndEndsForBothSides) {
    Object& hero = Make("Hero", {-3, 0});
    Make("Zone", {0, 0}, {2, 2}, true);
    Frame();
    hero.SetPosition({0, 0});
    EXPECT_EQ(Frame(), (Heard{"Hero enter Zone", "Zone enter Hero"}));
    hero.SetPosition({0.4f, 0});
    EXPECT_EQ(Frame(), Heard{});
    hero.SetPosition({3, 0});
    EXPECT_EQ(Frame(), (Heard{"Hero leave Zone", "Zone leave Hero"}));
    EXPECT_EQ(system->ContactCount(), 0u);
}

TEST_F(PhysicsWorld, LeavingWhileTouchingEndsAndComingBackBeginsAgain) {
    struct Case {
        std::string name;
        bool trigger;
        bool deactivateObject;  // otherwise the collider is disabled
        Heard onLeave, onReturn;
    };
    const std::vector<Case> cases{
        {"trigger, collider disabled",
         true,
         false,
         {"Hero leave Zone", "Zone leave Hero"},
         {"Hero enter Zone", "Zone enter Hero"}},
        // An inactive object hears nothing; its partner still hears the end.
        {"trigger, object deactivated",
         true,
         true,
         {"Zone leave Hero"},
         {"Hero enter Zone", "Zone enter Hero"}},
        {"solid, collider disabled", false, false, {}, {"Hero contact Zone", "Zone contact Hero"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRig w;
        Object& hero = w.Make("Hero", {0, 0});
        Object& zone = w.Make("Zone", {0.5f, 0}, {1, 1}, c.trigger);
        w.Frame();
        w.Frame();
        auto leave = [&](bool away) {
            if (c.deactivateObject)
                hero.SetActive(!away);
            else
                hero.Get<Collider>()->SetEnabled(!away);
        };
        leave(true);
        EXPECT_EQ(w.Frame(), c.onLeave);
        EXPECT_EQ(w.Frame(), Heard{});
        leave(false);
        EXPECT_EQ(w.Frame(), c.onReturn);
        (void)zone;
    }
}

TEST_F(PhysicsWorld, HandlersMayDestroyDisableAndCreate) {
    Object& hero = Make("Hero", {0, 0});
    Object& x = Make("X", {0.6f, 0}, {0.5f, 0.5f});
    Object& y = Make("Y", {-0.6f, 0}, {0.5f, 0.5f});
    Make("Zone", {0, 0.6f}, {0.5f, 0.5f}, true);
    Object* zone = world.Find("Zone");
    bool once = true;
    hero.Get<Recorder>()->onNotice = [&](const std::string&, Object& other) {
        if (!once || other.name() != "X") return;
        once = false;
        world.Destroy(x);
        world.Destroy(y);  // y's own notice comes later in this delivery
        world.Destroy(*zone);
        Make("Clone", {0, -0.6f}, {0.5f, 0.5f});
    };
    Frame();
    EXPECT_EQ(Frame(), (Heard{"Hero contact X", "X contact Hero", "Hero contact Y",
                              "Y contact Hero", "Hero enter Zone", "Zone enter Hero"}));
    EXPECT_EQ(world.Find("Y"), nullptr);
    // The clone started later in that frame and joins the next step; the destroyed ones are
    // gone without notices.
    EXPECT_EQ(Frame(), (Heard{"Hero contact Clone", "Clone contact Hero"}));
    EXPECT_EQ(system->ContactCount(), 3u);
}

TEST_F(PhysicsWorld, DestroyedObjectsAndAnObjectsOwnCollidersTakeNoPart) {
    Make("Hero", {0, 0});
    Object& zone = Make("Zone", {5, 0}, {1, 1}, true);
    Object& twin = Make("Twin", {0, 5});
    twin.Add<Collider>().offset = {0.5f, 0};  // overlaps its sibling box
    Frame();
    EXPECT_EQ(Frame(), Heard{});
    // Moved onto the hero and destroyed before the step (as an input handler may do).
    zone.SetPosition({0, 0});
    world.Destroy(zone);
    EXPECT_EQ(Frame(), Heard{});
}

TEST_F(PhysicsWorld, HandlerCanTurnOffItsPartnerForTheRestOfTheStep) {
    Object& hero = Make("Hero", {0, 0});
    Object& x = Make("X", {0.5f, 0});
    hero.Get<Recorder>()->onNotice = [&](const std::string&, Object& other) {
        other.Get<Recorder>()->SetEnabled(false);
    };
    Frame();
    EXPECT_EQ(Frame(), Heard{"Hero contact X"});
    (void)x;
}

TEST_F(PhysicsWorld, ParentedAndScaledPieceFollowsItsRow) {
    struct Case {
        std::string name;
        float heroX;
        Heard heard;
    };
    // The row at (0, 10) scale 2 holds a piece at local (1, 0) scale (1, 0.5) with a 1 x 1 box
    // offset (0.5, 0): the box is centred at (3, 10), 2 wide and 1 high, so it spans x 2..4.
    const std::vector<Case> cases{
        {"in the piece's lane", 3.0f, {"Piece contact Hero", "Hero contact Piece"}},
        {"edge to edge with the piece", 4.5f, {}},
        {"just inside the edge", 4.45f, {"Piece contact Hero", "Hero contact Piece"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRig w;
        Object& row = w.world.CreateObject("Row");
        row.SetLocalPosition({0, 10});
        row.SetLocalScale({2, 2, 1});
        Object& piece = w.Make("Piece", {1, 0}, {1, 1}, false, &row);
        piece.SetLocalScale({1, 0.5f, 1});
        piece.Get<Collider>()->offset = {0.5f, 0};
        w.Make("Hero", {c.heroX, 0});
        const Box box = piece.Get<Collider>()->WorldBox();
        EXPECT_FLOAT_EQ(box.centre.x, 3);
        EXPECT_FLOAT_EQ(box.centre.y, 10);
        EXPECT_FLOAT_EQ(box.half.x, 1);
        EXPECT_FLOAT_EQ(box.half.y, 0.5f);
        w.Frame();  // starts
        w.Frame();  // first step: placed, not swept
        // One long step of the row, straight past the hero: swept through the parent's move.
        row.SetPosition({0, -10});
        EXPECT_EQ(w.Frame(), c.heard);
        // Jumping back to the top is not swept.
        row.Teleport({0, 10});
        EXPECT_EQ(w.Frame(), Heard{});
    }
}

TEST_F(PhysicsWorld, RescaledParentGrowsItsPieceOntoTheHero) {
    Object& row = world.CreateObject("Row");
    Make("Piece", {0, 0}, {1, 1}, true, &row);
    Make("Hero", {2, 0});
    Frame();
    row.SetLocalScale({4, 1, 1});
    EXPECT_EQ(Frame(), (Heard{"Piece enter Hero", "Hero enter Piece"}));
    row.SetLocalScale({1, 1, 1});
    EXPECT_EQ(Frame(), (Heard{"Piece leave Hero", "Hero leave Piece"}));
}

TEST_F(PhysicsWorld, NoticesComeInKindThenSceneOrder) {
    Make("Hero", {0, 0});
    Object& s1 = Make("S1", {-0.6f, 0}, {0.5f, 0.5f});
    Object& t1 = Make("T1", {0, 0.6f}, {0.5f, 0.5f}, true);
    Object& s2 = Make("S2", {0.6f, 0}, {0.5f, 0.5f});
    Object& t2 = Make("T2", {0, -9}, {0.5f, 0.5f}, true);
    Frame();
    EXPECT_EQ(Frame(), (Heard{"Hero contact S1", "S1 contact Hero", "Hero contact S2",
                              "S2 contact Hero", "Hero enter T1", "T1 enter Hero"}));
    // Everything leaves at once while T2 passes straight through: begins before ends.
    s1.SetPosition({-6, 0});
    s2.SetPosition({6, 0});
    t1.SetPosition({3, 6});  // clear of T2's path, which would be a pair of its own
    t2.SetPosition({0, 9});
    EXPECT_EQ(Frame(), (Heard{"Hero enter T2", "T2 enter Hero", "Hero leave T1", "T1 leave Hero",
                              "Hero leave T2", "T2 leave Hero"}));
}

TEST_F(PhysicsWorld, ScriptedMotionAtTenFramesASecondIsSwept) {
    // A thin piece at 30 units a second, moved by its own per-frame call: 3 units a frame.
    Make("Hero", {0, 0});
    Object& piece = Make("Piece", {0, 7.3f}, {1, 0.3f});
    piece.Add<Mover>().velocity = {0, -30};
    int contacts = 0;
    for (int i = 0; i < 6; ++i)
        for (const auto& line : Frame(0.1)) contacts += line == "Hero contact Piece";
    EXPECT_LT(piece.position().y, -5);
    EXPECT_EQ(contacts, 1);
}

TEST_F(PhysicsWorld, TeleportIsNotSweptEvenFromAHandler) {
    Object& hero = Make("Hero", {0, 0});
    Make("Pad", {0, 0.5f}, {1, 1}, true);
    Make("Wall", {0, 5});
    Make("Far", {0, -5});
    bool jumped = false;
    hero.Get<Recorder>()->onNotice = [&](const std::string& kind, Object&) {
        if (kind != "enter" || jumped) return;
        jumped = true;
        hero.Teleport({0, 10});
    };
    Frame();
    EXPECT_EQ(Frame(), (Heard{"Hero enter Pad", "Pad enter Hero"}));
    // The jump over the wall is honoured at the next step: only the pad's end.
    EXPECT_EQ(Frame(), (Heard{"Hero leave Pad", "Pad leave Hero"}));
    // A jump made between frames, down past the wall again and the far box: nothing.
    hero.Teleport({0, -10});
    EXPECT_EQ(Frame(), Heard{});
    // While a plain move over the same ground meets them all.
    hero.SetPosition({0, 10});
    EXPECT_EQ(Frame(), (Heard{"Hero contact Wall", "Wall contact Hero", "Hero contact Far",
                              "Far contact Hero", "Hero enter Pad", "Pad enter Hero",
                              "Hero leave Pad", "Pad leave Hero"}));
}

TEST_F(PhysicsWorld, SceneFieldsAndContactCountPerScene) {
    world.LoadSceneNow("colliders");
    Listen();
    Object* hero = world.Find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* c = hero->Get<Collider>();
    Value v;
    ASSERT_TRUE(GetField(*c, "size", v));
    EXPECT_EQ(*v.As<Vec2>(), (Vec2{2, 1}));
    ASSERT_TRUE(GetField(*c, "offset", v));
    EXPECT_EQ(*v.As<Vec2>(), (Vec2{0.5f, 0}));
    EXPECT_FALSE(world.Find("Off")->Get<Collider>()->enabled());
    Frame();
    // The offset box touches the wall edge to edge and reaches into the zone; the disabled
    // collider overlaps the hero but takes no part.
    EXPECT_EQ(Frame(), (Heard{"Hero enter Zone", "Zone enter Hero"}));
    EXPECT_EQ(SetField(*world.Find("Zone")->Get<Collider>(), "trigger", Value(false)), "");
    EXPECT_EQ(Frame(), (Heard{"Hero contact Zone", "Zone contact Hero", "Hero leave Zone",
                              "Zone leave Hero"}));
    EXPECT_EQ(system->ContactCount(), 1u);

    world.LoadSceneNow("colliders");
    Listen();
    EXPECT_EQ(system->ContactCount(), 0u);
    EXPECT_EQ(system->tracker().TouchingCount(), 0u);
    Frame();
    EXPECT_EQ(Frame(), (Heard{"Hero enter Zone", "Zone enter Hero"}));
}

}  // namespace
