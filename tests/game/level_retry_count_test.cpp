// A retry starts the recycler's count of passed rows again. Rows counted before the death do
// not count towards the fresh field: with them, the first rebuild would come early and take away
// rows still ahead of the character.
#include "LevelFixture.h"
#include "level/LevelGenerator.h"

namespace level_test {
namespace {

struct RetryCase {
    const char* scene;
    const char* tag;  // what the recycler counts in that level
};

class RetryCountTest : public LevelTest, public ::testing::WithParamInterface<RetryCase> {
protected:
    platform::Component& Generator() {
        platform::Component* gen = game::LevelGenerator(pj().MapScript, lvl().ActualLevel);
        if (!gen) throw std::runtime_error("no generator");
        return *gen;
    }
    std::vector<platform::Object*> Rows() {
        std::vector<platform::Object*> out;
        for (const platform::Value& v : Get<platform::ValueList>(Generator(), "ActualObstacle"))
            out.push_back(v.As<platform::ObjectHandle>()->get());
        return out;
    }
    void RowPasses() { destroyer().OnContactBegin(Probe(GetParam().tag)); }
    void Freeze() {
        Set(Generator(), "ActualSpeed", platform::Value(0.0f));
        lvl().Habilitado = false;
    }
};

TEST_P(RetryCountTest, ARetryStartsTheRowCountAgain) {
    if (std::string_view(GetParam().scene) == "Nivel 1")
        OpenLevel1();
    else
        OpenLevel(GetParam().scene);
    Untouchable();
    Freeze();
    RowPasses();
    RowPasses();
    ASSERT_EQ(destroyer().CantObst, 2);

    pj().Resetear();
    engine.Step(1);  // the old field goes
    Freeze();
    EXPECT_EQ(destroyer().CantObst, 0);
    const auto fresh = Rows();
    RowPasses();
    RowPasses();
    EXPECT_EQ(Rows(), fresh) << "two rows of the fresh field passed: nothing is rebuilt yet";
    RowPasses();
    const auto after = Rows();
    for (int i = 0; i < 3; ++i) EXPECT_NE(after[i], fresh[i]) << "row " << i << " rebuilt";
    for (int i = 3; i < 6; ++i) EXPECT_EQ(after[i], fresh[i]) << "row " << i << " kept";
}

INSTANTIATE_TEST_SUITE_P(Levels, RetryCountTest,
                         ::testing::Values(RetryCase{"Nivel 1", "Obstaculo"},
                                           RetryCase{"Nivel 2", "EndObstacle"},
                                           RetryCase{"Nivel 3", "EndObstacle"}),
                         [](const auto& info) {
                             std::string name = info.param.scene;
                             name.erase(name.find(' '), 1);
                             return name;
                         });

}  // namespace
}  // namespace level_test
