// The canvas update registry, the colour records and tweens, and layout rebuilding and queries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/ColorBlock.h"
#include "ScriptApi/UI/ColorTween.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/LayoutUtility.h"
#include "ScriptApi/UI/Tests/CanvasUITestScripts.h"

namespace uitest
{
namespace
{
using managed::Ref;
using ZelvoEngine::Color;
using ZelvoEngine::GameObject;
using ZelvoEngine::RectTransform;
using ZelvoEngine::UI::CanvasUpdate;
using ZelvoEngine::UI::CanvasUpdateRegistry;
using ZelvoEngine::UI::ICanvasElement;
using ZelvoEngine::UI::LayoutUtility;
using ZelvoEngine::UI::LayoutRebuilder;

class CanvasUpdateTest : public CanvasUITest
{
protected:
    Ref<RebuildRecorder> Recorder(const char* name, const Ref<GameObject>& parent = nullptr)
    {
        return Add<RebuildRecorder>(MakeRect(name, parent));
    }
    // The registry queues by interface, so the recorder is passed on as an ICanvasElement.
    static void QueueLayout(const Ref<RebuildRecorder>& element)
    {
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Ref<ICanvasElement>(element.Get()));
    }
    static void QueueGraphic(const Ref<RebuildRecorder>& element)
    {
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Ref<ICanvasElement>(element.Get()));
    }
    // Inside the tests of this fixture this hides the free RectOf of the same name.
    static Ref<RectTransform> RectOf(const Ref<GameObject>& gameObject)
    {
        return managed::As<RectTransform>(gameObject->get_transform());
    }
    std::vector<std::string>& Rebuilds() { return RebuildRecorder::s_Rebuilds; }
};

TEST_F(CanvasUpdateTest, LayoutRebuildsParentsFirstStageByStage)
{
    Ref<RebuildRecorder> parent = Recorder("parent");
    Ref<RebuildRecorder> child = Recorder("child", parent->get_gameObject());
    // The child is queued ahead of its parent, so the order expected below can only come from
    // sorting by depth and not from the order of registration.
    QueueLayout(child);
    QueueLayout(parent);
    QueueLayout(child);  // once is enough
    RunCanvasUpdate();
    // Each layout stage, 0 to 2, visits the whole queue before the next begins, so both elements
    // finish stage 0 before either enters stage 1.
    EXPECT_EQ(Rebuilds(), (std::vector<std::string>{"parent:0", "child:0", "parent:1", "child:1", "parent:2", "child:2"}));

    Ref<CanvasUpdateRegistry> registry = CanvasUpdateRegistry::get_instance();
    // The pass has to leave both queues empty and both rebuilding flags down, or later
    // registrations would be taken as made during a rebuild.
    EXPECT_EQ(registry->GetLayoutQueueCount(), 0);
    EXPECT_EQ(registry->GetGraphicQueueCount(), 0);
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingGraphics());
}

TEST_F(CanvasUpdateTest, GraphicsRebuildOncePerStageAndDestroyedOnesAreSkipped)
{
    Ref<RebuildRecorder> kept = Recorder("kept");
    Ref<RebuildRecorder> gone = Recorder("gone");
    QueueGraphic(kept);
    QueueGraphic(kept);
    QueueGraphic(gone);
    // Destroyed after it was queued, so the update meets an entry whose object is gone. It has to
    // pass over it without a rebuild and without a log message.
    DestroyGameObjectOf(*gone);
    RunCanvasUpdate();
    // Graphic elements get stages 3 and 4 only, and the double registration of kept does not
    // double them.
    EXPECT_EQ(Rebuilds(), (std::vector<std::string>{"kept:3", "kept:4"}));
    EXPECT_EQ(m_Log.Count(), 0u);
}

TEST_F(CanvasUpdateTest, GraphicQueuingDuringGraphicRebuildWaitsForTheNextFrame)
{
    Ref<RebuildRecorder> first = Recorder("first");
    Ref<RebuildRecorder> late = Recorder("late");
    Ref<RebuildRecorder> layoutLate = Recorder("layoutLate");
    // The address comparison limits the queuing to the first recorder, so the late ones do not
    // queue anything when their own turn comes. Stage 0 adds to the layout queue and stage 3 tries
    // to add to the graphic queue.
    RebuildRecorder::s_OnRebuild = [&](RebuildRecorder& self, CanvasUpdate stage) {
        if (&self == first.Get() && stage == CanvasUpdate::PreRender)
            QueueGraphic(late);
        if (&self == first.Get() && stage == CanvasUpdate::Prelayout)
            QueueLayout(layoutLate);
    };
    QueueLayout(first);
    QueueGraphic(first);
    RunCanvasUpdate();
    // The graphic registration made during a graphic stage is turned down with one message, which
    // is why late is missing from the list below.
    EXPECT_EQ(m_Log.CountContaining("graphic rebuild"), 1u);
    // The layout registration during the layout stages is accepted and rebuilt at once.
    EXPECT_EQ(Rebuilds(), (std::vector<std::string>{"first:0", "layoutLate:0", "first:1", "layoutLate:1", "first:2",
                                                    "layoutLate:2", "first:3", "first:4"}));

    // Cleared so that the next frame shows only what is queued here by hand.
    RebuildRecorder::s_OnRebuild = nullptr;
    Rebuilds().clear();
    // Registered outside a rebuild this time, so it is accepted and gets both graphic stages.
    QueueGraphic(late);
    RunCanvasUpdate();
    EXPECT_EQ(Rebuilds(), (std::vector<std::string>{"late:3", "late:4"}));
}

TEST_F(CanvasUpdateTest, AThrowingElementIsLoggedAndThePassGoesOn)
{
    Ref<RebuildRecorder> failing = Recorder("failing");
    Ref<RebuildRecorder> next = Recorder("next");
    RebuildRecorder::s_OnRebuild = [&](RebuildRecorder& self, CanvasUpdate) {
        if (&self == failing.Get())
            managed::Throw<managed::InvalidOperationException>("rebuild failed");
    };
    QueueGraphic(failing);
    QueueGraphic(next);
    RunCanvasUpdate();
    // The element throws once in stage 3 and once in stage 4, hence two messages. A failure costs
    // it neither its place in the queue nor its next stage, and the element after it still runs in
    // both.
    EXPECT_EQ(m_Log.CountContaining("rebuild failed"), 2u);
    EXPECT_EQ(Rebuilds(), (std::vector<std::string>{"failing:3", "next:3", "failing:4", "next:4"}));
}

// The queue may hold an element's only reference; the element outlives its queue entry for as long
// as it is being asked or rebuilt (the sanitizer catches a freed one).
TEST_F(CanvasUpdateTest, AnElementOnlyTheQueueHoldsOutlivesLosingItsPlaceWhileItRuns)
{
    // The local reference ends when the lambda returns, which leaves the queue as the only holder
    // of the element.
    auto queueElement = [] {
        auto element = managed::New<QueuedElement>();
        element->m_Name = managed::String::FromUtf8("queued");
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Ref<ICanvasElement>(element.Get()));
    };
    struct Case
    {
        const char* name;
        std::function<void()> hook;
        std::vector<std::string> expected;
    };
    // Both hooks exchange this to false on first use, so each acts once per case; without that the
    // nested update would start a further one each time it reached stage 3.
    bool once = true;
    const std::vector<Case> cases = {
        // Its rebuild runs the update again, which rebuilds and empties the queue under the walk.
        {"an update from inside its rebuild",
         [&] {
             // The outer stage 3 calls this hook before it writes its entry. The nested update
             // then logs its own 3 and 4 and empties the queue, so the outer "queued:3" lands last
             // and no outer 4 follows.
             QueuedElement::s_OnRebuild = [&](QueuedElement&, CanvasUpdate stage) {
                 if (stage == CanvasUpdate::PreRender && std::exchange(once, false))
                     ZelvoEngine::Canvas::SendWillRenderCanvases();
             };
         },
         {"queued:asked", "queued:asked", "queued:asked", "queued:asked", "queued:3", "queued:asked", "queued:4",
          "queued:3"}},
        // Asked whether it is destroyed, it leaves the queue.
        {"unregistering itself when asked",
         [&] {
             // The queue drops its reference while IsDestroyed is still running, and IsDestroyed
             // reads m_Name after this hook. The single "asked" entry shows that this read worked
             // and that no rebuild followed.
             QueuedElement::s_OnAsked = [&](QueuedElement& self) {
                 if (std::exchange(once, false))
                     CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Ref<ICanvasElement>(&self));
             };
         },
         {"queued:asked"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        once = true;
        Rebuilds().clear();
        // The hook is installed before the element is queued, so it covers the very first question
        // the update asks.
        test.hook();
        queueElement();
        RunCanvasUpdate();
        // Cleared before the checks, so this case's hook cannot act in the next one.
        QueuedElement::s_OnRebuild = nullptr;
        QueuedElement::s_OnAsked = nullptr;
        EXPECT_EQ(Rebuilds(), test.expected);
        EXPECT_EQ(CanvasUpdateRegistry::get_instance()->GetGraphicQueueCount(), 0);
        // Adds the first logged message to the failure text, and reads it only when there is one.
        EXPECT_EQ(m_Log.Count(), 0u) << (m_Log.Count() > 0 ? m_Log.Messages()[0] : "");
    }
}

TEST_F(CanvasUpdateTest, ColourTweenModesAndTheDefaultBlock)
{
    using namespace ZelvoEngine::UI;
    Color received;
    ColorTween tween;
    tween.m_StartColor = Color(1, 0, 0, 0);
    tween.m_TargetColor = Color(0, 1, 0, 1);
    tween.ApplyProgress(0.5f);  // no target: nothing happens
    tween.AddOnChangedCallback(ZelvoEngine::EventAction<Color>::FromCallable(&received, [&received](Color c) { received = c; }));
    ASSERT_TRUE(tween.HasTarget());

    // Alpha mode keeps the start's red, green and blue and moves only the alpha: halfway from 0 to
    // 1 is 0.5.
    tween.m_TweenMode = ColorTweenMode::Alpha;
    tween.ApplyProgress(0.5f);
    EXPECT_EQ(received, Color(1, 0, 0, 0.5f));
    // RGB mode does the reverse. Red goes from 1 to 0.5 and green from 0 to 0.5, while the alpha
    // stays at the start's 0.
    tween.m_TweenMode = ColorTweenMode::RGB;
    tween.ApplyProgress(0.5f);
    EXPECT_EQ(received, Color(0.5f, 0.5f, 0, 0));
    tween.m_TweenMode = ColorTweenMode::All;
    // Progress 2 counts as 1, so the result is the target itself and not a colour beyond it.
    tween.ApplyProgress(2.0f);  // clamped
    EXPECT_EQ(received, Color(0, 1, 0, 1));

    // The defaults are 8-bit channel values divided by 255, and the disabled colour differs from
    // the pressed one only in its alpha.
    const ColorBlock block = ColorBlock::get_defaultColorBlock();
    EXPECT_EQ(block.m_NormalColor, Color(1, 1, 1, 1));
    EXPECT_EQ(block.m_HighlightedColor, Color(245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1));
    EXPECT_EQ(block.m_PressedColor, Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1));
    EXPECT_EQ(block.m_DisabledColor, Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f));
    EXPECT_EQ(block.m_ColorMultiplier, 1.0f);
    EXPECT_EQ(block.m_FadeDuration, 0.1f);
}

TEST_F(CanvasUpdateTest, MarkingQueuesTheTopmostLayoutGroup)
{
    Ref<GameObject> outer = MakeRect("outer");
    Add<EmptyLayoutGroup>(outer);
    Ref<GameObject> inner = MakeRect("inner", outer);
    Add<EmptyLayoutGroup>(inner);
    Ref<GameObject> leaf = MakeRect("leaf", inner);
    Ref<CanvasUpdateRegistry> registry = CanvasUpdateRegistry::get_instance();
    // Runs off whatever building the objects may have queued, so the count below covers the two
    // marks alone.
    RunCanvasUpdate();

    // The search climbs from leaf through inner to outer, the highest group in the chain. Marking
    // inner ends at the same root, so the queue holds one entry and not two.
    LayoutRebuilder::MarkLayoutForRebuild(RectOf(leaf));
    LayoutRebuilder::MarkLayoutForRebuild(RectOf(inner));  // the same root
    EXPECT_EQ(registry->GetLayoutQueueCount(), 1);
    RunCanvasUpdate();

    Ref<GameObject> lone = MakeRect("lone");
    // An object with no layout group on it or above it queues nothing, and neither does a null
    // rect.
    LayoutRebuilder::MarkLayoutForRebuild(RectOf(lone));
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_EQ(registry->GetLayoutQueueCount(), 0);
}

TEST_F(CanvasUpdateTest, SizeQueriesCombineElementsByPriority)
{
    Ref<GameObject> object = MakeRect("element");
    Ref<RectTransform> rect = RectOf(object);
    Ref<SizedElement> low = Add<SizedElement>(object);
    Ref<SizedElement> equal = Add<SizedElement>(object);
    Ref<SizedElement> disabled = Add<SizedElement>(object);
    low->m_Preferred = 40;
    low->m_Min = 5;
    equal->m_Preferred = 60;  // equal priority: the larger value wins
    disabled->m_Preferred = 500;
    disabled->set_enabled(false);
    // Of 40 and 60 at priority 0 the larger is taken; the disabled element's 500 does not count.
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect), 60);
    // The other enabled element leaves its minimum at -1, which means no opinion, so 5 stands.
    EXPECT_EQ(LayoutUtility::GetMinWidth(rect), 5);
    EXPECT_EQ(LayoutUtility::GetFlexibleHeight(rect), 0);  // nobody has an opinion

    Ref<ZelvoEngine::UI::LayoutElement> element = Add<ZelvoEngine::UI::LayoutElement>(object);
    element->set_preferredWidth(10);  // priority 1 wins even when smaller
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rect, 0), 10);
    EXPECT_EQ(LayoutUtility::GetMinSize(rect, 0), 5);  // -1 leaves the minimum to the others

    element->set_minWidth(30);  // preferred is never below min
    // The preferred width by itself is still 10, but the minimum of 30 lifts the answer to 30.
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect), 30);

    const auto selector = LayoutUtility::PropertySelector::FromCallable(
        &rect, [](Ref<ZelvoEngine::UI::ILayoutElement> e) { return e->get_preferredWidth(); });
    // A null rect gives 0 even though the default passed in is 77.
    EXPECT_EQ(LayoutUtility::GetLayoutProperty(nullptr, selector, 77), 0);
}

// The combined query the layout groups use gives, on each axis, what the three single queries give.
TEST_F(CanvasUpdateTest, CombinedSizeQueryMatchesTheSingleQueries)
{
    struct Spec
    {
        float min, preferred, flexible;
        int32_t priority;
        bool enabled;
    };
    struct Case
    {
        const char* name;
        std::vector<Spec> elements;
        bool withLayoutElement;  // widths 10/-1/2 and heights -1/50/-1 at priority 1
        LayoutUtility::Sizes width, height;
    };
    // In the second case the minimum is 5 because the other element has no opinion, the preferred
    // size is the larger of 40 and 60, and 3 is the only flexible value; the disabled 90, 500 and
    // 9 are ignored. In the third, priority 2 turns the preferred 40 into 20, while its -1 for the
    // other two leaves them to the lower element's 5 and 1.
    const std::vector<Case> cases = {
        {"none", {}, false, {0, 0, 0}, {0, 0, 0}},
        {"equal priority: largest; disabled ignored",
         {{5, 40, -1, 0, true}, {-1, 60, 3, 0, true}, {90, 500, 9, 0, false}},
         false,
         {5, 60, 3},
         {5, 60, 3}},
        {"higher priority wins even smaller; no opinion defers",
         {{5, 40, 1, 0, true}, {-1, 20, -1, 2, true}},
         false,
         {5, 20, 1},
         {5, 20, 1}},
        {"preferred raised to the minimum", {{70, 40, -1, 0, true}}, false, {70, 70, 0}, {70, 70, 0}},
        {"axes read apart", {{4, 30, 6, 0, true}}, true, {10, 30, 2}, {4, 50, 6}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets an object of its own, so elements from earlier cases cannot affect its
        // sizes.
        Ref<GameObject> object = MakeRect(c.name);
        Ref<RectTransform> rect = RectOf(object);
        for (const Spec& spec : c.elements)
        {
            // A SizedElement gives the same three values for width and height, so only the case
            // with a LayoutElement expects the axes to differ.
            Ref<SizedElement> element = Add<SizedElement>(object);
            element->m_Min = spec.min;
            element->m_Preferred = spec.preferred;
            element->m_Flexible = spec.flexible;
            element->m_Priority = spec.priority;
            element->set_enabled(spec.enabled);
        }
        if (c.withLayoutElement)
        {
            Ref<ZelvoEngine::UI::LayoutElement> element = Add<ZelvoEngine::UI::LayoutElement>(object);
            // These values have priority 1 and beat the element's 4, 30 and 6 where they are set.
            // The width becomes 10, 30, 2 and the height 4, 50, 6, so a query that mixed up the
            // axes would fail.
            element->set_minWidth(10);
            element->set_flexibleWidth(2);
            element->set_preferredHeight(50);
        }
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const LayoutUtility::Sizes expected = axis == 0 ? c.width : c.height;
            const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(rect, axis);
            EXPECT_EQ(sizes.min, expected.min) << "axis " << axis;
            EXPECT_EQ(sizes.preferred, expected.preferred) << "axis " << axis;
            EXPECT_EQ(sizes.flexible, expected.flexible) << "axis " << axis;
            // Checked against the single queries as well as the literal values, so the two ways of
            // asking cannot drift apart.
            EXPECT_EQ(sizes.min, LayoutUtility::GetMinSize(rect, axis)) << "axis " << axis;
            EXPECT_EQ(sizes.preferred, LayoutUtility::GetPreferredSize(rect, axis)) << "axis " << axis;
            EXPECT_EQ(sizes.flexible, LayoutUtility::GetFlexibleSize(rect, axis)) << "axis " << axis;
        }
    }
    // A null rect is accepted here too and answers with zeros.
    const LayoutUtility::Sizes missing = LayoutUtility::GetSizes(nullptr, 0);
    EXPECT_EQ(missing.min + missing.preferred + missing.flexible, 0);
}
}  // namespace
}  // namespace uitest
