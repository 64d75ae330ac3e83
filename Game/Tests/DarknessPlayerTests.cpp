// Dark levels in the player: the grid light over the build area, the lights attached as the run
// starts, the lights switch and the darkness mask rebuilt from the lit areas a frame later.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/DarknessController.h"
#include "Game/Contraption/DarknessMask.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Utility/ColliderSetup.h"
#include "Runtime/Assets/ResourceManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace darknesstests
{
using Game::DarknessController;
using Game::DarknessMask;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;
using StateHub = Game::TypedEventHub<Game::GameStateChange>;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

std::string Lowered(std::string text)
{
    // The cast to unsigned char comes before tolower because tolower is undefined for negative
    // values, which bytes above 127 have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each test gets its own running player holding a director already in state 1 and an empty
// machine. A test arranges the machine and the director first, then calls Controller(), then
// drives the controller with state changes sent through StateHub and frames run one at a time. The
// mask's own tests skip Controller() and add a DarknessMask directly.
class DarknessTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Five rows by four columns give the grid light the size of 3.5 that the first test
        // expects from the controller.
        const std::string level =
            gametest::ScriptObject("Director", "GameplayDirector",
                                   R"("gameState": 1, "gridMinX": 0, "gridMaxX": 9, "gridRowCount": 5, "gridColumnCount": 4)") +
            ", " + gametest::ScriptObject("Machine", "Contraption");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"GameplayDirector", "Contraption", "PartBase", "PlainPartA", "RocketPart", "ExplosiveCrate", "ColliderSetup",
             "DarknessMask", "DarknessController", "AchievementReporter"},
            level)));
        // A fatal assertion inside a helper only returns from that helper. The macro makes SetUp
        // stop here as well, so the lookups below don't run against a player that failed to start.
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        director = Find<Game::GameplayDirector>("Director");
        machine = Find<Game::Contraption>("Machine");
        ASSERT_TRUE(director && machine);
        // The director and reporter references are static and would outlive the test, so TearDown
        // sets both back to null.
        Game::SceneRefs::gameplayDirector = director;
        Game::AchievementReporter::instance = GameObject::Create(S("Reporter"))->AddComponent<Game::AchievementReporter>();
        // Kept as a member so that a test can count the achievement reports that reached it.
        platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetService(platform);
    }

    void TearDown() override
    {
        // The entries lead to instance ids of this test's own objects. Left behind, they would
        // offer the next test the prefabs of a finished one.
        for (const std::string& path : registered)
            GetResourceManager()->GetContainer().erase(path);
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::AchievementReporter::instance = nullptr;
        // Dropping the handler list ends the subscriptions made during the test, so a state change
        // sent by the next test can't reach this test's controller.
        StateHub::handlers = nullptr;
    }

    // A prefab object reachable by Resources.Load under that name.
    Ref<GameObject> Resource(const char* path)
    {
        Ref<GameObject> object = GameObject::Create(S(std::string("Prefab ") + path));
        // The prefab is an ordinary object in the running scene, so it is parked 500 units down,
        // far from the positions the tests probe.
        object->get_transform()->set_position(Vector3(0, -500, 0));
        registered.push_back(Lowered(path));
        // The container is keyed by the lower-cased path and holds only an instance id, not the
        // object. The stored spelling is reused as the key so that TearDown erases exactly what
        // was added here.
        GetResourceManager()->GetContainer().emplace(registered.back(), object->GetInstanceID());
        return object;
    }

    // The overlay, light (a switched-off ColliderSetup) and mask prefabs, and a controller set up.
    Ref<DarknessController> Controller(bool withMask = true)
    {
        Resource(DarknessController::kLitOverlayPrefab);
        Resource(DarknessController::kOverlayPrefab);
        Resource(DarknessController::kLightPrefab)->AddComponent<Game::ColliderSetup>();
        if (withMask)
        {
            Ref<DarknessMask> prefabMask = Resource(DarknessController::kMaskPrefab)->AddComponent<DarknessMask>();
            // The overlay has to be this wide because IsDark answers false outside it: the run
            // test expects darkness at (15, -15) and next to the crate near (-8, 5).
            prefabMask->halfWidth = 40;
            prefabMask->halfHeight = 40;
        }
        Ref<DarknessController> controller = GameObject::Create(S("Darkness"))->AddComponent<DarknessController>();
        // The new component gets one frame to itself before Setup. Tests assign designContraption
        // or runContraption on the director before calling this method, so both are in place when
        // Setup receives it.
        RunFrames(1);
        controller->Setup(director);
        return controller;
    }

    Ref<Game::PartBase> Place(int32_t kind, int32_t x, int32_t y, bool rocket = false)
    {
        Ref<GameObject> object = GameObject::Create(S("Part" + std::to_string(++made)));
        object->AddComponent<ZelvoEngine::BoxCollider>();
        // The two branches create different part types, so each is converted to the base reference
        // to give the conditional a single type.
        Ref<Game::PartBase> part = rocket ? Ref<Game::PartBase>(object->AddComponent<Game::RocketPart>())
                                          : Ref<Game::PartBase>(object->AddComponent<Game::PlainPartA>());
        // Kind and connection type are filled in before PlacePart, so the machine never receives a
        // part without them.
        part->kind = kind;
        part->connectionType = 1;
        machine->PlacePart(x, y, part);
        return part;
    }

    Ref<Game::GameplayDirector> director;
    Ref<Game::Contraption> machine;
    Ref<gametest::RecordingPlatform> platform;
    std::vector<std::string> registered;
    int made = 0;
};

// The two static formulas are checked on their own first, then the light that Setup really places,
// and last the hole it opens in the mask.
TEST_F(DarknessTest, TheGridLightCoversTheBuildAreaAndIsLitWhileBuilding)
{
    struct Case
    {
        int32_t rows, columns;
        float size;
        // Offsets run from the machine's position to the middle of the grid. Upwards that is (rows
        // - 1) / 2, so 2 for five rows and 1 for three. Four columns have their middle half a unit
        // to the right, three have it at 0.
        Vector3 offset;
    } cases[] = {{5, 4, 3.5f, Vector3(0.5f, 2.0f, 0)}, {3, 3, 2.5f, Vector3(0, 1.0f, 0)}};
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(DarknessController::GridLightSize(c.rows, c.columns), c.size);
        const Vector3 at = DarknessController::GridLightPosition(Vector3(10, 20, 0), c.rows, c.columns);
        EXPECT_NEAR(at.x, 10 + c.offset.x, 1e-5f);
        EXPECT_NEAR(at.y, 20 + c.offset.y, 1e-5f);
    }
    // With the 5 by 4 offset of (0.5, 2) a machine at (3, 1) puts the light at (3.5, 3), the
    // position expected below.
    machine->get_transform()->set_position(Vector3(3, 1, 0));
    director->designContraption = machine;
    Ref<DarknessController> controller = Controller();
    ASSERT_TRUE(controller->ready);
    ASSERT_TRUE(controller->gridLight && controller->mask);
    EXPECT_EQ(controller->gridLight->get_gameObject()->get_name()->ToUtf8(), DarknessController::kGridLightName);
    EXPECT_FLOAT_EQ(controller->gridLight->size, 3.5f);
    const Vector3 grid = controller->gridLight->get_transform()->get_position();
    EXPECT_NEAR(grid.x, 3.5f, 1e-5f);
    EXPECT_NEAR(grid.y, 3.0f, 1e-5f);
    EXPECT_FALSE(controller->litOverlay->get_activeSelf());

    // Setup alone must not build the mask; the count starts to move only once a frame has run.
    EXPECT_EQ(controller->mask->rebuildCount, 0);
    // The first number is the state entered and the second the state left: a run starts with (6,
    // 1) and returns with (1, 6).
    StateHub::Send(Game::GameStateChange(1, 0));
    RunFrames(1);
    EXPECT_GT(controller->mask->rebuildCount, 0) << "the mask is built a frame after the set-up";
    EXPECT_EQ(controller->mask->get_LitAreaCount(), 1);
    // A light's radius is half its size, 3.5 / 2 = 1.75, and the two probes lie a quarter unit
    // inside and outside it.
    EXPECT_FALSE(controller->mask->IsDark(grid.x + 1.5f, grid.y)) << "within the light's radius of 1.75";
    EXPECT_TRUE(controller->mask->IsDark(grid.x + 2.0f, grid.y));
}

TEST_F(DarknessTest, ARunLightsTheCoreRocketsAndExplosivesAndTheMaskFollowsAFrameLater)
{
    Ref<Game::PartBase> core = Place(10, 0, 0);
    Ref<Game::PartBase> rocket = Place(40, 1, 0, true);
    machine->PrepareForRun();
    // Kinematic bodies aren't moved by gravity or contacts, so the part positions read after the
    // frame are still those the mask was built from.
    for (Ref<Game::PartBase> part : {core, rocket})
        part->get_rigidbody()->set_isKinematic(true);
    director->runContraption = machine;
    Ref<GameObject> crate = GameObject::Create(S("Crate"));
    crate->get_transform()->set_position(Vector3(-10, 5, 0));
    crate->AddComponent<Game::ExplosiveCrate>();
    Ref<DarknessController> controller = Controller();
    StateHub::Send(Game::GameStateChange(1, 0));
    RunFrames(1);

    // The director switches the lights on as the run starts, before the state change.
    controller->ToggleLights();
    EXPECT_TRUE(controller->litOverlay->get_activeSelf());
    StateHub::Send(Game::GameStateChange(6, 1));
    // The lights were already on when the run began, and this flag remembers that they have to go
    // off again on the return to state 1.
    EXPECT_TRUE(controller->restoreAfterRun);
    // The count is taken after the state change and before the frame, so the growth checked below
    // belongs to the frame itself. Only growth is asserted, not an exact number of rebuilds.
    const int32_t before = controller->mask->rebuildCount;
    RunFrames(1);
    EXPECT_GT(controller->mask->rebuildCount, before) << "rebuilt at the end of the frame";
    EXPECT_EQ(controller->mask->get_LitAreaCount(), 3) << "core, rocket and crate; the grid light is off";
    const Vector3 coreAt = core->get_transform()->get_position();
    const Vector3 rocketAt = rocket->get_transform()->get_position();
    EXPECT_FALSE(controller->mask->IsDark(coreAt.x, coreAt.y));
    EXPECT_FALSE(controller->mask->IsDark(rocketAt.x, rocketAt.y));
    EXPECT_FALSE(controller->mask->IsDark(-10 + 1.9f, 5)) << "the crate's light of size 4";
    EXPECT_TRUE(controller->mask->IsDark(-10 + 2.1f, 5));
    EXPECT_TRUE(controller->mask->IsDark(15, -15));

    StateHub::Send(Game::GameStateChange(1, 6));
    // The switch and the overlay follow the state change at once, with no frame in between; the
    // mask catches up in the frame run below.
    EXPECT_FALSE(controller->IsLightsOn()) << "a run started lit goes dark again on the return";
    EXPECT_FALSE(controller->litOverlay->get_activeSelf());
    const int32_t afterRun = controller->mask->rebuildCount;
    RunFrames(1);
    EXPECT_GT(controller->mask->rebuildCount, afterRun);
    // The two reports are the explicit toggle before the run and the switch back on the return, so
    // the automatic switch counts too.
    EXPECT_EQ(platform->reports.size(), 2u) << "every switch reports the achievement";
}

// The missing prefab leaves both the mask and the grid light null, yet the controller is ready.
// Toggling, the state change and the following frames must all cope with those nulls.
TEST_F(DarknessTest, WithoutAMaskPrefabTheSetupEndsEarlyAndSwitchingStillWorks)
{
    Ref<DarknessController> controller = Controller(false);
    EXPECT_TRUE(controller->ready);
    EXPECT_FALSE(controller->mask);
    EXPECT_FALSE(controller->gridLight);
    controller->ToggleLights();
    StateHub::Send(Game::GameStateChange(6, 1));
    RunFrames(2);
    EXPECT_TRUE(controller->IsLightsOn());

    Ref<DarknessMask> mask = GameObject::Create(S("Mask"))->AddComponent<DarknessMask>();
    // NaN compares false with everything, so a plain test for a size of zero or less would let it
    // through. Rebuild has to notice it, log once and put the default back in the field.
    mask->cellSize = std::numeric_limits<float>::quiet_NaN();
    mask->Rebuild();
    EXPECT_EQ(m_Log.CountContaining("darkness mask has no usable size"), 1u);
    EXPECT_FLOAT_EQ(mask->cellSize, DarknessMask::kDefaultCellSize);
}

TEST_F(DarknessTest, TheHolesFollowMovingLightsAtTheFramesEndAndLightsOutsideTheOverlayLightNothing)
{
    Ref<DarknessMask> mask = GameObject::Create(S("Mask"))->AddComponent<DarknessMask>();
    Ref<GameObject> light = GameObject::Create(S("Light"));
    Ref<Game::ColliderSetup> setup = light->AddComponent<Game::ColliderSetup>();
    setup->size = 2;
    setup->active = true;
    RunFrames(1);
    // An active light isn't enough to start the mask: the first build needs an explicit Rebuild,
    // and after that movement alone triggers the next one.
    EXPECT_EQ(mask->rebuildCount, 0) << "nothing before the first request";
    mask->Rebuild();
    RunFrames(2);
    EXPECT_EQ(mask->rebuildCount, 1) << "lights that stay put ask for nothing";
    EXPECT_FALSE(mask->IsDark(0.1f, 0.1f));
    light->get_transform()->set_position(Vector3(5, 3, 0));
    RunFrames(1);
    EXPECT_EQ(mask->rebuildCount, 2);
    // The old place is dark again, so a rebuild starts afresh and doesn't add the new hole to the
    // earlier ones.
    EXPECT_TRUE(mask->IsDark(0.1f, 0.1f));
    EXPECT_FALSE(mask->IsDark(5.1f, 3.1f));

    // 1e30 is finite but far beyond the range of a 32-bit cell index, so positions must be limited
    // before any conversion to integers. Such a light is still counted although it opens no hole,
    // while one at NaN isn't counted. The test far == far is false for NaN alone.
    for (const float far : {1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN()})
    {
        light->get_transform()->set_position(Vector3(far, far, 0));
        mask->Rebuild();
        EXPECT_EQ(mask->get_LitAreaCount(), far == far ? 1 : 0) << far;
        EXPECT_TRUE(mask->IsDark(5.1f, 3.1f)) << far;
    }
    ZelvoEngine::Object::DestroyImmediate(light.Get());
    RunFrames(1);
    EXPECT_EQ(mask->get_LitAreaCount(), 0) << "a destroyed light's hole closes";
}

// The mask stands at (10, 10), not at the origin, so the probes also check that IsDark takes world
// positions.
TEST_F(DarknessTest, TheMaskMeshIsTheDarkCellsInRowRunsWithAHoleForEachLitArea)
{
    Ref<GameObject> object = GameObject::Create(S("Mask"));
    object->get_transform()->set_position(Vector3(10, 10, 0));
    Ref<DarknessMask> mask = object->AddComponent<DarknessMask>();
    mask->halfWidth = 1;
    mask->halfHeight = 1;
    // The overlay is 2 by 2 units, which at 0.5 a cell makes four rows of four cells.
    mask->cellSize = 0.5f;
    Ref<GameObject> light = GameObject::Create(S("Light"));
    light->get_transform()->set_position(Vector3(10, 10, 0));
    Ref<Game::ColliderSetup> setup = light->AddComponent<Game::ColliderSetup>();
    setup->size = 1;
    mask->Rebuild();
    EXPECT_EQ(mask->get_LitAreaCount(), 0) << "a switched-off set-up lights nothing";
    // A run of neighbouring dark cells in a row is drawn as one quad of 4 vertices, so four
    // unbroken rows need 16.
    EXPECT_EQ(mask->mesh->get_vertexCount(), 16) << "4 rows of one run";
    setup->active = true;
    mask->Rebuild();
    // 4 x 4 cells; the middle four centres lie 0.35 from the light of radius 0.5: rows of 1, 2, 2, 1 runs.
    EXPECT_EQ(mask->mesh->get_vertexCount(), 24);
    // Each of the six runs is two triangles, hence 6 indices: 6 x 6 = 36.
    EXPECT_EQ(mask->mesh->get_triangles()->GetLength(), 36);
    EXPECT_FALSE(mask->IsDark(10.1f, 9.9f));
    EXPECT_TRUE(mask->IsDark(10.6f, 10.1f));
    // The right edge lies at 10 + 1 = 11. Beyond it false means only that no darkness is drawn
    // there, not that a light reaches the point.
    EXPECT_FALSE(mask->IsDark(11.5f, 10)) << "outside the overlay";
    mask->params = ZelvoEngine::Vector2(0.3f, 0);
    mask->Rebuild();
    // The point is about 0.61 from the light and was dark at radius 0.5, so the parameter has to
    // push the rim out by more than 0.1.
    EXPECT_FALSE(mask->IsDark(10.6f, 10.1f)) << "the first parameter widens every lit area";
}

// With a soft edge the darkness rises smoothly over the rim of each lit area, the nearer light
// deciding where two meet; the rim's cells are drawn one by one, none inside the fully lit middle.
TEST_F(DarknessTest, ASoftEdgeFadesTheDarknessInOverTheRimOfEachLitArea)
{
    Ref<GameObject> object = GameObject::Create(S("Mask"));
    Ref<DarknessMask> mask = object->AddComponent<DarknessMask>();
    mask->halfWidth = 6;
    mask->halfHeight = 4;
    mask->cellSize = 0.25f;
    mask->softEdge = 1;
    const auto light = [this](float x, float size) {
        Ref<GameObject> lit = GameObject::Create(S("Light"));
        lit->get_transform()->set_position(Vector3(x, 0, 0));
        Ref<Game::ColliderSetup> setup = lit->AddComponent<Game::ColliderSetup>();
        setup->size = size;
        setup->active = true;
    };
    light(-2, 4);  // radius 2, lit through to 1, dark from 2
    mask->Rebuild();
    const struct
    {
        // Distances from the light at -2 are 0, 0.9, 1, 1.5, 2, 3 and 1.5. The rim runs from 1 to
        // 2, so 1.5 lies halfway and gives 0.5 on either side of the light.
        float x, darkness;
    } along[] = {{-2, 0}, {-1.1f, 0}, {-1, 0}, {-0.5f, 0.5f}, {0, 1}, {1, 1}, {-3.5f, 0.5f}};
    for (const auto& point : along)
        EXPECT_NEAR(mask->DarknessAt(point.x, 0), point.darkness, 1e-5f) << "at " << point.x;
    EXPECT_GT(mask->DarknessAt(-0.25f, 0), mask->DarknessAt(-0.75f, 0)) << "darker further out";
    EXPECT_EQ(mask->DarknessAt(7, 0), 0) << "outside the overlay";
    const Ref<managed::Array<Vector3>> vertices = mask->mesh->get_vertices();
    int nearMiddle = 0;
    // Adding 2 measures from the light. A drawn cell that touches the rim may reach inwards by up
    // to its diagonal, 0.25 x 1.414 = 0.354, so only vertices nearer than 0.64 would prove a cell
    // in the lit middle.
    for (int32_t i = 0; i < vertices->GetLength(); ++i)
        nearMiddle += std::hypot((*vertices)[i].x + 2, (*vertices)[i].y) < 1 - 0.36f;
    EXPECT_EQ(nearMiddle, 0) << "no cell within the fully lit middle";
    const int32_t softVertices = mask->mesh->get_vertexCount();
    mask->softEdge = 0;
    mask->Rebuild();
    // The ring between radius 1 and 2 covers about 9.4 square units, some 150 cells of 0.0625
    // each. Drawn singly they cost far more than joined runs, and the margin asks for over 60
    // extra quads of 4 vertices.
    EXPECT_GT(softVertices, mask->mesh->get_vertexCount() + 4 * 60) << "the rim's cells one by one";

    light(0.5f, 2);  // radius 1, its rim from 0 to 1
    mask->softEdge = 1;
    mask->Rebuild();
    // The first light is 2.5 away and would leave this point fully dark, but the second light's
    // centre is here and wins.
    EXPECT_EQ(mask->DarknessAt(0.5f, 0), 0) << "the second light's middle";
    // The first light, 2 away, gives 1 here and the second, 0.5 away, gives 0.5. The result is the
    // lower value, so overlapping rims never darken each other.
    EXPECT_NEAR(mask->DarknessAt(0, 0), 0.5f, 1e-5f) << "where both rims meet, the nearer light's";
}
}  // namespace darknesstests
