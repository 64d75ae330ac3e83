// The part kind button in the player: shown only while the director's contraption holds parts of its
// kind, its faces and icon as they run or idle, the squash of kind 6, and a press's command and
// achievement report.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/PartKindButton.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/NamedListLookup.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

namespace partkindbuttonplayertests
{
using Game::PartKindButton;
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Runs one part kind button inside a started player and checks what appears on screen and what a
// press sends out. SetUp builds the scene with the button inactive and puts a director with a
// contraption into the SceneRefs static. A test then adds parts, StartButton sets the kind and
// activates the button, and running frames carry changes of the parts to its renderer, collider,
// faces and icon. Commands go out through the event hub and land in this vector, which the tests
// share and SetUp empties.
std::vector<std::pair<int32_t, int32_t>> s_Commands;
void RecordCommand(Game::PartKindCommand command) { s_Commands.emplace_back(command.partKind, command.value); }

class PartKindButtonPlayerTest : public gametest::GamePlayerTest
{
protected:
    // The statics are cleared before the scene starts. The director is handed over after that but
    // before StartButton, because the button looks for it when it is activated.
    void SetUp() override
    {
        s_Commands.clear();
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        const std::string rendered = R"({"class": "Transform"}, {"class": "MeshRenderer"})";
        // The button starts inactive, so that its start-up finds the director the test puts in place.
        const std::string button = R"({"name": "Button", "fields": {"m_IsActive": false}, "components": [)" + rendered +
                                   R"(, {"class": "BoxCollider"}, {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "PartKindButton.script"},
                "faceSet": [{"ref": "onFace"}, {"ref": "offFace"}]}}],
            "children": [{"name": "Icon", "components": [)" + rendered + R"(]}, {"name": "On", "id": "onFace", "components": [)" + rendered +
                                   R"(]}, {"name": "Off", "id": "offFace", "components": [)" + rendered + "]}]}";
        const std::string scene = gametest::ScriptObject("Reporter", "AchievementReporter") + "," +
                                  R"({"name": "Holder", "components": [{"class": "Transform"}], "children": [)" + button + "]}";
        ASSERT_NO_FATAL_FAILURE(
            Compile(gametest::GameDescription({"AchievementReporter", "NamedListLookup", "PartKindButton"}, scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        Game::TypedEventHub<Game::PartKindCommand>::AddListener(Game::TypedEventHub<Game::PartKindCommand>::Handler::FromFunction(&RecordCommand));
        director = gametest::InactiveManager<Game::GameplayDirector>("Director");
        contraption = gametest::InactiveManager<Game::Contraption>("Run");
        director->runContraption = contraption;
        Game::SceneRefs::gameplayDirector = director;
    }
    void TearDown() override
    {
        // Quitting comes first, so that the check below also covers exceptions logged during
        // shutdown, and the statics are dropped once the scripts have stopped.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        Game::SceneRefs::gameplayDirector = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        // Drops RecordCommand together with any other listener; SetUp adds it again for the next
        // test.
        Game::TypedEventHub<Game::PartKindCommand>::handlers = nullptr;
    }
    // The kind is set before the part joins the list. The returned part lets a test switch it on
    // or off later.
    Ref<Game::SwitchPart> AddPart(int32_t kind)
    {
        Ref<Game::SwitchPart> part = gametest::InactiveManager<Game::SwitchPart>("Part");
        part->kind = kind;
        contraption->get_PartList()->Add(part);
        return part;
    }
    void StartButton(int32_t kind)
    {
        // The inactive button is reached through its active parent. Kind and variant must be set
        // before SetActive, which runs the start-up code.
        buttonObject = GameObject::Find(String::FromUtf8("Holder"))->get_transform()->Find(String::FromUtf8("Button"))->get_gameObject();
        button = buttonObject->GetComponent<PartKindButton>();
        ASSERT_TRUE(button);
        button->partKind = kind;
        // A switch part answers to button 1.
        button->variantIndex = 1;
        buttonObject->SetActive(true);
        RunFrames(1);
    }
    // Enough frames for the next refresh.
    void NextRefresh() { RunFrames(13); }
    bool Shown() { return buttonObject->GetComponent<ZelvoEngine::Renderer>()->get_enabled(); }
    bool Pressable() { return buttonObject->GetComponent<ZelvoEngine::Collider>()->get_enabled(); }
    std::string Face() { return button->faces->selected ? button->faces->selected->get_name()->ToUtf8() : ""; }
    Ref<ZelvoEngine::Transform> Icon() { return button->icon->get_transform(); }

    Ref<Game::GameplayDirector> director;
    Ref<Game::Contraption> contraption;
    Ref<GameObject> buttonObject;
    Ref<PartKindButton> button;
};

TEST_F(PartKindButtonPlayerTest, WithoutPartsOfItsKindTheButtonIsHiddenAndUnpressableUntilSomeArrive)
{
    // A part of another kind is present, so the hiding follows from the kind and not from an empty
    // contraption.
    AddPart(5);
    ASSERT_NO_FATAL_FAILURE(StartButton(6));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Pressable());
    EXPECT_FALSE(Icon()->GetComponent<ZelvoEngine::Renderer>()->get_enabled()) << "its children hide with it";
    AddPart(6);
    NextRefresh();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Pressable());
    EXPECT_TRUE(Icon()->GetComponent<ZelvoEngine::Renderer>()->get_enabled());
}

TEST_F(PartKindButtonPlayerTest, RunningPartsShowTheOnFaceAndJitterTheIconWhichSwitchingOffResets)
{
    Ref<Game::SwitchPart> part = AddPart(17);
    ASSERT_NO_FATAL_FAILURE(StartButton(17));
    EXPECT_FALSE(button->active);
    part->isSwitchedOn = true;
    NextRefresh();
    EXPECT_TRUE(button->active);
    EXPECT_EQ(Face(), "On");
    RunFrames(1);
    const Vector3 jittered = Icon()->get_localPosition();
    EXPECT_FLOAT_EQ(jittered.z, PartKindButton::kIconDepth);
    // The jitter is limited as a distance in the plane, not per axis; the small addition allows
    // for float rounding.
    EXPECT_LE(std::hypot(jittered.x, jittered.y), PartKindButton::kJitter + 1e-6f);

    // Forced away from 1, so that the scale of 1 checked below must come from the reset.
    Icon()->set_localScale(Vector3(2, 2, 2));
    part->isSwitchedOn = false;
    NextRefresh();
    EXPECT_FALSE(button->active);
    EXPECT_EQ(Face(), "Off");
    EXPECT_EQ(Icon()->get_localPosition(), Vector3(0, 0, PartKindButton::kIconDepth));
    EXPECT_EQ(Icon()->get_localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(button->animClock, 0.0f);
}

TEST_F(PartKindButtonPlayerTest, AKind6IconSquashesToThreeTenthsOnceEvery1Point1Seconds)
{
    // The height falls from 1 to 0.3 in the first 0.5 s, so 0.25 gives the midpoint 1 - 0.7 / 2 =
    // 0.65. It is still 0.3 at 0.79, is back at 0.65 by 0.95 and reaches 1 at 1.1; a time past the
    // period, such as 2, stays at 1.
    const std::pair<float, float> heights[] = {{0, 1}, {0.25f, 0.65f}, {0.5f, 0.3f}, {0.79f, 0.3f}, {0.95f, 0.65f}, {1.1f, 1}, {2, 1}};
    for (const auto& [t, height] : heights)
        EXPECT_NEAR(PartKindButton::SquashHeight(t), height, 1e-5f) << t;

    AddPart(6)->isSwitchedOn = true;
    ASSERT_NO_FATAL_FAILURE(StartButton(6));
    NextRefresh();
    ASSERT_TRUE(button->active);
    // Over two periods of frames: two squashes to 0.3, the icon back at full height between them.
    int squashes = 0;
    // Latches a squash: set below 0.31, cleared above 0.99 and kept in between, so the frames at
    // the bottom count as one squash.
    bool low = false;
    // 132 frames at 60 a second are 2.2 s, two periods of 1.1 s.
    for (int frame = 0; frame < 132; ++frame)
    {
        RunFrames(1);
        const float y = Icon()->get_localScale().y;
        EXPECT_GE(y, 0.3f - 1e-5f);
        if (!low && y < 0.31f)
            ++squashes;
        low = y < 0.31f ? true : (y > 0.99f ? false : low);
        // The clock may overshoot the period by one frame, about 0.017 s, before it wraps.
        EXPECT_LE(button->animClock, PartKindButton::kSquashPeriod + 0.02f);
    }
    EXPECT_EQ(squashes, 2);
}

TEST_F(PartKindButtonPlayerTest, APressSendsTheCommandAndAKind17PressReportsTheAchievementOnceEnoughPartsAreIn)
{
    Ref<gametest::RecordingPlatform> platform = managed::New<gametest::RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    gametest::AddAchievementDefinition(String::FromUtf8(PartKindButton::kAchievementId), 2, 2);
    AddPart(17);
    ASSERT_NO_FATAL_FAILURE(StartButton(17));
    button->OnChainPress();
    EXPECT_TRUE(platform->reports.empty()) << "one part, below the threshold";
    AddPart(17);
    button->OnChainPress();
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0], std::make_pair(std::string(PartKindButton::kAchievementId), 100.0));
    // Both presses sent the command, including the first, which reported nothing.
    EXPECT_EQ(s_Commands, (std::vector<std::pair<int32_t, int32_t>>{{17, 1}, {17, 1}}));
}
}  // namespace partkindbuttonplayertests
