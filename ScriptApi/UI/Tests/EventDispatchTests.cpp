// Event dispatch: which components receive an event, the walk up the parents, and the event data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"
#include "TestSupport/ManagedExceptions.h"

namespace uitest {
using namespace ZelvoEngine;
using namespace ZelvoEngine::UI;
using managed::New;
using managed::Ref;
using Calls = std::vector<std::string>;

namespace {
// Builds small object trees, sends click events into them and checks who answered. Click targets
// one object and returns what Execute returns, which is true once a handler is found, even if it
// never runs. ClickUpwards starts at an object and climbs its parents until one handles the click.
// The handlers are EventRecorder components that append "name:click" to the static s_Calls, so the
// tests compare that list with the calls they expect. Other tests look at the dispatcher's pooled
// lists, its checks on event data, and the data classes themselves.
bool Click(const Ref<GameObject>& target, Ref<BaseEventData> data)
{
    return EventDispatch::Execute<IPointerClickHandler>(target, std::move(data), EventDispatch::get_pointerClickHandler());
}

// Returns the object whose handler took the click, or null when the start is null. Each call makes
// its own event data, so nested walks share none.
Ref<GameObject> ClickUpwards(const Ref<GameObject>& root)
{
    return EventDispatch::ExecuteUpwards<IPointerClickHandler>(root, New<PointerEventData>(),
                                                               EventDispatch::get_pointerClickHandler());
}
}  // namespace

using EventDispatchTest = UITest;

// A component receives the click only if it implements the handler interface, is enabled and sits
// on an active object. Each object below breaks at most one of these conditions.
TEST_F(EventDispatchTest, OnlyActiveHandlersOfActiveObjectsReceiveTheEvent) {
    Ref<GameObject> enabled = MakeObject("Enabled");
    Add<EventRecorder>(enabled);
    Ref<GameObject> disabled = MakeObject("Disabled");
    Add<EventRecorder>(disabled)->set_enabled(false);
    Ref<GameObject> inactive = MakeObject("Inactive");
    Add<EventRecorder>(inactive);
    inactive->SetActive(false);
    Ref<GameObject> plain = MakeObject("Plain");
    Add<Widget>(plain);

    EXPECT_TRUE(Click(enabled, New<PointerEventData>()));
    EXPECT_FALSE(Click(disabled, New<PointerEventData>()));
    EXPECT_FALSE(Click(inactive, New<PointerEventData>()));
    EXPECT_FALSE(Click(plain, New<PointerEventData>()));
    // A null target answers false instead of throwing.
    EXPECT_FALSE(Click(Ref<GameObject>(), New<PointerEventData>()));
    // One entry after five clicks shows that the other four reached no recorder.
    EXPECT_EQ(EventRecorder::s_Calls, Calls{"Enabled:click"});
}

TEST_F(EventDispatchTest, HandlersRunInComponentOrderAndAThrowingOneIsLoggedWithoutStoppingTheRest) {
    Ref<GameObject> target = MakeObject("Target");
    // The throwing recorder comes first, so the click must get past its exception to reach the
    // recorder added after the Widget.
    Add<EventRecorder>(target)->m_Throw = true;
    Add<Widget>(target);
    Add<EventRecorder>(target);

    EXPECT_TRUE(Click(target, New<PointerEventData>()));
    // Two entries from two recorders: the throwing one records its call before it throws. The
    // outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(EventRecorder::s_Calls, (Calls{"Target:click", "Target:click"}));
    EXPECT_TRUE(m_Log.Contains("handler failed"));
}

// Execute checks the data's class for each handler. A mismatch is turned into a log entry, while
// null passes the check and reaches the handler as null.
TEST_F(EventDispatchTest, DataOfTheWrongClassIsLoggedAndSkipsTheHandlerWhileNullDataStaysNull) {
    Ref<GameObject> target = MakeObject("Target");
    Add<EventRecorder>(target);

    EXPECT_TRUE(Click(target, New<AxisEventData>()));  // handlers were found, though none ran
    EXPECT_TRUE(EventRecorder::s_Calls.empty());
    EXPECT_TRUE(m_Log.Contains("AxisEventData"));

    EXPECT_TRUE(Click(target, Ref<BaseEventData>()));
    EXPECT_EQ(EventRecorder::s_Calls, Calls{"Target:click"});
    // One element only: the click with AxisEventData added nothing here, and the click with null
    // data added true.
    EXPECT_EQ(EventRecorder::s_DataWasNull, std::vector<bool>{true});
    EXPECT_TRUE(EventDispatch::ValidateEventData<PointerEventData>(Ref<BaseEventData>()).IsNull());
    // Called directly, the check throws. A plain BaseEventData is refused too, because it is not a
    // PointerEventData although the reverse holds.
    EXPECT_MANAGED_THROW(EventDispatch::ValidateEventData<PointerEventData>(New<BaseEventData>()), managed::ArgumentException);
}

// Leaf has only a Widget, so the walk moves on to Parent, which handles the click and ends it.
// Grandparent could handle it as well but gets no call.
TEST_F(EventDispatchTest, ExecuteUpwardsStopsAtTheNearestHandlingAncestor) {
    Ref<GameObject> grandparent = MakeObject("Grandparent");
    Add<EventRecorder>(grandparent);
    Ref<GameObject> parent = MakeObject("Parent", grandparent.Get());
    Add<EventRecorder>(parent);
    Ref<GameObject> leaf = MakeObject("Leaf", parent.Get());
    Add<Widget>(leaf);

    EXPECT_EQ(ClickUpwards(leaf).Get(), parent.Get());
    EXPECT_EQ(EventRecorder::s_Calls, Calls{"Parent:click"});
    EXPECT_TRUE(ClickUpwards(Ref<GameObject>()).IsNull());
}

TEST_F(EventDispatchTest, AWalkStartedFromAHandlerLeavesTheOuterWalkOnItsOwnObjects) {
    // Outer walk: Leaf (no handler) -> Parent (handler). Parent's handler walks a deeper chain
    // elsewhere; the outer walk must still answer Parent, and every pooled list comes back.
    Ref<GameObject> parent = MakeObject("Parent");
    Add<EventRecorder>(parent);
    Ref<GameObject> leaf = MakeObject("Leaf", parent.Get());
    Ref<GameObject> top = MakeObject("Top");
    Add<EventRecorder>(top);
    Ref<GameObject> middle = MakeObject("Middle", top.Get());
    Ref<GameObject> bottom = MakeObject("Bottom", middle.Get());

    // The pools are static and may already hold lists from earlier tests, so the idle counts are
    // compared with these starting values, not with fixed numbers.
    int32_t chainsBefore = EventDispatch::TransformChainPool().get_countInactive();
    int32_t handlerListsBefore = EventDispatch::HandlerListPool().get_countInactive();
    Ref<GameObject> innerAnswer;
    // The callback runs for every recorder that is clicked, Top's included. Without the name test,
    // Top's click would start another walk from Bottom, which would click Top again without end.
    // It captures locals by reference, so it must not run after this test body ends.
    EventRecorder::s_OnClick = [&](EventRecorder& recorder) {
        if (recorder.get_gameObject()->get_name()->ToUtf8() == "Parent") innerAnswer = ClickUpwards(bottom);
    };

    EXPECT_EQ(ClickUpwards(leaf).Get(), parent.Get());
    // The inner walk goes Bottom, Middle, Top and answers Top, while the outer one still answers
    // Parent. If both walks used one shared chain list, the inner walk would overwrite the outer
    // one's objects.
    EXPECT_EQ(innerAnswer.Get(), top.Get());
    // Parent's entry comes first because a recorder notes its call before it runs s_OnClick.
    EXPECT_EQ(EventRecorder::s_Calls, (Calls{"Parent:click", "Top:click"}));
    // Both walks gave their lists back (the nested one may have created one more of each).
    EXPECT_GE(EventDispatch::TransformChainPool().get_countInactive(), chainsBefore);
    // No list is still out once both walks have ended. A list that was never returned would leave
    // this count above zero.
    EXPECT_EQ(EventDispatch::TransformChainPool().get_countActive(), 0);
    EXPECT_EQ(EventDispatch::HandlerListPool().get_countActive(), 0);
    EXPECT_GE(EventDispatch::HandlerListPool().get_countInactive(), handlerListsBefore);
}

TEST_F(EventDispatchTest, ExecuteUpwardsPassesOverInactiveObjectsAndDisabledHandlers) {
    Ref<GameObject> root = MakeObject("Root");
    Add<EventRecorder>(root);
    Ref<GameObject> disabled = MakeObject("DisabledHandler", root.Get());
    Add<EventRecorder>(disabled)->set_enabled(false);
    Ref<GameObject> inactive = MakeObject("InactiveHandler", disabled.Get());
    Add<EventRecorder>(inactive);
    Ref<GameObject> child = MakeObject("Child", inactive.Get());
    Add<EventRecorder>(child);
    // Child stays enabled and is not switched off itself, but it becomes inactive along with its
    // parent, so its recorder must be passed over too.
    inactive->SetActive(false);

    // The walk goes Child, InactiveHandler, DisabledHandler, Root. The first two are inactive, the
    // third has its recorder disabled, and Root answers.
    EXPECT_EQ(ClickUpwards(child).Get(), root.Get());
    EXPECT_EQ(EventRecorder::s_Calls, Calls{"Root:click"});
    EXPECT_EQ(ClickUpwards(disabled).Get(), root.Get());
    EXPECT_EQ(EventRecorder::s_Calls, (Calls{"Root:click", "Root:click"}));
    // Objects that yield no handler must return their pooled lists as well; both walks passed over
    // such objects.
    EXPECT_EQ(ComponentListPool::Pool().get_countActive(), 0);
    EXPECT_EQ(EventDispatch::HandlerListPool().get_countActive(), 0);
}

// GetEventHandler climbs the parents as ExecuteUpwards does, but only reports the object it finds
// and sends no event.
TEST_F(EventDispatchTest, GetEventHandlerPassesOverInactiveObjectsToTheFirstActiveHandlingAncestor) {
    Ref<GameObject> root = MakeObject("Root");
    Add<EventRecorder>(root);
    Ref<GameObject> inactive = MakeObject("InactiveHandler", root.Get());
    Add<EventRecorder>(inactive);
    Ref<GameObject> child = MakeObject("Child", inactive.Get());
    inactive->SetActive(false);

    EXPECT_EQ(EventDispatch::GetEventHandler<IPointerClickHandler>(child).Get(), root.Get());
    // No object in this chain handles submit, so the search runs off the top and yields null.
    EXPECT_TRUE(EventDispatch::GetEventHandler<ISubmitHandler>(child).IsNull());
    EXPECT_TRUE(EventDispatch::GetEventHandler<IPointerClickHandler>(Ref<GameObject>()).IsNull());
    EXPECT_TRUE(EventDispatch::CanHandle<IPointerDownHandler>(root));
    EXPECT_TRUE(EventRecorder::s_Calls.empty());  // finding handlers calls none
}

// The caller supplies the list that handlers are collected into, and a null one raises
// ArgumentException.
TEST_F(EventDispatchTest, CollectingIntoNoListIsAnArgumentError) {
    Ref<GameObject> target = MakeObject("Target");
    EXPECT_MANAGED_THROW(EventDispatch::CollectHandlers<IPointerClickHandler>(target, Ref<EventDispatch::HandlerList>()),
                         managed::ArgumentException);
}

// Every field compared below starts with a value that differs from its cleared one, so a field
// that Clear forgot would show. The normal is the exception to zeroing: it goes from (1, 0, 0) to
// (0, 1, 0).
TEST(EventDataTest, ClearingARaycastResultLeavesOnlyTheNormalPointingUp) {
    RaycastResult result;
    result.distance = 3;
    result.index = 2;
    result.depth = 5;
    result.sortingLayer = 7;
    result.sortingOrder = -1;
    result.worldPosition = Vector3{1, 2, 3};
    result.worldNormal = Vector3{1, 0, 0};
    result.screenPosition = Vector2{4, 5};
    result.Clear();
    EXPECT_EQ(result.distance, 0);
    EXPECT_EQ(result.index, 0);
    EXPECT_EQ(result.depth, 0);
    EXPECT_EQ(result.sortingLayer, 0);
    EXPECT_EQ(result.sortingOrder, 0);
    EXPECT_EQ(result.worldPosition.get_sqrMagnitude(), 0);
    EXPECT_EQ(result.screenPosition.get_sqrMagnitude(), 0);
    EXPECT_EQ(result.worldNormal.x, 0);
    EXPECT_EQ(result.worldNormal.y, 1);
    EXPECT_EQ(result.worldNormal.z, 0);
    EXPECT_FALSE(result.get_isValid());
    // New event data starts with the same upward normal, without a call to Clear.
    EXPECT_EQ(New<PointerEventData>()->pointerCurrentRaycast.worldNormal.y, 1);
}

// Setting First twice changes nothing the second time, so lastPress is still null. Setting Second
// then moves First into lastPress. Without the check for the same object, the repeated call would
// already have put First there.
TEST_F(EventDispatchTest, PointerPressKeepsLastPressForTheSameObjectAndMovesTheOldOneOtherwise) {
    Ref<GameObject> first = MakeObject("First");
    Ref<GameObject> second = MakeObject("Second");
    auto data = New<PointerEventData>();
    data->set_pointerPress(first);
    data->set_pointerPress(first);
    EXPECT_TRUE(data->get_lastPress().IsNull());
    data->set_pointerPress(second);
    EXPECT_EQ(data->get_pointerPress().Get(), second.Get());
    EXPECT_EQ(data->get_lastPress().Get(), first.Get());
}

}  // namespace uitest
