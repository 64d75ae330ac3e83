// The contraption showcase in the player: stored contraptions of the resources folder built just left
// of the view, the camera zooming in on each and following it, the causes that end the following
// (leaving the view, nearing the right edge of the view the camera returns to, 30 s, a finished
// contraption), the dismantling one part every 0.05 s, and the next contraption of a list that is
// shuffled again after its last entry. Gravity is off and the parts are held kinematic, so the tests
// move the followed part themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "Classes/ShellScreen.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Framework/ContraptionShowcase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/ShowcaseDisplay.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/StoredContraption.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Rendering/Screen.h"

namespace showcaseplayertests
{
using Game::ContraptionShowcase;
using Game::ShowcaseDisplay;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

using gametest::StoredContraptionJson;

class ShowcaseTest : public gametest::GamePlayerTest
{
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        // A: a core with a turned frame right of it, a flipped one left of it and a part of no kind.
        const std::string a = StoredContraptionJson({{{0, 0, 10, 0, 0}, {1, 0, 5, 1, 0}, {-1, 0, 5, 2, 1}, {2, 0, 99, 0, 0}}});
        const std::string b = StoredContraptionJson({{{0, 0, 5, 0, 0}, {0, 1, 10, 0, 0}}});
        const std::string c = StoredContraptionJson({{{0, 0, 10, 0, 0}}});
        std::string assets;
        for (const auto& [id, text] : {std::pair{"A", a}, {"B", b}, {"C", c}})
            assets += std::string(assets.empty() ? "" : ",") + R"({"class": "TextAsset", "id": ")" + id +
                      R"(", "fields": {"m_Name": ")" + id + R"(", "m_Script": )" + text + "}}";
        std::string description = gametest::GameDescription({"ContraptionShowcase", "ShowcaseDisplay", "Contraption", "PlainPartA"},
                                                            "", {}, assets, R"({"name": "NotText", "id": "notText"})");
        // The showcase's folder holds the three datasets and one entry that is no text; gravity is off.
        const std::string physics = R"({"class": "PhysicsManager"})";
        description.replace(description.find(physics), physics.size(),
                            R"({"class": "PhysicsManager", "fields": {"m_Gravity": [0, 0, 0]}},
            {"class": "ResourceManager", "fields": {"m_Container": [{"first": "showcase/a", "second": {"ref": "A"}},
            {"first": "showcase/b", "second": {"ref": "B"}}, {"first": "showcase/notext", "second": {"ref": "notText"}},
            {"first": "showcase/c", "second": {"ref": "C"}}]}})");
        ASSERT_NO_FATAL_FAILURE(Compile(description));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        aspect = static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height());

        Ref<GameObject> cameraObject = GameObject::Create(S("Camera"));
        cameraObject->set_tag(S(ContraptionShowcase::kCameraTag));
        cameraObject->get_transform()->set_position(Vector3(0, 0, -10));
        camera = cameraObject->AddComponent<ZelvoEngine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(15);

        data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->partPrefabs = managed::New<Game::GameDataRegistry::Prefabs>();
        data->contraptionPrefab = Inactive("ContraptionPrefab");
        data->contraptionPrefab->AddComponent<Game::Contraption>();
        for (int32_t kind : {10, 5})
        {
            Ref<GameObject> prefab = Inactive("Part" + std::to_string(kind));
            prefab->AddComponent<Game::PlainPartA>()->kind = kind;
            data->partPrefabs->Add(prefab);
        }
        Ref<GameObject> templateObject = Inactive("DisplayTemplate");
        templateObject->AddComponent<ShowcaseDisplay>()->gameData = data;

        ZelvoEngine::Random::set_seed(7);
        Ref<GameObject> host = Inactive("Showcase");
        host->get_transform()->set_position(Vector3(0, 2, 0));
        showcase = host->AddComponent<ContraptionShowcase>();
        showcase->displayTemplate = templateObject->GetComponent<ShowcaseDisplay>();
        host->SetActive(true);
        RunFrames(1);
        ASSERT_TRUE(showcase->display) << "the first contraption is built at start";
        HoldStill();
    }
    void TearDown() override
    {
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }

    static Ref<GameObject> Inactive(const std::string& name)
    {
        Ref<GameObject> object = GameObject::Create(S(name));
        object->SetActive(false);
        return object;
    }
    // The shown contraption's parts stay where the test puts them.
    void HoldStill()
    {
        Ref<Game::Contraption::PartList> parts = showcase->contraption->get_PartList();
        for (int32_t i = 0; i < parts->get_Count(); ++i)
            if (Ref<ZelvoEngine::Rigidbody> body = parts->get_Item(i)->GetComponent<ZelvoEngine::Rigidbody>())
                body->set_isKinematic(true);
    }
    void MoveTarget(float x, float y) { showcase->target->get_transform()->set_position(Vector3(x, y, 0)); }
    // Frames until the condition holds (at most `limit`); the count, or -1.
    int FramesUntil(const std::function<bool()>& condition, int limit)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            RunFrames(1);
            if (condition())
                return frame;
        }
        return -1;
    }
    // Into the follow mode with the target held at (x, y).
    void FollowAt(float x, float y)
    {
        HoldStill();
        MoveTarget(x, y);
        ASSERT_GT(FramesUntil([&] { return showcase->mode == 2; }, 300), 0);
    }
    // The camera's place while following a target at (x, y), the camera resting at (0, 0, -10). Its z
    // is two thirds of the camera's own, which the spherical zoom moves a little off -10.
    static Vector3 FollowPoint(float x, float y) { return Vector3(0.666f * x, 0.666f * y, -10); }
    static void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, 0.05f) << what;
    }
    std::string ShownName() const { return showcase->display->dataset->get_name()->ToUtf8(); }

    float aspect = 1;
    Ref<ZelvoEngine::Camera> camera;
    Ref<Game::GameDataRegistry> data;
    Ref<ContraptionShowcase> showcase;
};

TEST_F(ShowcaseTest, TheEaseIsQuadInOutAndGoesOnPastItsDuration)
{
    EXPECT_FLOAT_EQ(ContraptionShowcase::Ease(1, 4), 0.125f);
    EXPECT_FLOAT_EQ(ContraptionShowcase::Ease(2, 4), 0.5f);
    EXPECT_FLOAT_EQ(ContraptionShowcase::Ease(3, 4), 0.875f);
    EXPECT_FLOAT_EQ(ContraptionShowcase::Ease(4, 4), 1.0f);
    EXPECT_FLOAT_EQ(ContraptionShowcase::Ease(5, 4), 0.875f) << "not clamped: it falls again";
}

TEST_F(ShowcaseTest, AStoredContraptionIsBuiltJustLeftOfTheViewWithItsUnitsTurnedOrFlipped)
{
    // Build the first dataset on a display of our own, the stored dataset A.
    Ref<GameObject> holder = GameObject::Create(S("Display"));
    holder->get_transform()->set_position(Vector3(3, 2, 5));
    Ref<ShowcaseDisplay> display = holder->AddComponent<ShowcaseDisplay>();
    display->gameData = data;
    Ref<ZelvoEngine::TextAsset> a;
    for (int32_t i = 0; i < showcase->datasets->get_Count(); ++i)
        if (Ref<ZelvoEngine::TextAsset> entry = showcase->datasets->get_Item(i); entry && entry->get_name()->ToUtf8() == "A")
            a = entry;
    ASSERT_TRUE(a);
    Ref<Game::Contraption> built = display->Build(a);
    ASSERT_TRUE(built);

    const float left = -15 * aspect - 5;
    ExpectNear(holder->get_transform()->get_position(), Vector3(left, 2, 0), "the display keeps its height, z 0");
    EXPECT_TRUE(built->get_transform()->get_parent() == holder->get_transform());
    ExpectNear(built->get_transform()->get_position(), Vector3(left, 2, 0), "the contraption at the display");
    Ref<Game::Contraption::PartList> parts = built->get_PartList();
    ASSERT_EQ(parts->get_Count(), 3) << "the unit of no known kind is left out";
    const int32_t kinds[] = {10, 5, 5};
    const float cellX[] = {0, 1, -1};
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(parts->get_Item(i)->kind, kinds[i]) << "in the dataset's order";
        const Vector3 at = parts->get_Item(i)->get_transform()->get_position();
        EXPECT_NEAR(at.x, left + cellX[i], 1e-3f) << "on its cell";
        EXPECT_NEAR(at.y, 2, 1e-3f);
    }
    EXPECT_EQ(parts->get_Item(1)->get_rotation(), 1);
    EXPECT_FALSE(parts->get_Item(1)->get_flipped());
    EXPECT_TRUE(parts->get_Item(2)->get_flipped());
    EXPECT_EQ(parts->get_Item(2)->get_rotation(), 0) << "a flipped unit takes no rotation";
    EXPECT_TRUE(built->IsRunning()) << "prepared for play";
    EXPECT_FALSE(built->IsDone());
}

TEST_F(ShowcaseTest, TheCameraZoomsInFollowsAndADriveOffToTheRightIsDismantledFourSecondsLater)
{
    EXPECT_EQ(showcase->mode, 1) << "a target exists from the first frame";
    const std::string first = ShownName();
    Ref<ShowcaseDisplay> display = showcase->display;
    MoveTarget(0, 1.5f);
    // Halfway through the zoom: e(2, 4) = 0.5.
    ASSERT_GT(FramesUntil([&] { return showcase->modeTime >= 2.0f - kFrame / 2; }, 200), 0);
    const float half = ContraptionShowcase::Ease(showcase->modeTime, 4);
    EXPECT_NEAR(half, 0.5f, 0.01f);
    EXPECT_NEAR(camera->get_orthographicSize(), 15 - 7 * half, 1e-4f);
    ExpectNear(camera->get_transform()->get_position(), Vector3::Slerp(Vector3(0, 0, -10), FollowPoint(0, 1.5f), half),
               "between the resting place and the follow point", 0.01f);
    const int zoomFrames = FramesUntil([&] { return showcase->mode == 2; }, 200);
    EXPECT_NEAR(zoomFrames, 120, 1) << "four seconds of zoom";
    ExpectNear(camera->get_transform()->get_position(), FollowPoint(0, 1.5f), "following");

    RunFrames(5);
    ExpectNear(camera->get_transform()->get_position(), FollowPoint(0, 1.5f), "the camera stays on the follow point");
    EXPECT_FLOAT_EQ(camera->get_orthographicSize(), 8);
    EXPECT_EQ(showcase->mode, 2);
    // Gone past 5 units short of the right edge: x > 0.666 x + 8 aspect - 5 (the player's screen is
    // portrait: 8 aspect - 5 is 1 at 3:4).
    const float edge = (8 * aspect - 5) / 0.334f;
    MoveTarget(edge - 0.1f, 1.5f);
    RunFrames(2);
    EXPECT_EQ(showcase->mode, 2) << "still in view at aspect " << aspect;
    MoveTarget(edge + 0.1f, 1.5f);
    RunFrames(1);
    EXPECT_EQ(showcase->mode, 3);
    EXPECT_TRUE(display->timerRunning);
    EXPECT_FLOAT_EQ(display->delay, 4.0f);
    EXPECT_FLOAT_EQ(showcase->savedSize, 8);

    // Three seconds of return, then the next contraption; the first one waits out its four seconds.
    EXPECT_NEAR(FramesUntil([&] { return showcase->mode == 4; }, 400), 180, 1);
    EXPECT_TRUE(showcase->display != display) << "the next contraption has a display of its own";
    EXPECT_NE(ShownName(), first);
    EXPECT_TRUE(showcase->target == showcase->contraption->get_PartList()->get_Item(0)->get_gameObject());
    EXPECT_TRUE(display->timerRunning);
    EXPECT_NEAR(FramesUntil([&] { return display->dismantling; }, 200), 60, 1) << "the fourth second ends";

    // One part leaves every 0.05 s (three or four frames of a sixtieth), pushed 1000 units along x.
    Ref<Game::Contraption::PartList> parts = display->contraption->get_PartList();
    const int32_t count = parts->get_Count();
    std::vector<float> xs;
    for (int32_t i = 0; i < count; ++i)
        xs.push_back(parts->get_Item(i)->get_transform()->get_position().x);
    Ref<Game::PartBase> popped = parts->get_Item(0);
    EXPECT_NEAR(FramesUntil([&] { return popped->get_transform()->get_position().x > xs[0] + 999; }, 10), 3, 1)
        << "the first part in list order";
    EXPECT_NEAR(popped->get_transform()->get_position().x, xs[0] + 1000, 1e-3f);
    if (count > 1)
    {
        EXPECT_NEAR(parts->get_Item(1)->get_transform()->get_position().x, xs[1], 1e-3f) << "the next waits its turn";
    }
    const int gone = FramesUntil([&] { return !display; }, 60);
    EXPECT_NEAR(gone, 3 * (count - 1) + 2, 2) << "the display is destroyed after its last part";
    EXPECT_TRUE(showcase->display) << "the next one is shown";

    const float zoomed = showcase->modeTime;
    const int rest = FramesUntil([&] { return showcase->mode == 2; }, 400);
    EXPECT_NEAR(zoomed + static_cast<float>(rest) * kFrame, 5.0f, 2 * kFrame) << "five seconds of zoom on the next one";
}

struct EndCase
{
    const char* name;
    std::function<void(ShowcaseTest&, Ref<ContraptionShowcase>)> act;
    int frames;  // frames in the follow mode before it ends
};

TEST_F(ShowcaseTest, FollowingEndsWhenTheContraptionLeavesTheViewAfterThirtySecondsOrWhenItIsDone)
{
    const EndCase cases[] = {
        {"below the floor", [](ShowcaseTest& t, Ref<ContraptionShowcase>) { t.MoveTarget(0, -15.1f); }, 1},
        {"above the view", [](ShowcaseTest& t, Ref<ContraptionShowcase>) { t.MoveTarget(0, 9.1f); }, 1},
        {"far left", [](ShowcaseTest& t, Ref<ContraptionShowcase>) { t.MoveTarget(-15 * t.aspect - 15.1f, 0); }, 1},
        {"done", [](ShowcaseTest&, Ref<ContraptionShowcase> s) { s->contraption->finishFlag = 1; }, 1},
        {"still in view", [](ShowcaseTest&, Ref<ContraptionShowcase>) {}, 1801},
    };
    for (const EndCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(FollowAt(0, 0));
        HoldStill();
        Ref<ShowcaseDisplay> display = showcase->display;
        RunFrames(1);
        ASSERT_EQ(showcase->mode, 2) << "at the centre nothing ends it";
        c.act(*this, showcase);
        EXPECT_NEAR(FramesUntil([&] { return showcase->mode == 3; }, 2000), c.frames, 1);
        EXPECT_TRUE(display->timerRunning) << "dismantled four seconds later";
        ASSERT_GT(FramesUntil([&] { return showcase->mode == 0 || showcase->mode == 4; }, 400), 0);
        showcase->SetMode(0);
        EXPECT_FALSE(showcase->target);
        RunFrames(1);
        HoldStill();
    }
}

// In the game's landscape view (960 by 640) the camera returns to a view 15 units high around its
// resting place: following ends once the contraption's right end passes 7 units inside that view's
// right edge, long before it is 5 units short of the following view's, so that it rolls to a stop
// still in the view it is taken apart in.
TEST_F(ShowcaseTest, InALandscapeViewFollowingEndsSevenUnitsInsideTheRightEdgeOfTheViewItReturnsTo)
{
    // The fixture's screen comes back however the test ends.
    struct LandscapeScreen
    {
        const int width = ZelvoEngine::Screen::get_width(), height = ZelvoEngine::Screen::get_height();
        LandscapeScreen() { SetRenderingScreenSize(960, 640); }
        ~LandscapeScreen() { SetRenderingScreenSize(width, height); }
    } landscape;
    ASSERT_NO_FATAL_FAILURE(FollowAt(0, 0));
    Ref<ShowcaseDisplay> display = showcase->display;
    const auto rightEndAt = [&](float x) {
        Ref<Game::Contraption::PartList> parts = showcase->contraption->get_PartList();
        const float shift = x - showcase->contraption->GetViewBounds().get_xMax();
        for (int32_t i = 0; i < parts->get_Count(); ++i)
        {
            Ref<ZelvoEngine::Transform> part = parts->get_Item(i)->get_transform();
            part->set_position(part->get_position() + Vector3(shift, 0, 0));
        }
    };
    const float stop = 15 * 1.5f - ContraptionShowcase::kStoppingRoom;
    rightEndAt(stop - 0.1f);
    RunFrames(2);
    EXPECT_EQ(showcase->mode, 2) << "still followed";
    EXPECT_LT(showcase->target->get_transform()->get_position().x, (8 * 1.5f - 5) / 0.334f) << "short of the following view's edge";
    rightEndAt(stop + 0.1f);
    RunFrames(1);
    EXPECT_EQ(showcase->mode, 3);
    EXPECT_TRUE(display->timerRunning);
}

TEST_F(ShowcaseTest, EveryDatasetIsShownOnceARoundThenTheListIsShuffledAgainFromIndexZero)
{
    ASSERT_EQ(showcase->datasets->get_Count(), 4) << "three datasets and the entry that is no text";
    Ref<ZelvoEngine::TextAsset> byName[3];
    for (int32_t i = 0; i < 4; ++i)
        if (Ref<ZelvoEngine::TextAsset> entry = showcase->datasets->get_Item(i))
            byName[entry->get_name()->ToUtf8()[0] - 'A'] = entry;
    ASSERT_TRUE(byName[0] && byName[1] && byName[2]) << "the entry that is no text stands as an empty one";
    // A, no text, B, C from the start of a round.
    showcase->datasets->Clear();
    for (const Ref<ZelvoEngine::TextAsset>& entry : {byName[0], Ref<ZelvoEngine::TextAsset>(), byName[1], byName[2]})
        showcase->datasets->Add(entry);
    showcase->nextIndex = 0;

    std::string shown;
    for (int call = 0; call < 3; ++call)
    {
        if (call == 2)
            ZelvoEngine::Random::set_seed(11);
        showcase->SpawnNext();
        shown += ShownName();
    }
    EXPECT_EQ(shown, "ABC") << "in list order, the empty entry passed over";
    EXPECT_EQ(showcase->nextIndex, 0) << "the last entry was shown";
    // The shuffle worked by hand with the same draws: entry i swaps with one of i ... 3.
    std::string expected = "A_BC";
    ZelvoEngine::Random::set_seed(11);
    for (int32_t i = 0; i < 3; ++i)
        std::swap(expected[i], expected[ZelvoEngine::Random::Range(i, 4)]);
    std::string reshuffled;
    for (int32_t i = 0; i < 4; ++i)
        reshuffled += showcase->datasets->get_Item(i) ? showcase->datasets->get_Item(i)->get_name()->ToUtf8() : "_";
    EXPECT_EQ(reshuffled, expected) << "shuffled again after the last entry";
    reshuffled.erase(std::remove(reshuffled.begin(), reshuffled.end(), '_'), reshuffled.end());

    shown.clear();
    for (int call = 0; call < 3; ++call)
    {
        showcase->SpawnNext();
        shown += ShownName();
    }
    EXPECT_EQ(shown, reshuffled) << "the next round in the new order from index 0";
}
}  // namespace showcaseplayertests
