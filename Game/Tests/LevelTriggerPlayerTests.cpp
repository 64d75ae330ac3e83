// Level trigger and layout behaviours in the player: the part-group trigger, the achievement
// zone, the template layout, the prefab instancer and the mesh combiner.
#include <gtest/gtest.h>

#include <string>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/AchievementZone.h"
#include "Game/Utility/ChildTemplateLayout.h"
#include "Game/Utility/MeshCombiner.h"
#include "Game/Utility/PartGroupTrigger.h"
#include "Game/Utility/PrefabListInstancer.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace leveltriggerplayertests
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

// Fixture for the level helpers. Tests mostly drive a component by calling its hooks directly,
// such as OnTriggerEnter, and advance time only through RunFrames, so no physics overlap has to
// happen.
class LevelTriggerPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside Compile only returns from Compile. The wrapper makes SetUp
        // return too, so Start never runs on a failed build; the same holds for Start on the line
        // below.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"AchievementReporter", "PartGroupTrigger", "AchievementZone", "ChildTemplateLayout", "PrefabListInstancer",
             "PlainPartA", "Pilot", "Contraption", "GameplayDirector"},
            gametest::ScriptObject("Reporter", "AchievementReporter"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // A new recorder for each test, so reports starts empty and the tests can check exact
        // counts and index 0.
        platform = managed::New<gametest::RecordingPlatform>();
        Game::AchievementReporter::SetService(platform);
    }
    void TearDown() override
    {
        // These are statics that outlive a test. Left set, they would hand the next test this
        // one's recorder, store, director and event handlers. GoogleTest runs TearDown even after
        // a fatal failure in SetUp, so the reset does not depend on the test passing.
        Game::AchievementReporter::SetService(nullptr);
        Game::SecondaryXmlStore::instance = nullptr;
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr;
    }

    // A director (not started) whose run contraption holds parts of the kinds given.
    Ref<Game::Contraption> RunContraption(const std::vector<int32_t>& kinds)
    {
        Ref<Game::GameplayDirector> director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        Game::SceneRefs::gameplayDirector = director;
        Ref<GameObject> machine = GameObject::Create(Text("Run"));
        // Deactivated before the component is added, so the contraption is plain data here: the
        // tests fill its part list by hand.
        machine->SetActive(false);
        director->runContraption = machine->AddComponent<Game::Contraption>();
        // Parts are added in the order of kinds, so tests can address them by index: {16, 5, 16}
        // puts the kind 5 part at index 1.
        for (int32_t kind : kinds)
            director->runContraption->parts->Add(Part<Game::PlainPartA>(kind));
        return director->runContraption;
    }
    // Makes a lone inactive part with a collider for ColliderOf to find. It belongs to no
    // contraption until the caller adds it to a parts list. Names come from the kind alone, so two
    // parts of kind 16 are both called Part16.
    template <class T>
    Ref<T> Part(int32_t kind)
    {
        Ref<GameObject> object = GameObject::Create(Text("Part" + std::to_string(kind)));
        object->SetActive(false);
        object->AddComponent<ZelvoEngine::BoxCollider>();
        Ref<T> part = object->AddComponent<T>();
        part->kind = kind;
        return part;
    }
    // Goes through the event hub, so it reaches only components already listening. A trigger has
    // to be created before this call to take part in the run.
    static void StartRun() { Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(Game::GameState::Running, 1)); }
    // Asks for the Collider base type, which the BoxCollider added in Part satisfies.
    static Ref<ZelvoEngine::Collider> ColliderOf(const Ref<Game::PartBase>& part) { return part->GetComponent<ZelvoEngine::Collider>(); }

    // Shared with the reporter service, so whatever is reported during a test can be read back
    // here.
    Ref<gametest::RecordingPlatform> platform;
};
}  // namespace leveltriggerplayertests

namespace leveltriggerplayertests
{

TEST_F(LevelTriggerPlayerTest, APartGroupTriggersOnceARunAndRecordsOnlyTheContraptionsPartsOfItsKind)
{
    // Indexes 0 and 2 share a kind and index 1 differs, so one entry shows both who is recorded
    // and who is left out.
    Ref<Game::Contraption> run = RunContraption({16, 5, 16});
    Ref<Game::PartGroupTrigger> trigger = ZelvoEngine::GameObject::Create(Text("Zone"))->AddComponent<Game::PartGroupTrigger>();
    Ref<Game::PartBase> entering = run->parts->get_Item(0);
    // Same kind as the entering part but never added to run->parts, so only membership tells it
    // apart.
    Ref<Game::PartBase> stray = Part<Game::PlainPartA>(16);

    trigger->OnTriggerEnter(ColliderOf(entering));
    EXPECT_FALSE(trigger->triggeredParts) << "an entry before the first run is ignored";

    StartRun();
    // The list itself is null until a run starts, not just empty, and the lines below dereference
    // it, hence the assert.
    ASSERT_TRUE(trigger->triggeredParts);
    trigger->OnTriggerEnter(ColliderOf(entering));
    ASSERT_EQ(trigger->triggeredParts->get_Count(), 3) << "both parts of kind 16, then the entering one again";
    EXPECT_TRUE(trigger->triggeredParts->Contains(run->parts->get_Item(2)));
    EXPECT_FALSE(trigger->triggeredParts->Contains(stray)) << "a part outside the contraption's list is not recorded";
    EXPECT_FALSE(trigger->triggeredParts->Contains(run->parts->get_Item(1)));

    // Neither the same part again nor the other part of the group adds anything: the count stays
    // 3.
    trigger->OnTriggerEnter(ColliderOf(entering));
    trigger->OnTriggerEnter(ColliderOf(run->parts->get_Item(2)));
    EXPECT_EQ(trigger->triggeredParts->get_Count(), 3) << "the group triggers once in a run";

    // Leaving the run keeps the record; the next start is what clears it.
    Game::TypedEventHub<Game::GameStateChange>::Send(Game::GameStateChange(Game::GameState::Building, 6));
    EXPECT_EQ(trigger->triggeredParts->get_Count(), 3);
    StartRun();
    EXPECT_EQ(trigger->triggeredParts->get_Count(), 0) << "each run starts afresh";
    // Reaching 3 again shows that the start reset the once-a-run latch as well as the list.
    trigger->OnTriggerEnter(ColliderOf(entering));
    EXPECT_EQ(trigger->triggeredParts->get_Count(), 3);
    EXPECT_TRUE(platform->reports.empty()) << "without an effect the zone only records";

    // Disabled, it no longer hears the runs start.
    trigger->set_enabled(false);
    // Had the trigger still been listening, this start would have emptied the list to 0. The 3
    // entries are left from the previous run.
    StartRun();
    EXPECT_EQ(trigger->triggeredParts->get_Count(), 3);
}

TEST_F(LevelTriggerPlayerTest, WithAnEffectThePilotMayLeaveTheLevelForFiveSeconds)
{
    Ref<Game::Contraption> run = RunContraption({5});
    Ref<Game::Pilot> pilot = Part<Game::Pilot>(10);
    // The pilot sits in the contraption but is not the part that enters, so the trigger has to
    // find it through the parts list.
    run->parts->Add(pilot);
    Ref<Game::PartGroupTrigger> trigger = ZelvoEngine::GameObject::Create(Text("Zone"))->AddComponent<Game::PartGroupTrigger>();
    trigger->effectPrefab = ZelvoEngine::GameObject::Create(Text("Sparks"));
    StartRun();
    trigger->OnTriggerEnter(ColliderOf(run->parts->get_Item(0)));
    EXPECT_EQ(trigger->goalPart, pilot) << "the contraption's goal part is found while recording";
    EXPECT_FALSE(pilot->IsBoundsCheckEnabled());
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, Game::PartGroupTrigger::kAchievement);
    EXPECT_EQ(platform->reports[0].second, 100.0);
    // The checks fall at 60, 295 and 305 frames after the entry. Five seconds is 300 frames at the
    // 60 per second these counts imply, so the last two bracket the moment the check returns.
    RunFrames(60);
    EXPECT_FALSE(pilot->IsBoundsCheckEnabled());
    RunFrames(235);
    EXPECT_FALSE(pilot->IsBoundsCheckEnabled());
    RunFrames(10);
    EXPECT_TRUE(pilot->IsBoundsCheckEnabled()) << "back on after the five seconds";

    // Without an effect the check stays off for the run.
    Ref<Game::PartGroupTrigger> plain = ZelvoEngine::GameObject::Create(Text("Plain"))->AddComponent<Game::PartGroupTrigger>();
    StartRun();
    // The bounds check was on again just before, so finding it off now is the work of this entry.
    // The 360 frames that follow run well past the 300 that ended the first case.
    plain->OnTriggerEnter(ColliderOf(pilot));
    EXPECT_FALSE(pilot->IsBoundsCheckEnabled());
    RunFrames(360);
    EXPECT_FALSE(pilot->IsBoundsCheckEnabled());
}

TEST_F(LevelTriggerPlayerTest, AnAchievementZoneReportsThePilotAndLeavesOnceItsAchievementIsDone)
{
    Game::SecondaryXmlStore::instance = nullptr;
    Ref<ZelvoEngine::GameObject> orphan = ZelvoEngine::GameObject::Create(Text("NoStore"));
    orphan->AddComponent<Game::AchievementZone>()->achievementId = Text("Far");
    RunFrames(2);
    // A reference to a destroyed object tests false, so this says the zone's object has removed
    // itself.
    EXPECT_FALSE(orphan) << "without the store there is nothing to check against";

    // The two zones below differ only in their achievement: Done is stored as completed, while no
    // entry is stored here for Far.
    gametest::StoreAchievement(Text("Done"), 100, true);
    Ref<ZelvoEngine::GameObject> done = ZelvoEngine::GameObject::Create(Text("Done"));
    done->AddComponent<Game::AchievementZone>()->achievementId = Text("Done");
    Ref<Game::AchievementZone> open = ZelvoEngine::GameObject::Create(Text("Open"))->AddComponent<Game::AchievementZone>();
    open->achievementId = Text("Far");
    RunFrames(2);
    EXPECT_FALSE(done);
    ASSERT_TRUE(open);

    // This plain part has the pilot's kind number, 10, so the kind alone is not enough to earn a
    // report.
    open->OnTriggerEnter(ColliderOf(Part<Game::PlainPartA>(10)));
    EXPECT_TRUE(platform->reports.empty()) << "only the pilot counts";
    open->OnTriggerEnter(ColliderOf(Part<Game::Pilot>(10)));
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, "Far");
}

TEST_F(LevelTriggerPlayerTest, RebuildingATemplateLayoutMakesOneSetOfCopiesAtTheCapturedPositions)
{
    Ref<ZelvoEngine::GameObject> source = ZelvoEngine::GameObject::Create(Text("Template"));
    for (int i = 0; i < 3; ++i)
    {
        Ref<ZelvoEngine::GameObject> child = ZelvoEngine::GameObject::Create(Text("Piece" + std::to_string(i)));
        child->get_transform()->set_parent(source->get_transform());
        // The height of 7 appears nowhere in the layout's own positions, so a copy's y tells which
        // source placed it.
        child->get_transform()->set_position(Vector3(float(i), 7, 0));
    }
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(Text("Layout"));
    // Away from the origin, so local and world placement give different numbers.
    host->get_transform()->set_position(Vector3(100, 0, 0));
    // Kept inactive until the template and positions are set, because the start hook builds from
    // them.
    host->SetActive(false);
    Ref<Game::ChildTemplateLayout> layout = host->AddComponent<Game::ChildTemplateLayout>();
    layout->templateObject = source;
    for (int i = 0; i < 3; ++i)
        layout->positions->Add(Vector3(0, float(i), 0));
    host->SetActive(true);
    RunFrames(1);
    Ref<ZelvoEngine::Transform> own = host->get_transform();
    ASSERT_EQ(own->get_childCount(), 3) << "the start hook rebuilds";
    // Position 2 in the list is (0, 2, 0), applied in the host's local space; the template child's
    // own height of 7 is not used.
    EXPECT_FLOAT_EQ(own->GetChild(2)->get_localPosition().y, 2);
    layout->Rebuild();
    EXPECT_EQ(own->get_childCount(), 3) << "as many children as the template: nothing to do";

    // Capturing replaces the list: appending would have left 6 entries.
    layout->CapturePositions();
    EXPECT_EQ(layout->positions->get_Count(), 3);
    // The children are gone at once, with no frame run in between.
    layout->Clear();
    EXPECT_EQ(own->get_childCount(), 0);
    layout->positions->Clear();
    // One unrelated child against three in the template: the counts differ, so Rebuild goes ahead
    // and 1 + 3 gives 4.
    Ref<ZelvoEngine::GameObject> other = ZelvoEngine::GameObject::Create(Text("Other"));
    other->get_transform()->set_parent(own);
    layout->Rebuild();
    EXPECT_EQ(own->get_childCount(), 4) << "other children stay; a set is added";
    // Child 3 is the copy of Piece2, at world x 2. Had its position been taken as local to the
    // host, it would read 102.
    EXPECT_FLOAT_EQ(own->GetChild(3)->get_position().x, 2) << "without positions the copies keep their world place";
    EXPECT_FLOAT_EQ(own->GetChild(3)->get_position().y, 7);
    layout->Rebuild();
    EXPECT_EQ(own->get_childCount(), 7) << "and another, the counts still differing";

    // A missing template is logged once and leaves the existing children alone.
    layout->templateObject = nullptr;
    layout->Rebuild();
    EXPECT_EQ(m_Log.CountContaining("Layout: the layout has no template"), 1u);
    EXPECT_EQ(own->get_childCount(), 7);
}

TEST_F(LevelTriggerPlayerTest, APrefabInstancerPlacesNamedCopiesBehindItselfAndAnEmptyOneMakesNothing)
{
    Ref<ZelvoEngine::GameObject> empty = ZelvoEngine::GameObject::Create(Text("Empty"));
    empty->AddComponent<Game::PrefabListInstancer>();
    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(Text("Host"));
    host->get_transform()->set_position(Vector3(3, 4, 5));
    host->SetActive(false);
    Ref<Game::PrefabListInstancer> instancer = host->AddComponent<Game::PrefabListInstancer>();
    Ref<ZelvoEngine::GameObject> rock = ZelvoEngine::GameObject::Create(Text("Rock"));
    instancer->prefabs->Add(rock);
    // A null entry is skipped without leaving a gap: three entries give two children, and Tree
    // comes second.
    instancer->prefabs->Add(nullptr);
    instancer->prefabs->Add(ZelvoEngine::GameObject::Create(Text("Tree")));
    host->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(empty->get_transform()->get_childCount(), 0);
    ASSERT_EQ(host->get_transform()->get_childCount(), 2);
    Ref<ZelvoEngine::Transform> copy = host->get_transform()->GetChild(0);
    EXPECT_EQ(copy->get_name()->ToUtf8(), "Rock") << "named exactly like the prefab";
    EXPECT_FLOAT_EQ(copy->get_position().x, 3);
    // The host's z of 5 less 100; x is taken over unchanged.
    EXPECT_FLOAT_EQ(copy->get_position().z, -95);
    EXPECT_EQ(host->get_transform()->GetChild(1)->get_name()->ToUtf8(), "Tree");
}

TEST_F(LevelTriggerPlayerTest, TheMeshCombinerMergesTheChildrenIntoTheRootsMesh)
{
    // Builds a new unit square on each call: four corners shared by two triangles, so every piece
    // adds 4 vertices and 6 indices.
    auto quad = [] {
        Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
        auto corners = managed::Array<Vector3>::New(4);
        corners->Data()[0] = Vector3(0, 0, 0);
        corners->Data()[1] = Vector3(0, 1, 0);
        corners->Data()[2] = Vector3(1, 1, 0);
        corners->Data()[3] = Vector3(1, 0, 0);
        auto indices = managed::Array<int32_t>::New(6);
        const int32_t order[6] = {0, 1, 2, 2, 3, 0};
        std::copy(order, order + 6, indices->Data());
        mesh->set_vertices(corners);
        mesh->set_triangles(indices);
        return mesh;
    };
    Ref<ZelvoEngine::GameObject> root = ZelvoEngine::GameObject::Create(Text("Rocks"));
    // The root's filter starts without a mesh, so whatever it holds afterwards came from
    // combining.
    Ref<ZelvoEngine::MeshFilter> target = root->AddComponent<ZelvoEngine::MeshFilter>();
    root->AddComponent<ZelvoEngine::MeshRenderer>();
    for (int i = 0; i < 2; ++i)
    {
        Ref<ZelvoEngine::GameObject> piece = ZelvoEngine::GameObject::Create(Text("Rock" + std::to_string(i)));
        piece->get_transform()->set_parent(root->get_transform());
        piece->get_transform()->set_position(Vector3(10.0f * i, 0, 0));
        piece->AddComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(quad());
    }
    Game::MeshCombiner::CombineChildren(root->get_transform());
    Ref<ZelvoEngine::Mesh> combined = target->get_sharedMesh();
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->get_name()->ToUtf8(), Game::MeshCombiner::kCombinedMeshName);
    EXPECT_EQ(combined->get_vertexCount(), 8);
    // Vertex 6 is corner 2 of the second piece, after the first piece's 4. That corner is (1, 1,
    // 0) and the piece stands at x 10, giving 11.
    EXPECT_FLOAT_EQ(combined->get_vertices()->Data()[6].x, 11) << "in world space";
    EXPECT_FALSE(root->get_renderer()->get_enabled());
    EXPECT_EQ(m_Log.CountContaining("is null"), 0u);

    // Without a mesh filter on the root there is nowhere to put the result, so the call logs one
    // message naming the object.
    Ref<ZelvoEngine::GameObject> bare = ZelvoEngine::GameObject::Create(Text("Bare"));
    Game::MeshCombiner::CombineChildren(bare->get_transform());
    EXPECT_EQ(m_Log.CountContaining("Bare: mesh combining needs a mesh filter"), 1u);
}
}  // namespace leveltriggerplayertests
