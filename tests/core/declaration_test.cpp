// A component class's fields and operations are read from Describe once, when the class is
// registered, and every lookup by name goes through that one table.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Describe.h"
#include "platform/core/Registry.h"

using namespace platform;

namespace {

// Counts how often its class is described.
class Described : public Component {
public:
    LD_COMPONENT(Described)
    static inline int describes = 0;
    static inline int shared = 0;  // a class-wide field
    int speed = 3;
    std::string label = "x";
    int Twice(int v) { return v * 2; }
    void Describe(Fields& f) override {
        ++describes;
        f.value("speed", speed).value("label", label).state("shared", shared);
        f.op("Twice", &Described::Twice);
    }
};

// Declares a field that lives in a separate allocation, so it differs per instance.
class OutOfLine : public Component {
public:
    LD_COMPONENT(OutOfLine)
    std::unique_ptr<int> held = std::make_unique<int>(0);
    void Describe(Fields& f) override { f.value("held", *held); }
};

class Twice : public Component {
public:
    LD_COMPONENT(Twice)
    int a = 0;
    void Bump() {}
    void Describe(Fields& f) override { f.value("a", a).op("a", &Twice::Bump); }
};

// Inherits its base's declaration without naming its own class.
class Unnamed : public Described {
    void Describe(Fields& f) override { Described::Describe(f); }
};

TEST(Declaration, IsReadOnceAndServesEveryInstanceAndLookup) {
    Registry registry;
    const int before = Described::describes;
    registry.Add<Described>();
    // One read and one check of a second prototype, both at registration.
    EXPECT_LE(Described::describes - before, 2);
    const int registered = Described::describes;

    Described a, b;
    a.speed = 5;
    b.speed = 9;
    Value v;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(GetField(a, "speed", v));
        ASSERT_TRUE(HasOperation(b, "Twice"));
    }
    EXPECT_EQ(Described::describes, registered) << "a lookup described the class again";
    EXPECT_EQ(FormatValue(v), "5");
    ASSERT_TRUE(GetField(b, "speed", v));
    EXPECT_EQ(FormatValue(v), "9");
    ASSERT_EQ(SetField(b, "label", Value(std::string("y"))), "");
    EXPECT_EQ(a.label, "x");
    EXPECT_EQ(b.label, "y");

    // A class-wide field is the one static for every instance.
    ASSERT_EQ(SetField(a, "shared", Value(4)), "");
    ASSERT_TRUE(GetField(b, "shared", v));
    EXPECT_EQ(FormatValue(v), "4");

    const Value arg(21);
    Value result;
    ASSERT_EQ(CallOperation(b, "Twice", {&arg, 1}, &result), "");
    EXPECT_EQ(FormatValue(result), "42");
    EXPECT_EQ(registry.Find("Described")->declaration, &a.Declared());
}

TEST(Declaration, ClassesThatCannotShareOneTableAreRefused) {
    struct Case {
        const char* what;
        void (*add)(Registry&);
        const char* message;
    };
    const Case cases[] = {
        {"a field outside the component", [](Registry& r) { r.Add<OutOfLine>(); },
         "OutOfLine field \"held\" is neither a member of the component nor class-wide"},
        {"one name twice", [](Registry& r) { r.Add<Twice>(); }, "Twice declares \"a\" twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Registry registry;
        try {
            c.add(registry);
            ADD_FAILURE() << "registered";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(Declaration, AClassWithoutItsOwnNameIsNotLookedUpThroughItsBase) {
    Unnamed u;
    Value v;
    EXPECT_THROW(GetField(u, "speed", v), std::logic_error);
}

}  // namespace
