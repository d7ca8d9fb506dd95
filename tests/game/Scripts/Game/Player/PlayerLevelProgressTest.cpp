#include "game/Scripts/Game/Player/PlayerLevelProgress.h"
#include "support/EngineFixture.h"

#include <vector>

namespace {

using Scripts::Game::Player::PlayerLevelProgress;

class PlayerLevelProgressTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        figure = World().CreateObject("Figure");
        progress = figure->AddComponent<PlayerLevelProgress>();
        progress->ProgressChanged.Add([this](float p) { reports.push_back(p); });
        progress->Finished.Add([this] {
            ++finishes;
            reportsAtFinish = reports.size();
        });
    }
    void MoveTo(float z) { figure->GetTransform().SetPosition({0, 0, z}); }

    Engine::SceneObject* figure = nullptr;
    PlayerLevelProgress* progress = nullptr;
    std::vector<float> reports;
    int finishes = 0;
    size_t reportsAtFinish = 0;
};

TEST_F(PlayerLevelProgressTest, TheFirstCheckOneFrameAfterSetupReportsTheFractionOfTheWay) {
    progress->Setup(10);
    MoveTo(5);
    EXPECT_TRUE(reports.empty());  // the routine waits one frame first
    Step();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0], 0.5f);
    MoveTo(-2);  // behind the start: not clamped
    Advance(0.2);
    EXPECT_FLOAT_EQ(reports.back(), -0.2f);
}

TEST_F(PlayerLevelProgressTest, PassingTheTargetReportsTheDueRawValueThenOneAndFinishesOnce) {
    progress->Setup(10);
    Step();  // first report, 0; the next is due 0.1 s later
    MoveTo(10.5f);
    const size_t before = reports.size();
    Runtime().Loop().RunFrame(0.15f);  // one long frame: a report is due
    ASSERT_EQ(finishes, 1);
    ASSERT_EQ(reports.size(), before + 2);
    EXPECT_FLOAT_EQ(reports[before], 1.05f);  // due: more than 0.1 s since the last report
    EXPECT_FLOAT_EQ(reports[before + 1], 1.0f);
    EXPECT_EQ(reportsAtFinish, reports.size());  // Finished after the final report

    Advance(1);  // the routine has ended
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(reports.size(), before + 2);
}

TEST_F(PlayerLevelProgressTest, AFrameThatPassesTheTargetWithNoReportDueGivesOnlyTheFinalOne) {
    progress->Setup(10);
    Step();  // a report, and the next is due 0.1 s later
    MoveTo(11);
    Step();
    EXPECT_EQ(reports, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(finishes, 1);
}

TEST_F(PlayerLevelProgressTest, ReportsComeAtMostOncePerTenthOfASecondOfScaledTime) {
    progress->Setup(10);
    Advance(1.0);  // 60 frames of 1/60 s
    EXPECT_GE(reports.size(), 9u);
    EXPECT_LE(reports.size(), 10u);

    // Frozen time: however many frames pass, nothing is due.
    Runtime().GetClock().SetTimeScale(0);
    const size_t frozen = reports.size();
    Step(120);
    EXPECT_EQ(reports.size(), frozen);

    // Slowed time: a tenth of the reports per real second.
    Runtime().GetClock().SetTimeScale(0.1f);
    Advance(2.0);
    EXPECT_GE(reports.size() - frozen, 1u);
    EXPECT_LE(reports.size() - frozen, 2u);
}

TEST_F(PlayerLevelProgressTest, ExactlyAtTheTargetDoesNotFinishTheFirstFramePastItDoes) {
    progress->Setup(10);
    MoveTo(10);
    Advance(0.5);
    EXPECT_EQ(finishes, 0);
    EXPECT_FLOAT_EQ(reports.back(), 1.0f);
    MoveTo(10.001f);
    Step();
    EXPECT_EQ(finishes, 1);
}

TEST_F(PlayerLevelProgressTest, ASecondSetupRunsASecondCheckOnTheNewTargetBesideTheFirst) {
    progress->Setup(10);
    progress->Setup(20);  // both checks now measure against 20
    MoveTo(15);
    Step();
    EXPECT_EQ(finishes, 0);
    MoveTo(25);
    Step();
    EXPECT_EQ(finishes, 2);
}

TEST_F(PlayerLevelProgressTest, TheCheckEndsWithTheFigure) {
    progress->Setup(10);
    Step();
    figure->Destroy();
    progress = nullptr;
    Step();
    const size_t before = reports.size();
    Advance(0.5);
    EXPECT_EQ(reports.size(), before);
    EXPECT_EQ(finishes, 0);
}

}  // namespace
