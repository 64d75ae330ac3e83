// The feature visibility table in the player: a new listener's immediate value, changes reported
// once each, slot 0 never polled, the director's slots, refused slot numbers, and the visibility
// listener switching its renderers and deactivating its object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/Contraption.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/FeatureVisibility.h"
#include "Game/Menus/VisibilityListener.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/VideoRecorder/ScriptedVideoRecorder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "TestSupport/ManagedExceptions.h"

namespace featurevisibilityplayertests
{
using Game::FeatureVisibility;
using Game::VisibilityListener;
using managed::Ref;
using ZelvoEngine::GameObject;

managed::Ref<managed::String> S(const std::string& text) { return managed::String::FromUtf8(text); }

// A quad with a box collider and two children with renderers (the second one's starts disabled).
const char* const kShownObject = R"({"name": "Shown", "components": [{"class": "Transform"},
    {"class": "MeshFilter"}, {"class": "MeshRenderer"}, {"class": "BoxCollider"}],
    "children": [{"name": "A", "components": [{"class": "Transform"}, {"class": "MeshFilter"}, {"class": "MeshRenderer"}]},
                 {"name": "B", "components": [{"class": "Transform"}, {"class": "MeshFilter"}, {"class": "MeshRenderer", "fields": {"m_Enabled": false}}]}]})";

class FeatureVisibilityPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // The tests change this object in place and the feature table sees the change, so TearDown
        // has to put the flag back for the tests that follow.
        config = Game::GameConfig::Current();
        // Slot 29 follows this flag. It is set before the table is made, so that slot starts out
        // true.
        config->FlagA = true;
        const std::string scene = gametest::ScriptObject("Settings", "SaveFileStoreHost") + "," + kShownObject;
        ASSERT_NO_FATAL_FAILURE(
            Compile(gametest::GameDescription({"SaveFileStoreHost", "FeatureVisibility", "VisibilityListener"}, scene)));
        ASSERT_NO_FATAL_FAILURE(Start());
        // Made once the progress store is open, as the startup spawner does.
        Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
        GameObject::Create(S("Features"))->AddComponent<FeatureVisibility>();
        // One frame lets the table come up and take its first values before the tests use it.
        RunFrames(1);
        features = FeatureVisibility::get_Instance();
        ASSERT_TRUE(features);
        // Valid slots are therefore 0 to 32, which the refusal test relies on.
        ASSERT_EQ(features->SlotCount, 33);
    }
    void TearDown() override
    {
        config->FlagA = false;
        // The test's recorders go with the test.
        if (features)
            features->ResetListeners();
        QuitApplication();
        FeatureVisibility::instance = nullptr;
        Game::ProgressStore::Store = nullptr;
        Game::SaveFileStoreHost::sharedStore = nullptr;
    }
    // A listener that appends what it receives to `received`.
    Ref<Game::FeatureListener> Recorder(std::vector<bool>& received)
    {
        // The vector's address is the listener's target, so a second recorder made for the same
        // vector matches the first and can be used to remove it. The vector must live as long as
        // the listener stays registered.
        return Game::FeatureListener::FromCallable(&received, [&received](bool value) { received.push_back(value); });
    }

    Ref<Game::GameConfigData> config;
    Ref<FeatureVisibility> features;
};

TEST_F(FeatureVisibilityPlayerTest, ANewListenerGetsTheCurrentValueBeforeAddListenerReturns)
{
    // No frame runs between adding and checking, so the value has to arrive during the call
    // itself, and exactly once. Slot 29 is true here because SetUp turned the flag on.
    for (const auto& [slot, value] : {std::pair{0, false}, {3, true}, {6, false}, {28, true}, {29, true}, {32, true}})
    {
        std::vector<bool> received;
        features->AddListener(Recorder(received), slot);
        EXPECT_EQ(received, std::vector<bool>{value}) << slot;
        EXPECT_EQ(features->Values->Data()[slot], value) << slot;
    }
}

TEST_F(FeatureVisibilityPlayerTest, EachChangeIsReportedOnceAndUnchangedValuesSendNothing)
{
    std::vector<bool> received;
    features->AddListener(Recorder(received), 29);
    RunFrames(3);
    EXPECT_EQ(received, std::vector<bool>{true}) << "unchanged";
    config->FlagA = false;
    // Two frames follow each change: the first reports it and the second must stay silent. Over
    // the seven frames so far the listener receives only three values, counting the one from its
    // registration.
    RunFrames(2);
    config->FlagA = true;
    RunFrames(2);
    EXPECT_EQ(received, (std::vector<bool>{true, false, true}));

    // Removed, it hears no more.
    features->RemoveListener(Recorder(received), 29);
    config->FlagA = false;
    RunFrames(1);
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(FeatureVisibilityPlayerTest, SlotZeroIsNeverPolledAfterItsListenerRegistered)
{
    std::vector<bool> received;
    features->AddListener(Recorder(received), 0);
    // Even a condition that would now hold is not asked.
    features->Conditions->Data()[0] = Game::FeatureCondition::FromFunction(+[] { return true; });
    RunFrames(3);
    EXPECT_EQ(received, std::vector<bool>{false});
}

TEST_F(FeatureVisibilityPlayerTest, EveryDirectorSlotIsFalseWithoutADirectorAndFollowsTheDirectorsState)
{
    const int directorSlots[] = {1, 2, 4, 5, 15, 16, 17, 18, 19, 22, 23, 24};
    // Without a director these conditions must answer false rather than fail on the null
    // reference.
    for (int slot : directorSlots)
        EXPECT_FALSE(features->Evaluate(slot)) << slot;

    Ref<Game::GameplayDirector> director = GameObject::Create(S("Director"))->AddComponent<Game::GameplayDirector>();
    features->Director = director;
    // The list in each row is complete: a director slot not named there must be false in that
    // state. Slot 15 shows why the object matters: it holds in state 9 with the object present,
    // but not in state 9 without it, nor in state 19 with it.
    const struct
    {
        int32_t state;
        bool sandbox;
        bool optionalObject;
        std::vector<int> trueSlots;
    } cases[] = {
        {12, false, false, {16}},
        {19, false, true, {16}},
        {9, false, false, {4, 18, 19}},
        {9, false, true, {4, 15, 18, 19}},
        {14, true, true, {18, 23}},
        {6, true, false, {18, 19, 23, 24}},
    };
    Ref<GameObject> optional = GameObject::Create(S("Optional"));
    for (const auto& c : cases)
    {
        director->gameState = c.state;
        director->sandboxMode = c.sandbox;
        director->objectRefA = c.optionalObject ? optional : nullptr;
        for (int slot : directorSlots)
        {
            const bool expected = std::find(c.trueSlots.begin(), c.trueSlots.end(), slot) != c.trueSlots.end();
            EXPECT_EQ(features->Evaluate(slot), expected) << "slot " << slot << " in state " << c.state;
        }
    }
    // A destroyed optional object counts as none.
    director->gameState = 9;
    // State 9 with the object present is the combination in which slot 15 held above, so only the
    // destruction can turn it false. The reference itself stays set, so the condition must ask
    // whether the object is alive and not just compare the reference with null.
    director->objectRefA = optional;
    ZelvoEngine::Object::DestroyImmediate(optional.Get());
    EXPECT_FALSE(features->Evaluate(15));
}

TEST_F(FeatureVisibilityPlayerTest, ThePartSetAndRunningContraptionSlotsFollowTheDesignAndItsPoweredParts)
{
    Ref<Game::GameplayDirector> director = GameObject::Create(S("Director"))->AddComponent<Game::GameplayDirector>();
    features->Director = director;
    director->gameState = 1;
    const int slots[] = {1, 2, 5, 17};
    for (int slot : slots)
        EXPECT_FALSE(features->Evaluate(slot)) << "no design, no run: slot " << slot;

    // The design: its cached validity, and the parts placed beyond the level's fixed one.
    Ref<GameObject> designObject = GameObject::Create(S("Design"));
    // The object is made inactive before the component is added, and the test fills in the fields
    // that the slots read instead of building a real design.
    designObject->SetActive(false);
    Ref<Game::Contraption> design = designObject->AddComponent<Game::Contraption>();
    design->parts = managed::New<Game::Contraption::PartList>();
    director->designContraption = design;
    auto setDesign = [&](bool valid, int placed) {
        // Clearing the dirty mark makes the cached validity count as current, so the value set
        // here is used instead of being worked out from the empty parts.
        design->validityDirty = false;
        design->validityCache = valid;
        design->parts->Clear();
        design->fixedPartCount = 1;
        // Only the number of entries matters, so null parts will do. With placed = 2 the list
        // holds 3 entries, and taking off the fixed one leaves 2.
        for (int i = 0; i < 1 + placed; ++i)
            design->parts->Add(nullptr);
    };
    // Slot 5 follows the placed parts, while slot 1 needs a valid design: in state 6 the fixed
    // part alone gives slot 1 but not slot 5. State 12 turns off slots 1 and 17 for the very
    // design that had them on in state 1.
    const struct
    {
        const char* what;
        bool valid;
        int placed;
        int32_t state;
        bool slot1, slot5, slot17;
    } cases[] = {
        {"a valid design with parts placed, building", true, 2, 1, true, true, true},
        {"the same during automatic building", true, 2, 12, false, true, false},
        {"only the fixed part, not valid", false, 0, 1, false, false, false},
        {"a valid design of the fixed part alone", true, 0, 6, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        setDesign(c.valid, c.placed);
        director->gameState = c.state;
        EXPECT_EQ(features->Evaluate(1), c.slot1);
        EXPECT_EQ(features->Evaluate(5), c.slot5);
        EXPECT_EQ(features->Evaluate(17), c.slot17);
        EXPECT_FALSE(features->Evaluate(2)) << "no running contraption";
    }

    // The run: engines at work and more than one powered button besides kind 6's.
    Ref<GameObject> runObject = GameObject::Create(S("Run"));
    runObject->SetActive(false);
    Ref<Game::Contraption> running = runObject->AddComponent<Game::Contraption>();
    director->runContraption = running;
    auto powered = [&running](int32_t kind, int32_t index) {
        Ref<managed::Array<int32_t>> cells;
        // The count array for a kind is made the first time that kind is powered. It has 8 cells,
        // so the index must be 0 to 7.
        if (!running->poweredCounts->TryGetValue(kind, cells))
        {
            cells = managed::Array<int32_t>::New(8);
            running->poweredCounts->set_Item(kind, cells);
        }
        cells->Data()[index] += 1;
    };
    director->gameState = 6;
    running->liveCountedParts = 1;
    // Kind 6 is left out of the count, so these two calls leave one button, which is not enough.
    // Adding kind 4 makes two and the slot turns on.
    powered(6, 0);
    powered(16, 0);
    EXPECT_FALSE(features->Evaluate(2)) << "one powered button besides kind 6";
    powered(4, 1);
    EXPECT_TRUE(features->Evaluate(2));
    // The powered buttons stay as they were, so this shows that live parts are a separate
    // requirement.
    running->liveCountedParts = 0;
    EXPECT_FALSE(features->Evaluate(2)) << "no engine at work";
}

TEST_F(FeatureVisibilityPlayerTest, TheRecordingSlotsFollowTheRecorder)
{
    // The recorder has to exist before the listener is added, because support is read at that
    // moment.
    videorecorder::ScriptedVideoRecorder recorder(true);
    std::vector<bool> received;
    features->AddListener(Recorder(received), 27);
    EXPECT_TRUE(features->Evaluate(25)) << "support is captured when the listener registers";
    recorder.Start();
    // A frame runs after each change of the recorder. Starting and pausing within one frame would
    // leave the polled value at false, and the true in the middle would never be reported.
    RunFrames(1);
    recorder.Pause();
    RunFrames(1);
    EXPECT_EQ(received, (std::vector<bool>{false, true, false}));
}

// The startup spawner makes the table in its Awake, before the progress store opens in its Start:
// the table comes up without the stored flag and reads it once the store is open.
TEST_F(FeatureVisibilityPlayerTest, ATableMadeBeforeTheProgressStoreOpensReadsTheStoredFlagOnceItIs)
{
    // SetUp has already opened the store, so it is taken away again to make the second table come
    // up without one.
    Game::ProgressStore::Store = nullptr;
    Ref<FeatureVisibility> early = GameObject::Create(S("EarlyFeatures"))->AddComponent<FeatureVisibility>();
    ASSERT_TRUE(early);
    EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    EXPECT_FALSE(early->Evaluate(21));
    Game::ProgressStore::OpenStore(S(PersistentFolder() + "/progress.dat"));
    Game::ProgressStore::SetBool(S(FeatureVisibility::kStoredFlagKey), true, Game::ProgressStore::LocalStore);
    bool seen = false;
    // The flag is read through the immediate call on registration, so no frame is needed after the
    // store has opened.
    early->AddListener(Game::FeatureListener::FromCallable(this, [&seen](bool value) { seen = value; }), 21);
    EXPECT_TRUE(seen);
}

TEST_F(FeatureVisibilityPlayerTest, ASlotNumberOutsideTheTableIsRefused)
{
    std::vector<bool> received;
    // The numbers -1 and 33 are the nearest ones outside the table on either side, and 1000 lies
    // far beyond it.
    for (int32_t slot : {-1, 33, 1000})
    {
        EXPECT_MANAGED_THROW(features->AddListener(Recorder(received), slot), managed::ArgumentOutOfRangeException) << slot;
        EXPECT_MANAGED_THROW(features->Evaluate(slot), managed::ArgumentOutOfRangeException) << slot;
    }
    EXPECT_EQ(testsupport::ThrownMessage([&] { features->Evaluate(40); }), "Feature slot 40 is outside 0 to 32.");
    // The slot is checked before the listener is called, so a refused registration delivers no
    // value.
    EXPECT_TRUE(received.empty());

    Ref<GameObject> object = GameObject::Create(S("Misplaced"));
    // A component with a wrong slot reports it in the log once when its first frame runs. The slot
    // is set before that frame, since the component reads it then.
    object->AddComponent<VisibilityListener>()->Slot = 40;
    RunFrames(1);
    EXPECT_EQ(m_Log.CountContaining("feature slot 40 is outside 0 to 32"), 1u);
}

TEST_F(FeatureVisibilityPlayerTest, TheListenerSwitchesItsRenderersAndDeactivatesItsObjectForGood)
{
    Ref<GameObject> shown = GameObject::Find(S("Shown"));
    ASSERT_TRUE(shown);
    Ref<VisibilityListener> listener = shown->AddComponent<VisibilityListener>();
    // The slot and the inversion are set before the first frame, in which the component registers
    // and receives its value.
    listener->Slot = 29;
    listener->Invert = true;
    RunFrames(1);
    // Slot 29 holds, inverted: hidden, the children too.
    EXPECT_FALSE(shown->GetComponent<ZelvoEngine::Renderer>()->get_enabled());
    EXPECT_FALSE(shown->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_FALSE(shown->get_transform()->GetChild(i)->get_renderer()->get_enabled()) << i;

    config->FlagA = false;
    RunFrames(1);
    EXPECT_TRUE(shown->GetComponent<ZelvoEngine::Renderer>()->get_enabled());
    EXPECT_TRUE(shown->GetComponent<ZelvoEngine::Collider>()->get_enabled());
    // This child's renderer was disabled in the scene, yet it is now on: the listener switches the
    // renderers to the slot's value and does not restore their earlier state.
    EXPECT_TRUE(shown->get_transform()->GetChild(1)->get_renderer()->get_enabled());

    listener->DeactivateWhenHidden = true;
    // The object was visible a moment ago, so this hides it a second time, now with deactivation
    // turned on.
    config->FlagA = true;
    RunFrames(1);
    EXPECT_FALSE(shown->get_activeSelf());
    // The same change brought the renderers back earlier. Two frames pass to give the object every
    // chance to return, and it must stay inactive.
    config->FlagA = false;
    RunFrames(2);
    EXPECT_FALSE(shown->get_activeSelf()) << "never activated again";
}
}  // namespace featurevisibilityplayertests
