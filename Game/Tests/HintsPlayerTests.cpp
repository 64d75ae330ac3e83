// The building screen's hints in the player: the hint hand and its demonstration steps (their
// frame-exact ends, the press mark, the marker), the spline path, the build hint's choice of
// demonstration and its freeze on interface event 19, and the part rotation hint that ends for good
// once the part faces the way the level asks.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Menus/BuildHint.h"
#include "Game/Menus/HintSequence.h"
#include "Game/Menus/PartRotateHint.h"
#include "Game/Menus/SplinePath.h"
#include "Game/Tests/BuildScreenTestSupport.h"
#include "ScriptApi/Core/Time.h"

namespace hintstests
{
using buildscreentests::BuildScreenTest;
using Game::HintPointer;
using Game::HintSequence;
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Fixture for the hint tests that holds the objects a hint pointer drives, so a test can read the
// pointer's effect from the hand, press mark and marker themselves. Pointer and step tests call
// Update by hand between player frames, which keeps the frame time constant while they count.
// Tests of whole hint components let RunFrames drive the updates instead.
class HintsTest : public BuildScreenTest
{
protected:
    // The handler list is static, so it outlives the fixture; clearing it keeps subscribers from
    // this test out of the next one.
    ~HintsTest() override { Game::TypedEventHub<Game::GameStateChange>::handlers = nullptr; }

    Ref<GameObject> Object(const char* name) { return GameObject::Create(S(name)); }
    // Each call replaces hand, mark and marker, so later checks through these fields see the
    // newest pointer's objects. Without marks the pointer gets null for both.
    Ref<HintPointer> Pointer(bool withMarks)
    {
        hand = Object("Hand");
        mark = withMarks ? Object("PressMark") : nullptr;
        marker = withMarks ? Object("Marker") : nullptr;
        return managed::New<HintPointer>(hand, mark, marker);
    }
    // The frame time summed as the steps sum it, n times.
    static float Frames(int n)
    {
        float sum = 0;
        for (int i = 0; i < n; ++i)
            sum += ZelvoEngine::Time::get_deltaTime();
        return sum;
    }
    static Ref<managed::List<Vector3>> Path(std::initializer_list<Vector3> points)
    {
        Ref<managed::List<Vector3>> path = managed::New<managed::List<Vector3>>();
        for (const Vector3& point : points)
            path->Add(point);
        return path;
    }

    Ref<GameObject> hand, mark, marker;
};

TEST_F(HintsTest, WaitsEndOnTheFirstFramePastTheirTimeMovesOnTheFrameThatReachesItInstantStepsTakeAFrameEach)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    RunFrames(1);
    ASSERT_GT(ZelvoEngine::Time::get_deltaTime(), 0.0f);
    Ref<HintPointer> pointer = Pointer(true);
    EXPECT_EQ(hand->get_transform()->get_localScale(), Vector3(0, 0, 0)) << "unseen before the first release";

    // A wait ends only once its time exceeds the duration: after three updates the sum equals
    // Frames(3) and it is not done, and the fourth ends it. The move step below, given the same
    // duration, is already done on its third update.
    Ref<Game::HintWaitStep> wait = managed::New<Game::HintWaitStep>(Frames(3));
    wait->pointer = pointer;
    wait->Start();
    for (int i = 0; i < 3; ++i)
        wait->Update();
    EXPECT_FALSE(wait->IsDone()) << "exactly the duration";
    wait->Update();
    EXPECT_TRUE(wait->IsDone());

    Ref<Game::HintMoveStep> move = managed::New<Game::HintMoveStep>(Path({Vector3(0, 0, 0), Vector3(4, 0, 0)}), Frames(3));
    move->pointer = pointer;
    move->Start();
    EXPECT_TRUE(hand->get_activeSelf());
    EXPECT_EQ(hand->get_transform()->get_position(), Vector3(0, 0, 0)) << "on the first point";
    move->Update();
    move->Update();
    EXPECT_FALSE(move->IsDone());
    move->Update();
    EXPECT_TRUE(move->IsDone()) << "the frame that reaches the duration";
    EXPECT_NEAR(hand->get_transform()->get_position().x, 4, 1e-4f);
    // The marker sits at (0.25, -2.75, 0) from the hand. The hand may be up to 1e-4 off x = 4, so
    // its actual deviation is added to the expected position.
    EXPECT_EQ(marker->get_transform()->get_position(), Vector3(4.25f, -2.75f, 0) + (hand->get_transform()->get_position() - Vector3(4, 0, 0)));

    Ref<HintSequence> sequence = managed::New<HintSequence>(pointer);
    sequence->Add(managed::New<Game::HintPressStep>());
    sequence->Add(managed::New<Game::HintReleaseStep>());
    sequence->Add(managed::New<Game::HintHideStep>());
    // Restart already starts the first step, so the press shows before any Update. The three
    // updates that follow then bring the release, the hide and the finish, one each.
    sequence->Restart();
    EXPECT_FLOAT_EQ(hand->get_transform()->get_localScale().x, HintPointer::kPressedScale);
    EXPECT_TRUE(mark->get_activeSelf());
    sequence->Update();
    EXPECT_FLOAT_EQ(hand->get_transform()->get_localScale().x, HintPointer::kReleasedScale) << "the second frame's step";
    EXPECT_TRUE(hand->get_activeSelf());
    sequence->Update();
    EXPECT_FALSE(hand->get_activeSelf());
    EXPECT_FALSE(sequence->IsFinished());
    sequence->Update();
    EXPECT_TRUE(sequence->IsFinished());

    Ref<HintSequence> empty = managed::New<HintSequence>(pointer);
    empty->Restart();
    for (int i = 0; i < 5; ++i)
        empty->Update();
    EXPECT_FALSE(empty->IsFinished()) << "a sequence without steps never finishes";
}

TEST_F(HintsTest, APressMarkGoesHalfASecondLaterAndAPressWithoutOneStillShrinksAndCallsBack)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    RunFrames(1);
    Ref<HintPointer> pointer = Pointer(true);
    pointer->SetPosition(Vector3(1, 2, 0));
    pointer->Press();
    EXPECT_EQ(mark->get_transform()->get_position(), Vector3(1, 2, 0));
    int updates = 0;
    // The cap of 100 makes a mark that never hides fail the checks below instead of hanging the
    // test. The count is then bracketed: with a frame time of 0.125, four updates give 0.5 and
    // three give 0.375, so only four would pass.
    while (mark->get_activeSelf() && updates < 100)
    {
        pointer->Update();
        ++updates;
    }
    EXPECT_GE(Frames(updates), 0.5f);
    EXPECT_LT(Frames(updates - 1), 0.5f) << "the first frame at half a second";
    EXPECT_FLOAT_EQ(hand->get_transform()->get_localScale().x, HintPointer::kPressedScale) << "the hand stays pressed";
    EXPECT_NE(marker->get_transform()->get_eulerAngles().z, 0.0f) << "the marker turns";

    // From here hand is the second pointer's object, still unpressed, so the scale check cannot
    // pass on the first press.
    Ref<HintPointer> bare = Pointer(false);
    int calls = 0;
    bare->set_Pressed(HintPointer::Callback::FromCallable(this, [&] { ++calls; }));
    bare->Press();
    EXPECT_FLOAT_EQ(hand->get_transform()->get_localScale().x, HintPointer::kPressedScale);
    EXPECT_EQ(calls, 1);
    bare->SetVisible(false);
    EXPECT_FALSE(hand->get_activeSelf());
}

TEST(SplinePathTest, TheCurveRunsThroughItsPointsAndGoesOnPastTheLast)
{
    auto path = [](std::initializer_list<Vector3> points) {
        Ref<managed::List<Vector3>> list = managed::New<managed::List<Vector3>>();
        for (const Vector3& point : points)
            list->Add(point);
        return list;
    };
    const Vector3 a(0, 0, 0), b(2, 2, 0), c(4, 0, 0);
    EXPECT_EQ(Game::SplinePath::Evaluate(path({b}), 0.7f), b) << "a single point";
    // With three points the parameter 0 to 1 spans two segments, which puts the middle point at
    // 0.5. Values above 1 are not clamped, and an empty path gives the zero vector.
    EXPECT_EQ(Game::SplinePath::Evaluate(path({a, b, c}), 0), a);
    EXPECT_EQ(Game::SplinePath::Evaluate(path({a, b, c}), 0.5f), b);
    EXPECT_EQ(Game::SplinePath::Evaluate(path({a, b, c}), 1), c);
    EXPECT_GT(Game::SplinePath::Evaluate(path({a, b, c}), 1.05f).x, 4.0f) << "beyond the last point";
    EXPECT_EQ(Game::SplinePath::Evaluate(path({}), 0.5f), Vector3::get_zero());
}

class BuildHintTest : public HintsTest
{
protected:
    // Runs before the base destructor, which clears the game state handlers in turn.
    ~BuildHintTest() override { Game::TypedEventHub<Game::UiEvent>::handlers = nullptr; }

    // The object stays inactive until handPrefab and startDisabled are set, so the component first
    // becomes active with both in place. The hand field then points to the clone the hint made,
    // not to the prefab. A failed assert only leaves this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void MakeHint()
    {
        Ref<GameObject> handPrefab = Object("HandPrefab");
        Ref<GameObject> object = Object("Hint");
        object->SetActive(false);
        hint = object->AddComponent<Game::BuildHint>();
        hint->handPrefab = handPrefab;
        hint->startDisabled = true;
        object->SetActive(true);
        RunFrames(1);
        hand = GameObject::Find(S("HandPrefab(Clone)"));
        ASSERT_TRUE(hand);
    }
    Vector3 HandAt() { return hand->get_transform()->get_position(); }

    Ref<Game::BuildHint> hint;
};

TEST_F(BuildHintTest, EventNineteenFreezesTheDemonstrationWhereItIsUntilTwenty)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(MakeHint());
    hint->BeginHint();
    EXPECT_EQ(hint->mode, 1) << "the first visit shows the first button";
    RunFrames(30);
    // Proves that the hand moves from one frame to the next at this point; otherwise the frozen
    // check below could pass on a hand that was merely resting.
    const Vector3 before = HandAt();
    RunFrames(1);
    EXPECT_NE(HandAt(), before) << "moving";
    Send(19);
    const Vector3 frozen = HandAt();
    RunFrames(20);
    EXPECT_EQ(HandAt(), frozen);
    EXPECT_TRUE(hand->get_activeSelf()) << "still shown";
    // Told the hint alone: the director takes event 20 for a return to building, which disarms
    // every hint until the camera rests again.
    hint->OnUiEvent(Game::UiEvent(20));
    RunFrames(1);
    EXPECT_NE(HandAt(), frozen);
}

TEST_F(BuildHintTest, ACoreOnTheGridShowsTheSecondButtonAndADragFromTheTrayStopsTheDragDemonstration)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(5, 2);
    Part<Game::PlainPartA>(10, 1);
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_NO_FATAL_FAILURE(MakeHint());
    // Set directly instead of playing through that state. With it the empty grid gives mode 2,
    // where the first visit in the test above gives mode 1.
    hint->sawState13 = true;
    hint->BeginHint();
    EXPECT_EQ(hint->mode, 2) << "an empty grid after the help: drag a frame";
    ui->TakeEntry(Entry(5));
    RunFrames(1);
    EXPECT_FALSE(hint->active) << "the player drags";
    EXPECT_FALSE(hand->get_activeSelf());
    // No new BeginHint is needed: the running hint notices the cleared selection on the next frame
    // and resumes in mode 2.
    ui->ClearSelection();
    RunFrames(1);
    EXPECT_TRUE(hint->active) << "the grid is still empty: again";
    EXPECT_EQ(hint->mode, 2);

    Place(10, 0, 1);
    RunFrames(1);
    EXPECT_EQ(hint->mode, 4) << "a core on the grid";
    // The grid is empty again, yet the hint goes to mode 0 and stops instead of returning to mode
    // 2.
    ui->RemovePartAt(0, 1);
    RunFrames(1);
    EXPECT_EQ(hint->mode, 0) << "the core went";
    EXPECT_FALSE(hint->active);

    // The same part in the same cell gave mode 4 above, so this flag alone makes the difference
    // when BeginHint is called.
    hint->sawState6 = true;
    Place(10, 0, 1);
    hint->BeginHint();
    EXPECT_FALSE(hint->active) << "after a run nothing is shown";
}

TEST_F(HintsTest, TheRotationHintTapsAListedPartUntilItFacesTheWayAskedThenNeverAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartCameras());
    Part<Game::PlainPartA>(39, 1)->autoAlignMode = 1;
    ASSERT_NO_FATAL_FAILURE(Build());
    Place(39, 0, 0);
    Ref<GameObject> object = Object("RotationHint");
    // Kept inactive until the prefab and the target rotation are set, as in MakeHint.
    object->SetActive(false);
    Ref<Game::PartRotateHint> hint = object->AddComponent<Game::PartRotateHint>();
    hint->handPrefab = Object("HandPrefab");
    hint->targetRotation = 3;
    object->SetActive(true);
    RunFrames(1);
    director->SetGameState(Game::GameState::Building);
    // The wait is split so that both states are seen: after 30 frames the hint is still in state
    // 1, and 70 more bring it to state 2.
    RunFrames(30);
    EXPECT_EQ(hint->state, 1) << "the camera rested; waiting a second";
    RunFrames(70);
    ASSERT_EQ(hint->state, 2) << "pointing";
    EXPECT_EQ(hint->target.Get(), At(0, 0).Get());
    // The flag's key starts with the level's name, so it is kept per level. It is read as false
    // here so that the true after the tap can only come from the hint finishing.
    const std::string key = LevelName() + Game::PartRotateHint::kShownSuffix;
    EXPECT_FALSE(Game::ProgressStore::GetBool(S(key), false, Game::ProgressStore::LocalStore, nullptr));

    // One tap turns the part to rotation 3, which equals targetRotation; the hint sees the match
    // on the next frame and stores the flag.
    Tap(Screen(0, 0));
    ASSERT_EQ(At(0, 0)->rotation, 3);
    RunFrames(1);
    EXPECT_EQ(hint->state, 3) << "done";
    EXPECT_TRUE(Game::ProgressStore::GetBool(S(key), false, Game::ProgressStore::LocalStore, nullptr));

    // A second component in the same level has only the stored flag to go by. It must reach state
    // 3 within its first frame, without pointing, and the "(Clone)" name tells a hand it made from
    // the prefab object, which does exist.
    Ref<GameObject> again = Object("RotationHintAgain");
    again->SetActive(false);
    Ref<Game::PartRotateHint> second = again->AddComponent<Game::PartRotateHint>();
    second->handPrefab = Object("OtherHand");
    again->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(second->state, 3) << "the level's flag is set";
    EXPECT_FALSE(GameObject::Find(S("OtherHand(Clone)"))) << "no objects made";
}
}  // namespace hintstests
