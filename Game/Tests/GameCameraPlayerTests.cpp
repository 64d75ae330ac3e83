// The game camera in the player: the fly path it makes from the goal and the start point, the intro
// and the build view, levels without a path, the level bounds, the overview pinches and their zoom,
// the camera sequence, and the follow view of a run (lead, auto zoom, free look and its return).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Game/Contraption/LevelActor.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Levels/StartPoint.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/Tests/DirectorTestSupport.h"
#include "Game/Utility/CameraFlyPath.h"
#include "Game/Contraption/SnapshotFlash.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/ItemGrid.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/UIKit/Device.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Screen.h"

using directortest::DirectorPlayerTest;
using Game::CameraMode;
using Game::GameCameraController;
using Game::GameState;
using managed::Ref;
using ZelvoEngine::Rect;
using ZelvoEngine::Vector3;
using GO = ZelvoEngine::GameObject;

namespace gamecameratests
{
class GameCameraTest : public DirectorPlayerTest
{
protected:
    ~GameCameraTest() override
    {
        Game::SceneRefs::cameraController = nullptr;
        Game::TypedEventHub<Game::PartAlerted>::handlers = nullptr;
        Game::UiEventHub::inputListeners = nullptr;
        Game::UiEventHub::secondaryListeners = nullptr;
        Game::TimeScaleControl::SetPaused(false);
        Game::InputRouter::instance = nullptr;
    }

    // A level 100 by 30 (x from -40 to 60, y from -15 to 15) with the start point at (-30, 0) and,
    // unless left out, the goal at (40, 0); the level is built and in its intro.
    void StartLevel(bool withGoal = true, bool withRouter = false)
    {
        if (withRouter)
            ASSERT_NO_FATAL_FAILURE(StartScene("", "," + gametest::ScriptObject("Router", "InputRouter") + "," + InterfaceCamera(),
                                               {"InputRouter"}));
        else
            ASSERT_NO_FATAL_FAILURE(StartScene());
        ASSERT_NO_FATAL_FAILURE(PrepareLevel({{5, 3}}));
        director->levelBounds = Rect(-40, 15, 100, 30);
        director->introPanDuration = 0.5f;
        director->introHoldDuration = 0.05f;
        GO::Create(S("Start"))->AddComponent<Game::StartPoint>()->get_transform()->set_position(Vector3(-30, 0, 0));
        if (withGoal)
        {
            Ref<GO> goal = GO::Create(S("Goal"));
            goal->set_tag(S(Game::kGoalTag));
            goal->get_transform()->set_position(Vector3(40, 0, 0));
        }
        director->BuildSceneObjects();
        ASSERT_EQ(director->get_GameState(), GameState::IntroHold);
    }

    // The camera object, named as the director looks it up, with a placed path when given.
    void AddCamera(const std::vector<Vector3>& placedPath = {}, bool sequenceEffect = false)
    {
        Ref<GO> object = GO::Create(S(Game::GameplayDirector::kCameraSequenceObjectName));
        object->set_tag(S(Game::kWorldCameraTag));
        object->get_transform()->set_position(Vector3(3, 4, -15));
        Ref<ZelvoEngine::Camera> lens = object->AddComponent<ZelvoEngine::Camera>();
        lens->set_orthographicSize(6);
        if (!placedPath.empty())
        {
            Ref<Game::CameraFlyPath> path = object->AddComponent<Game::CameraFlyPath>();
            for (const Vector3& point : placedPath)
                path->points->Add(managed::New<Game::CameraPathPoint>(ZelvoEngine::Vector2(point.x, point.y), point.z));
            path->duration = 1;
        }
        if (sequenceEffect)
            object->AddComponent<Game::SnapshotFlash>();
        camera = object->AddComponent<GameCameraController>();
        RunFrames(1);
        lensOf = lens;
    }

    static std::string InterfaceCamera()
    {
        return R"({"name": "Interface Camera", "fields": {"m_Tag": )" +
               std::to_string(gametest::TagValue(Game::kInterfaceCameraTag)) +
               R"(}, "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 0, -10]}},
                  {"class": "Camera", "fields": {"orthographic": true, "orthographic size": 5,
                   "near clip plane": 0.3, "far clip plane": 1000}}]})";
    }

    Vector3 At() const { return camera->get_transform()->get_position(); }
    float Size() const { return lensOf->get_orthographicSize(); }
    int32_t State() const { return director->get_GameState(); }

    // Frames until the director reaches the state (at most `limit`); the frames run.
    int RunUntilState(int32_t state, int limit)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            RunFrames(1);
            if (State() == state)
                return frames;
        }
        return -1;
    }

    // Two fingers on a horizontal line through the screen's middle, `apart` pixels apart, moving
    // apart (or together) by `step` pixels a frame for `frames` frames, then lifted where they are.
    void Pinch(float apart, float step, int frames)
    {
        const double scale = 1.0 / uikit::GetDeviceProfile().scale;
        const double midX = ZelvoEngine::Screen::get_width() * 0.5 * scale;
        const double midY = ZelvoEngine::Screen::get_height() * 0.5 * scale;
        double half = 0;
        for (int i = 0; i <= frames; ++i)
        {
            half = (apart + step * static_cast<float>(i)) * 0.5 * scale;
            const int phase = i == 0 ? 0 : 1;
            Inject({gametest::Contact(1, phase, midX - half, midY), gametest::Contact(2, phase, midX + half, midY)});
            RunFrames(1);
        }
        Inject({gametest::Contact(1, 3, midX - half, midY), gametest::Contact(2, 3, midX + half, midY)});
        RunFrames(2);
    }

    Ref<GameCameraController> camera;
    Ref<ZelvoEngine::Camera> lensOf;
};
}  // namespace gamecameratests

using gamecameratests::GameCameraTest;

TEST_F(GameCameraTest, ALevelWithAGoalGetsAFivePointFlightThatEndsAtTheBuildView)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(AddCamera());
    ASSERT_TRUE(camera->flyPath);
    auto points = camera->flyPath->points;
    ASSERT_EQ(points->get_Count(), 5);
    const float expected[5][3] = {{40, 0, 5}, {40, 0, 5}, {10, 0, 15}, {-30, 0, 7}, {-30, 0, 7}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(points->get_Item(i)->position.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(points->get_Item(i)->position.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(points->get_Item(i)->size, expected[i][2]) << i;
    }
    EXPECT_FLOAT_EQ(camera->maxSize, 15) << "half the smaller side";
    EXPECT_FLOAT_EQ(camera->buildViewSize, 7);
    EXPECT_FLOAT_EQ(camera->flyPath->duration, 1) << "the director's 0.5 s raised to 1";
    EXPECT_FLOAT_EQ(director->introPanDuration, 1);

    EXPECT_EQ(State(), GameState::IntroHold);
    EXPECT_FLOAT_EQ(At().x, 40) << "held on the goal";
    EXPECT_FLOAT_EQ(Size(), 5);
    EXPECT_EQ(At().z, GameCameraController::kCameraZ);

    ASSERT_GT(RunUntilState(GameState::IntroPan, 30), 0);
    const int flight = RunUntilState(GameState::Building, 200);
    EXPECT_GT(flight, 30) << "two segments of half a second each, minus early arrival";
    EXPECT_LE(flight, 62);
    RunFrames(1);
    EXPECT_EQ(camera->get_Mode(), CameraMode::BuildView);
    EXPECT_FALSE(camera->IsAtBuildView(0.1f)) << "still gliding to the build point";
    RunFrames(180);
    EXPECT_TRUE(camera->IsAtBuildView(0.1f));
    EXPECT_NEAR(At().x, -30, 0.1f);
    EXPECT_NEAR(At().y, std::min(0.0f, 15 - Size()), 0.1f);
    EXPECT_NEAR(Size(), 7, 0.1f);
    EXPECT_EQ(At().z, GameCameraController::kCameraZ);
}

TEST_F(GameCameraTest, WithoutAnyPathTheIntroEndsAtOnceAndTheCameraStaysWhereItIs)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel(false));
    ASSERT_NO_FATAL_FAILURE(AddCamera());
    EXPECT_FALSE(camera->flyPath) << "no goal to make a path from";
    RunFrames(2);
    EXPECT_FLOAT_EQ(At().x, 3) << "the intro hold has no point to show";
    director->SetGameState(GameState::IntroPan);
    RunFrames(1);
    EXPECT_EQ(State(), GameState::Building) << "the intro is over on its first frame";
    RunFrames(30);
    EXPECT_TRUE(camera->IsAtBuildView(0.1f));
    EXPECT_FLOAT_EQ(At().x, 3);
    EXPECT_FLOAT_EQ(At().y, 4);
    EXPECT_FLOAT_EQ(Size(), 7) << "the default size set at start";
    EXPECT_EQ(At().z, GameCameraController::kCameraZ);
}

TEST_F(GameCameraTest, APlacedPathOfTwoPointsEndsTheIntroAtOnceAndItsLastPointIsTheBuildView)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(AddCamera({{20, 2, 9}, {-10, 1, 8}}));
    EXPECT_EQ(camera->flyPath->points->get_Count(), 2) << "a placed path is used, not made";
    EXPECT_FLOAT_EQ(director->introPanDuration, 1) << "the placed path's duration";
    RunFrames(1);
    EXPECT_NEAR(At().x, 20, 1e-4f) << "held on the first point";
    director->SetGameState(GameState::IntroPan);
    RunFrames(1);
    EXPECT_EQ(State(), GameState::Building);
    RunFrames(200);
    EXPECT_TRUE(camera->IsAtBuildView(0.1f));
    EXPECT_NEAR(At().x, -10, 0.1f);
    EXPECT_NEAR(Size(), 8, 0.1f);
}

TEST_F(GameCameraTest, TheLevelBoundsCutTheViewSoItsRangeNeverInverts)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(AddCamera());
    const float aspect = GameCameraController::Aspect();
    struct Case
    {
        Rect bounds;
        Vector3 at;
        float size;
        Vector3 expectedAt;
        float expectedSize;
    };
    lensOf->set_orthographicSize(2);
    const Case cases[] = {
        // Inside: only the depth changes.
        {Rect(-40, 15, 100, 30), Vector3(0, 0, 3), 5, Vector3(0, 0, -15), 5},
        // Past the left edge and the bottom.
        {Rect(-40, 15, 100, 30), Vector3(-50, -30, 0), 5, Vector3(-40 + aspect * 5, -10, -15), 5},
        // Past the top: the upper limit uses the camera's own size (2), not the view's.
        {Rect(-40, 15, 100, 30), Vector3(0, 30, 0), 5, Vector3(0, 13, -15), 5},
        // Wider than the level: the size is cut to half its scaled width, x to its middle.
        {Rect(0, 20, 6, 40), Vector3(9, 0, 0), 10, Vector3(3, 0, -15), 3 / aspect},
        // Taller than the level: cut to half its height.
        {Rect(-40, 4, 100, 8), Vector3(0, 0, 0), 10, Vector3(0, 0, -15), 4},
    };
    for (const Case& c : cases)
    {
        camera->levelBounds = c.bounds;
        Vector3 at = c.at;
        float size = c.size;
        camera->ClampToLevelBounds(at, size);
        EXPECT_NEAR(size, c.expectedSize, 1e-4f) << c.at.x;
        EXPECT_NEAR(at.x, c.expectedAt.x, 1e-4f) << c.at.x;
        EXPECT_NEAR(at.y, c.expectedAt.y, 1e-4f) << c.at.x;
        EXPECT_EQ(at.z, -15) << c.at.x;
    }
}

TEST_F(GameCameraTest, APinchOpensTheOverviewOnlyWithNoPartSelectedAndASpreadClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(AddCamera());
    director->LeaveIntro();
    RunFrames(120);
    ASSERT_EQ(State(), GameState::Building);
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());

    // A part in the hand, held still: the building screen (which a second finger would make drop
    // it) is switched off meanwhile.
    director->get_ConstructionUi()->set_enabled(false);
    director->get_ConstructionUi()->draggedEntryIndex = 0;
    Pinch(0.5f * height, -0.03f * height, 10);
    EXPECT_EQ(State(), GameState::Building) << "a part is selected";
    director->get_ConstructionUi()->draggedEntryIndex = -1;
    director->get_ConstructionUi()->set_enabled(true);
    Pinch(0.5f * height, -0.02f * height, 10);
    EXPECT_EQ(State(), GameState::Building) << "a fifth of the screen's height is not enough";
    // A quarter and a bit: the overview opens on the last frame of the pinch.
    Pinch(0.5f * height, -0.03f * height, 9);
    EXPECT_EQ(State(), GameState::OverviewFromBuilding);
    EXPECT_EQ(camera->get_Mode(), CameraMode::FreeLook);
    EXPECT_TRUE(camera->zoomOutRunning);

    // The routine grows the view to 9, and zooming in is held at 9 after it.
    RunFrames(120);
    EXPECT_FALSE(camera->zoomOutRunning);
    EXPECT_NEAR(Size(), 9, 1e-4f);
    Pinch(0.2f * height, 0.02f * height, 10);
    EXPECT_EQ(State(), GameState::OverviewFromBuilding) << "a fifth of the height does not close it";
    EXPECT_NEAR(Size(), 9, 1e-4f) << "zooming in stops at 9";
    // Spreading by a quarter closes the overview (the view is below 10).
    Pinch(0.2f * height, 0.03f * height, 10);
    EXPECT_EQ(State(), GameState::Building);
    EXPECT_EQ(camera->get_Mode(), CameraMode::BuildView);
}

TEST_F(GameCameraTest, ACameraSequencePlaysOnTheCameraAndResumesTheRun)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(AddCamera({}, true));
    ASSERT_TRUE(camera->sequenceEffect);
    EXPECT_FALSE(camera->sequenceEffect->get_enabled()) << "disabled until a sequence starts";
    director->LeaveIntro();
    director->SetGameState(GameState::CameraSequence);
    EXPECT_TRUE(camera->sequenceEffect->get_enabled());
    EXPECT_TRUE(Game::TimeScaleControl::IsPaused());
    // The null device runs no image effects: the camera's image step by hand. Without a flash
    // duration the flash ends after its plain frame.
    camera->sequenceEffect->OnRenderImage(nullptr, nullptr);
    RunFrames(1);
    EXPECT_EQ(State(), GameState::Running) << "the effect finished and called the director back";
    EXPECT_FALSE(camera->sequenceEffect->get_enabled());
    EXPECT_FALSE(Game::TimeScaleControl::IsPaused());
    director->SetGameState(GameState::Building);
    RunFrames(3);
    EXPECT_EQ(State(), GameState::Building) << "the callback was called once";
}

namespace gamecameratests
{
// A run of a one-part contraption in a level 300 by 120 (x from -100 to 200, y from -60 to 60): the
// part stands still (kinematic) at about the start point, and the camera follows it.
class FollowCameraTest : public GameCameraTest
{
protected:
    // With `actorKind` 0 or more a level actor of that kind stands 80 units right of the start point.
    void StartRun(int32_t actorKind = -1, bool withRouter = false)
    {
        ASSERT_NO_FATAL_FAILURE(StartLevel(true, withRouter));
        director->levelBounds = Rect(-100, 60, 300, 120);
        ASSERT_NO_FATAL_FAILURE(AddCamera());
        director->LeaveIntro();
        // The camera settles at the build view over the start point first.
        RunFrames(180);
        if (actorKind >= 0)
        {
            Ref<GO> object = GO::Create(S("Actor"));
            object->set_tag(S(Game::kLevelActorTag));
            object->get_transform()->set_position(Vector3(50, 0, 0));
            actor = object->AddComponent<Game::LevelActor>();
            actor->kind = actorKind;
        }
        ASSERT_TRUE(director->get_ConstructionUi()->PlacePart(m_Data->GetPartPrefab(5), 0, 0));
        Send(Game::UiEvent::Play);
        ASSERT_EQ(State(), GameState::Running);
        run = director->get_Contraption();
        ASSERT_TRUE(run);
        part = run->parts->get_Item(0);
        body = part->get_rigidbody();
        body->set_isKinematic(true);
        run->SetCameraTarget(part);
        RunFrames(1);
        ASSERT_EQ(camera->get_Mode(), CameraMode::Follow);
    }
    Vector3 PartAt() const { return part->get_transform()->get_position(); }

    Ref<Game::Contraption> run;
    Ref<Game::LevelActor> actor;
    Ref<Game::PartBase> part;
    Ref<ZelvoEngine::Rigidbody> body;
};
}  // namespace gamecameratests

using gamecameratests::FollowCameraTest;

TEST_F(FollowCameraTest, TheViewLeadsTheContraptionByOneAndAHalfTimesItsVelocityAtMostTwentyUnits)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    body->set_isKinematic(false);
    body->set_useGravity(false);
    camera->autoZoomEnabled = false;
    struct Case
    {
        Vector3 velocity;
        Vector3 lead;
    };
    const Case cases[] = {{Vector3(10, 0, 0), Vector3(15, 0, 0)},
                          {Vector3(0, -8, 0), Vector3(0, -12, 0)},
                          {Vector3(30, 0, 0), Vector3(20, 0, 0)},
                          {Vector3(-12, 16, 0), Vector3(-12, 16, 0)}};
    for (const Case& c : cases)
    {
        body->set_velocity(c.velocity);
        Vector3 at = At();
        float size = Size();
        const Vector3 start = at;
        const Vector3 offset = camera->panOffset;
        const float delta = ZelvoEngine::Time::get_deltaTime();
        ASSERT_GT(delta, 0);
        camera->FollowTarget(at, size);
        const Vector3 target = PartAt() + c.lead;
        EXPECT_NEAR(at.x, start.x + (target.x - (start.x - offset.x)) * delta, 1e-3f) << c.velocity.x;
        EXPECT_NEAR(at.y, start.y + (target.y - (start.y - offset.y)) * delta, 1e-3f) << c.velocity.y;
    }
}

TEST_F(FollowCameraTest, AutoZoomKeepsActorsOfInterestInViewWithinTheDefaultSizeAndTwenty)
{
    ASSERT_NO_FATAL_FAILURE(StartRun(1));
    EXPECT_NEAR(Size(), 7, 1e-3f);
    // Far off, beyond the reach of the view: it counts only for kinds 2 to 5.
    RunFrames(60);
    EXPECT_NEAR(Size(), 7, 1e-3f) << "kind 1 and far away";
    actor->kind = 3;
    RunFrames(300);
    EXPECT_FLOAT_EQ(Size(), 20) << "grown as far as it may";
    EXPECT_NEAR(camera->autoZoomAmount, 13, 1e-4f);
    actor->kind = 6;
    RunFrames(600);
    EXPECT_NEAR(Size(), 7, 0.01f) << "given back down to the default size, not below";
    EXPECT_GE(Size(), 7);
    EXPECT_EQ(At().z, -15);
}

TEST_F(FollowCameraTest, ADragThatLosesTheContraptionIsFreeLookUntilFourIdleSecondsBringTheViewBack)
{
    ASSERT_NO_FATAL_FAILURE(StartRun());
    RunFrames(120);
    const Vector3 followed = At();
    EXPECT_NEAR(followed.x, PartAt().x, 0.1f);
    const double scale = 1.0 / uikit::GetDeviceProfile().scale;
    const double x = ZelvoEngine::Screen::get_width() * 0.5 * scale;
    double y = 100 * scale;
    Inject({gametest::Contact(1, 0, x, y)});
    RunFrames(1);
    for (int i = 0; i < 20; ++i)
    {
        y += 40 * scale;
        Inject({gametest::Contact(1, 1, x, y)});
        RunFrames(1);
    }
    Inject({gametest::Contact(1, 3, x, y)});
    RunFrames(1);
    EXPECT_TRUE(camera->freeLook) << "dragged while the contraption was out of view";
    EXPECT_GT(std::fabs(At().y - PartAt().y), Size()) << "out of view";

    RunFrames(150);
    const Vector3 held = At();
    RunFrames(60);
    EXPECT_EQ(At(), held) << "free look: the view stays where the player left it";
    EXPECT_TRUE(camera->freeLook);
    RunFrames(60);
    EXPECT_FALSE(camera->freeLook) << "four seconds without input";
    RunFrames(240);
    EXPECT_NEAR(At().y, followed.y, 0.1f) << "back on the contraption";
    EXPECT_NEAR(camera->panOffset.get_magnitude(), 0, 0.1f);
}

TEST_F(GameCameraTest, TheFlagAndATallGridWithTheLargerPanelSettingChangeTheLastWayPointAtBothEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    Ref<Game::BuildScreenController> ui = director->get_ConstructionUi();
    ASSERT_TRUE(ui);
    // The panel setting is the part tray's row setting.
    Ref<GO> trayObject = GO::Create(S("PartTray"));
    Ref<GO> gridObject = GO::Create(S(Game::PartTray::kGridName));
    gridObject->get_transform()->SetParent(trayObject->get_transform(), false);
    gridObject->AddComponent<Game::ItemGrid>();
    ui->partTray = trayObject->AddComponent<Game::PartTray>();
    struct Case
    {
        bool flag;
        int32_t panel;
        int32_t rows;
        float y;
        float size;
    };
    const Case cases[] = {
        {false, 2, 7, 2.5f, 7.5f}, {false, 1, 7, 3, 7}, {false, 2, 6, 3, 7}, {true, 0, 2, 3, 7.35f}, {true, 3, 8, 2.5f, 7.85f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.panel) + " " + std::to_string(c.rows));
        Game::GameConfig::Current()->FlagB = c.flag;
        ui->SetTrayRowCount(c.panel);
        director->gridRowsDefault->Clear();
        for (int32_t row = 0; row < c.rows; ++row)
            director->gridRowsDefault->Add(0b11111);
        // Awake runs when the object becomes active, with the points already in place.
        Ref<GO> object = GO::Create(S("Path"));
        object->SetActive(false);
        Ref<Game::CameraFlyPath> path = object->AddComponent<Game::CameraFlyPath>();
        for (const Vector3& point : {Vector3(0, 0, 5), Vector3(10, 0, 9), Vector3(20, 3, 7)})
            path->points->Add(managed::New<Game::CameraPathPoint>(ZelvoEngine::Vector2(point.x, point.y), point.z));
        object->SetActive(true);
        EXPECT_EQ(path->points->get_Count(), 5);
        for (int32_t end = 3; end < std::min(5, path->points->get_Count()); ++end)
        {
            EXPECT_FLOAT_EQ(path->points->get_Item(end)->position.y, c.y) << end;
            EXPECT_FLOAT_EQ(path->points->get_Item(end)->size, c.size) << end;
        }
        EXPECT_EQ(ui->partTray->GetRowCount(), c.panel) << "the setting is handed back";
        GO::DestroyImmediate(object.Get());
    }
    Game::GameConfig::Current()->FlagB = false;
}

TEST_F(FollowCameraTest, ADoubleTapRecentresAtOnceAndRestoresTheDefaultSize)
{
    ASSERT_NO_FATAL_FAILURE(StartRun(-1, true));
    RunFrames(60);
    const Vector3 followed = At();
    // The player's view: pushed far off and zoomed out.
    camera->panOffset = Vector3(0, 25, 0);
    camera->get_transform()->set_position(followed + camera->panOffset);
    lensOf->set_orthographicSize(12);
    camera->freeLook = true;
    RunFrames(30);
    EXPECT_TRUE(camera->freeLook);
    EXPECT_NEAR(At().y, followed.y + 25, 0.01f) << "free look holds the view";

    const double scale = 1.0 / uikit::GetDeviceProfile().scale;
    for (int tap = 0; tap < 2; ++tap)
    {
        Inject({gametest::Contact(1, 0, 100 * scale, 100 * scale)});
        RunFrames(1);
        Inject({gametest::Contact(1, 3, 100 * scale, 100 * scale)});
        RunFrames(1);
    }
    RunFrames(1);
    EXPECT_FALSE(camera->freeLook);
    EXPECT_TRUE(camera->returning) << "the double tap, not the idle drift";
    EXPECT_LT(camera->idleTime, 4.0f);
    RunFrames(90);
    EXPECT_NEAR(At().y, followed.y, 0.05f) << "recentred within a second and a half";
    EXPECT_NEAR(Size(), 7, 0.05f) << "the default size is back";
    EXPECT_LE(camera->returnSpeed, 200.0f);
    RunFrames(60);
    EXPECT_FALSE(camera->returning) << "the return ends once the view is there";
}
