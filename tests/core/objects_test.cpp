// Objects: clones, deferred destruction and handles, the node hierarchy.
#include <gtest/gtest.h>

#include "CoreTestKit.h"
#include "platform/core/Prototype.h"
#include "platform/memory/BlockPool.h"

using namespace platform;
using testcomp::CoreFixture;
using testcomp::Counter;
using testcomp::Hook;

namespace {

using ObjectTest = CoreFixture;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(ObjectTest, ClonesAreNamedAfterTheirTemplateAndStartBeforeTheirFirstFrame) {
    const auto row = content.Get<TemplateAsset>("Counted");
    Object& parent = world.CreateObject("Field");
    parent.SetLocalPosition({0, 10});
    Object& a = world.Instantiate(*row, &parent);
    Object& b = world.Instantiate(*row);

    EXPECT_EQ(a.name(), "Counted(Clone)");
    EXPECT_EQ(b.name(), "Counted(Clone)");
    EXPECT_EQ(world.CountName("Counted(Clone)"), 2);
    EXPECT_EQ(world.CountTag("Obstaculo"), 2);
    // Template placement is local to the parent given.
    ExpectNear(a.position(), {0, 15, 0});
    ExpectNear(b.position(), {0, 5, 0});
    // References inside a template point into the same clone.
    EXPECT_EQ(a.Get<Counter>()->target.get(), a.FindChild("Piece"));
    EXPECT_EQ(b.Get<Counter>()->target.get(), b.FindChild("Piece"));

    Counter& c = *a.Get<Counter>();
    EXPECT_EQ(c.starts, 0);
    Step();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);
    EXPECT_EQ(c.speed, 4);
}

// Clones are made ahead in quiet frames, one a frame, as many as one frame asked for; one handed
// out is what a fresh clone is, and until then it is nowhere in the world.
TEST_F(ObjectTest, ClonesMadeAheadAreFreshClonesOutOfTheWorldUntilHandedOut) {
    const auto row = content.Get<TemplateAsset>("Counted");
    const Prototype& proto = world.PrototypeOf(*row);
    world.Instantiate(*row);
    world.Instantiate(*row);
    Step();  // the spawn frame makes nothing ahead
    EXPECT_EQ(proto.Ready(), 0u);
    const std::size_t inWorld = world.objects().size();
    for (std::size_t ready : {1u, 2u, 2u}) {
        Step();
        EXPECT_EQ(proto.Ready(), ready);
    }
    EXPECT_EQ(world.objects().size(), inWorld);
    EXPECT_EQ(world.CountName("Counted(Clone)"), 2);
    int counters = 0;
    world.ForEach<Counter>([&](Counter&) { ++counters; });
    EXPECT_EQ(counters, 2);

    Object& parent = world.CreateObject("Field");
    parent.SetLocalPosition({0, 10});
    Object* taken[] = {&world.Instantiate(*row, &parent), &world.Instantiate(*row)};
    EXPECT_EQ(proto.Ready(), 0u);
    std::vector<std::unique_ptr<Object>> fresh;
    proto.Clone(world, fresh);
    for (Object* o : taken) {
        SCOPED_TRACE(o->Path());
        const Object& f = *fresh[0];
        EXPECT_EQ(o->name(), f.name());
        EXPECT_EQ(o->tag(), f.tag());
        ExpectNear(o->localPosition(), f.localPosition());
        ASSERT_EQ(o->childCount(), f.childCount());
        EXPECT_EQ(o->child(0)->name(), f.child(0)->name());
        ExpectNear(o->child(0)->localPosition(), f.child(0)->localPosition());
        const Counter& c = *o->Get<Counter>();
        const Counter& fc = *f.Get<Counter>();
        EXPECT_EQ(c.speed, fc.speed);
        EXPECT_EQ(c.rate, fc.rate);
        EXPECT_EQ(c.label, fc.label);
        EXPECT_EQ(c.target.get(), o->FindChild("Piece"));
        EXPECT_EQ(c.starts, 0);
    }
    EXPECT_EQ(taken[0]->parent(), &parent);
    ExpectNear(taken[0]->position(), {0, 15, 0});
    EXPECT_EQ(world.CountName("Counted(Clone)"), 4);
    Step();
    for (Object* o : taken) EXPECT_EQ(o->Get<Counter>()->starts, 1);
    // A template not asked for yet has its first clone made ahead too, in turn: after the two
    // clones the spawn frame took.
    const Prototype& unused = world.PrototypeOf(*content.Get<TemplateAsset>("Row"));
    Step(2);
    EXPECT_EQ(proto.Ready(), 2u);
    EXPECT_EQ(unused.Ready(), 0u);
    Step();
    EXPECT_EQ(unused.Ready(), 1u);
    EXPECT_EQ(world.CountName("Row(Clone)"), 0);
}

// Three objects in a chain, with handles to each and a reference to a component on the child.
struct DestroyTest : CoreFixture {
    Object& a = world.CreateObject("A");
    Object& b = world.CreateObject("B", &a);
    Object& c = world.CreateObject("C", &b);
    ObjectHandle ha = a.handle(), hb = b.handle(), hc = c.handle();
    Ref<Counter> counterOnB = MakeRef(&b.Add<Counter>());
};

TEST_F(DestroyTest, ObjectReadsAsExistingUntilTheEndOfTheFrameThenHandlesAreEmpty) {
    std::vector<bool> seenByLaterObject;
    int destroyed = 0;
    a.Add<Hook>().onDestroy = [&] { ++destroyed; };
    world.CreateObject("Killer").Add<Hook>().onUpdate = [&](Hook& self) {
        if (self.updates == 2) world.Destroy(a);
    };
    world.CreateObject("Watcher").Add<Hook>().onUpdate = [&](Hook&) {
        seenByLaterObject.push_back(ha.Exists() && hc.Exists() && counterOnB);
    };

    Step(2);
    // Destroyed during frame 2: still there for the rest of that frame.
    EXPECT_EQ(seenByLaterObject, (std::vector<bool>{true, true}));
    EXPECT_FALSE(ha.Exists());
    EXPECT_FALSE(hb.Exists());
    EXPECT_FALSE(hc.Exists());
    EXPECT_FALSE(counterOnB);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world.objects().size(), 2u);
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(DestroyTest, DestroyingAChildDetachesItAndKeepsTheParent) {
    world.Destroy(b);
    EXPECT_TRUE(hb.Exists());
    EXPECT_EQ(a.childCount(), 1);
    Step();
    EXPECT_TRUE(ha.Exists());
    EXPECT_FALSE(hb.Exists());
    EXPECT_FALSE(hc.Exists());
    EXPECT_EQ(a.childCount(), 0);
}

TEST_F(DestroyTest, ChildAddedToADoomedObjectLaterInTheFrameGoesWithIt) {
    world.Destroy(a);
    Object& late = world.CreateObject("Late", &b);
    const ObjectHandle hl = late.handle();
    Object& moved = world.CreateObject("Moved");
    moved.SetParent(&c);
    const ObjectHandle hm = moved.handle();
    Step();
    EXPECT_FALSE(hl.Exists());
    EXPECT_FALSE(hm.Exists());
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.roots().empty());
}

// Removal tells components in scene order, whatever order Destroy was called in. An object
// that an OnDestroy destroys goes at the next removal, told like any other, with its parent's
// list of children kept right meanwhile.
TEST_F(DestroyTest, RemovalTellsInSceneOrderAndWhatIsDestroyedMeanwhileGoesNext) {
    std::vector<std::string> told;
    Object& later = world.CreateObject("Later");
    Object& bystander = world.CreateObject("Bystander");
    const ObjectHandle hBystander = bystander.handle();
    c.Add<Hook>().onDestroy = [&] { told.push_back("C"); };
    bystander.Add<Hook>().onDestroy = [&] { told.push_back("Bystander"); };
    later.Add<Hook>().onDestroy = [&] {
        told.push_back("Later");
        world.Destroy(bystander);
        world.Destroy(a);
    };
    world.Destroy(later);
    world.Destroy(c);
    Step();
    EXPECT_EQ(told, (std::vector<std::string>{"C", "Later"}));
    EXPECT_FALSE(hc.Exists());
    EXPECT_TRUE(ha.Exists() && hb.Exists() && hBystander.Exists());
    EXPECT_EQ(b.childCount(), 0);
    Step();
    EXPECT_EQ(told, (std::vector<std::string>{"C", "Later", "Bystander"}));
    EXPECT_FALSE(ha.Exists() || hb.Exists() || hBystander.Exists());
    EXPECT_TRUE(world.objects().empty());
    EXPECT_TRUE(world.roots().empty());
}

// A removed batch is freed over the frames after its removal, a few objects a frame, so the
// pool gets every block back: nothing removed is kept for good.
TEST_F(ObjectTest, RemovedObjectsAreFreedOverTheFramesAfter) {
    const std::size_t before = block_pool::GetStats().blocksOut;
    {
        Object& field = world.CreateObject("Field");
        std::vector<ObjectHandle> batch;
        for (int i = 0; i < 30; ++i) {
            Object& row = world.CreateObject("Row", &field);
            row.Add<Counter>();
            batch.push_back(row.handle());
            batch.push_back(world.CreateObject("Piece", &row).handle());
        }
        Step();
        EXPECT_GT(block_pool::GetStats().blocksOut, before);
        world.Destroy(field);
        Step();
        for (const ObjectHandle& h : batch) EXPECT_FALSE(h.Exists());
        EXPECT_TRUE(world.objects().empty());
    }
    Step(60);
    EXPECT_EQ(block_pool::GetStats().blocksOut, before);
}

// With something removed every frame no frame is quiet; what waits to be freed still stops
// growing.
TEST_F(ObjectTest, RemovingEveryFrameKeepsNoMoreWaitingThanABound) {
    auto churn = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Destroy(world.CreateObject("Spark").Add<Counter>().object());
            Step();
        }
        return block_pool::GetStats().blocksOut;
    };
    const std::size_t steady = churn(600);
    EXPECT_EQ(churn(600), steady);
}

TEST_F(ObjectTest, ParentingKeepsWorldPlacementUnderAScaledParent) {
    Object& parent = world.CreateObject("Parent");
    parent.SetLocalPosition({2, 3});
    parent.SetLocalScale({2, 4, 1});
    Object& o = world.CreateObject("O");
    o.SetLocalPosition({4, 7});
    o.SetLocalScale({1, 2, 1});

    o.SetParent(&parent);
    ExpectNear(o.position(), {4, 7, 0});
    ExpectNear(o.lossyScale(), {1, 2, 1});
    ExpectNear(o.localPosition(), {1, 1, 0});
    ExpectNear(o.localScale(), {0.5f, 0.5f, 1});
    EXPECT_EQ(world.roots().size(), 1u);

    // Moving the parent now carries the child.
    parent.SetLocalPosition({0, 0});
    ExpectNear(o.position(), {2, 4, 0});

    o.SetParent(nullptr);
    ExpectNear(o.position(), {2, 4, 0});
    ExpectNear(o.localPosition(), {2, 4, 0});
    ExpectNear(o.localScale(), {1, 2, 1});
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(world.roots().size(), 2u);
    EXPECT_EQ(world.FindPath("O"), &o);
}

// A special obstacle joins its row the frame it is cloned: until its local placement is
// written it stays where the clone was made, and its pieces with it.
TEST_F(ObjectTest, AFreshCloneReparentedUnderAScaledRowKeepsItsWorldPlacement) {
    const auto t = content.Get<TemplateAsset>("Counted");
    Object& row = world.CreateObject("Row");
    row.SetLocalPosition({1, 20});
    row.SetLocalScale({1, 4.6f, 1});
    Object& clone = world.Instantiate(*t);
    const Vec3 at = clone.position(), piece = clone.FindChild("Piece")->position();
    clone.SetParent(&row);
    ExpectNear(clone.position(), at);
    ExpectNear(clone.FindChild("Piece")->position(), piece);
    ExpectNear(clone.lossyScale(), {1, 1, 1});
    clone.SetLocalScale({1, 0.5f, 1});
    clone.SetLocalPosition({-0.164f, 0.5f});
    ExpectNear(clone.position(), {1 - 0.164f, 20 + 0.5f * 4.6f, 0});
    ExpectNear(clone.lossyScale(), {1, 2.3f, 1});
    world.Frame(1.0 / 60);
    ExpectNear(clone.position(), {1 - 0.164f, 20 + 0.5f * 4.6f, 0});  // starting moves nothing
}

// A pickup under the scaled map scrolls with the unscaled rows: a translation is a world step.
TEST_F(ObjectTest, TranslateMovesInWorldUnitsWhateverTheParentsScale) {
    Object& map = world.CreateObject("Map");
    map.SetLocalPosition({1, 2});
    map.SetLocalScale({1.5f, 2, 1});
    Object& pickup = world.CreateObject("Pickup", &map);
    pickup.SetLocalPosition({0, 5});
    Object& row = world.CreateObject("Row");
    row.SetLocalPosition({0, 12});
    for (int i = 0; i < 3; ++i) {
        pickup.Translate({0, -0.25f, 0});
        row.Translate({0, -0.25f, 0});
    }
    ExpectNear(pickup.position(), {1, 12 - 0.75f, 0});
    ExpectNear(row.position(), {0, 12 - 0.75f, 0});
    pickup.Translate({3, 0, 0});
    ExpectNear(pickup.position(), {4, 12 - 0.75f, 0});
}

TEST_F(ObjectTest, ParentingWithoutKeepingWorldPlacementKeepsTheLocalOne) {
    Object& parent = world.CreateObject("Parent");
    parent.SetLocalPosition({2, 3});
    parent.SetLocalScale({2, 2, 1});
    Object& o = world.CreateObject("O");
    o.SetLocalPosition({1, 1});
    o.SetParent(&parent, false);
    ExpectNear(o.localPosition(), {1, 1, 0});
    ExpectNear(o.position(), {4, 5, 0});
    // A world placement set under a scaled parent lands where asked.
    o.SetPosition({0, 0});
    ExpectNear(o.localPosition(), {-1, -1.5f, 0});
}

TEST_F(ObjectTest, ChildrenKeepTheOrderTheyJoinedIn) {
    Object& root = world.CreateObject("Root");
    Object& x = world.CreateObject("X", &root);
    Object& y = world.CreateObject("Y");
    Object& z = world.CreateObject("Z", &root);
    y.SetParent(&root);
    ASSERT_EQ(root.childCount(), 3);
    EXPECT_EQ(root.child(0), &x);
    EXPECT_EQ(root.child(1), &z);
    EXPECT_EQ(root.child(2), &y);
    EXPECT_EQ(root.child(3), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);

    z.SetParent(&x);
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(1), &y);
    EXPECT_EQ(world.FindPath("Root/X/Z"), &z);
    EXPECT_EQ(z.Path(), "Root/X/Z");

    // A parent cannot become its own descendant.
    root.SetParent(&z);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(z.parent(), &x);
}

}  // namespace
