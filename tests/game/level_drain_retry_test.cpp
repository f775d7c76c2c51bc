// A death between the two regeneration requests of a drain: the retry starts a fresh count, so
// the new run's first drain again ignores its first request and changes stage at its second.
#include "FieldFixture.h"
#include "field/MapManager_2.h"
#include "field/MapManager_3.h"
#include "field/MapManager_4.h"

namespace level_test {
namespace {

template <class G>
struct LevelOf;
template <>
struct LevelOf<game::MapManager_2> {
    static constexpr const char* scene = "Nivel 2";
    static constexpr const char* unlock = "Lvl2Unlocked";
    static constexpr const char* record = "Lvl2SegRecord";
};
template <>
struct LevelOf<game::MapManager_3> {
    static constexpr const char* scene = "Nivel 3";
    static constexpr const char* unlock = "Lvl3Unlocked";
    static constexpr const char* record = "Lvl3SegRecord";
};
template <>
struct LevelOf<game::MapManager_4> {
    static constexpr const char* scene = "Nivel 4";
    static constexpr const char* unlock = "Lvl4Unlocked";
    static constexpr const char* record = "Lvl4SegRecord";
};

template <class G>
class DrainRetryTest : public FieldLevelTest<G> {
protected:
    void SetUp() override {
        this->SetPref(LevelOf<G>::unlock, 1);
        this->Open(LevelOf<G>::scene);
    }
    // Every level drains first at second 5.
    void StartDrain() {
        this->gen().ActualSpeed = 0;
        this->lvl().Habilitado = true;
        this->SetClock(5.0f);
        this->engine.Step(1);
        ASSERT_FALSE(this->gen().Habilitado) << "draining from second 5";
    }
};

using Generators = ::testing::Types<game::MapManager_2, game::MapManager_3, game::MapManager_4>;
TYPED_TEST_SUITE(DrainRetryTest, Generators);

TYPED_TEST(DrainRetryTest, ADeathBetweenTheTwoRequestsStartsTheNextDrainAfresh) {
    using G = TypeParam;
    this->StartDrain();
    this->gen().RegenerarObstaculos();  // the first request: ignored
    ASSERT_EQ(this->gen().Dificultad, 1);
    this->Freeze();
    this->SetPref(LevelOf<G>::record, 59);  // no new record: the death screen comes at once
    this->TouchCharacter();
    ASSERT_GE(this->StepUntil([&] { return this->Param("Canvas/DeathScreen", "Death"); }, 100), 0);
    this->pj().Resetear();
    this->engine.Step(1);

    this->StartDrain();
    this->gen().RegenerarObstaculos();
    EXPECT_EQ(this->gen().Dificultad, 1) << "the new drain's first request is ignored too";
    EXPECT_TRUE(this->gen().Transicion.IsNone());
    this->gen().RegenerarObstaculos();
    EXPECT_EQ(this->gen().Dificultad, 2) << "its second changes stage";
    EXPECT_FALSE(this->gen().Transicion.IsNone());
}

}  // namespace
}  // namespace level_test
