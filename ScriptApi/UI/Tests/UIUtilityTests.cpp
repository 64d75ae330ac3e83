// The UI behaviour base and the generic helpers: pools, the indexed collection and the setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/IndexedCollection.h"
#include "ScriptApi/UI/InstancePool.h"
#include "ScriptApi/UI/SetPropertyUtility.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"
#include "TestSupport/ManagedExceptions.h"

namespace uitest {
using namespace ZelvoEngine;
using namespace ZelvoEngine::UI;
using managed::New;
using managed::Ref;
using managed::String;
using ComponentList = ComponentListPool::ComponentList;

TEST_F(UITest, IsActiveNeedsTheComponentEnabledAndItsObjectActive) {
    Ref<Widget> widget = MakeWidget("Widget");
    EXPECT_TRUE(widget->IsActive());
    // Each condition is switched off while the other holds, so neither can hide a failure of the
    // other.
    widget->set_enabled(false);
    EXPECT_FALSE(widget->IsActive());
    widget->set_enabled(true);
    widget->get_gameObject()->SetActive(false);
    EXPECT_FALSE(widget->IsActive());
    widget->get_gameObject()->SetActive(true);
    EXPECT_TRUE(widget->IsActive());
}

TEST_F(UITest, IsDestroyedOnceTheEngineObjectIsGoneWhileTheReferenceLives) {
    Ref<Widget> widget = MakeWidget("Doomed");
    EXPECT_FALSE(widget->IsDestroyed());
    DestroyGameObjectOf(*widget);
    // The reference itself must still be set, otherwise the next line would be a call on null and
    // not a question to a destroyed object.
    ASSERT_FALSE(widget.IsNull());
    EXPECT_TRUE(widget->IsDestroyed());
}

TEST_F(UITest, APoolCreatesOnFirstGetAndHandsBackTheReleasedElement) {
    std::vector<std::string> seen;
    // The two callables are given different addresses as their first argument. The second is one
    // past the end of seen, which may be formed but must not be read through.
    auto pool = New<InstancePool<ComponentList>>(
        InstancePool<ComponentList>::Action::FromCallable(&seen, [&seen](Ref<ComponentList>) { seen.push_back("get"); }),
        InstancePool<ComponentList>::Action::FromCallable(&seen + 1, [&seen](Ref<ComponentList>) { seen.push_back("release"); }));
    Ref<ComponentList> first = pool->Get();
    EXPECT_EQ(pool->get_countAll(), 1);
    EXPECT_EQ(pool->get_countActive(), 1);
    pool->Release(first);
    EXPECT_EQ(pool->get_countInactive(), 1);
    // The same pointer comes back, so the total stays at 1, while the get action runs a second
    // time for the reused list.
    EXPECT_EQ(pool->Get().Get(), first.Get());
    EXPECT_EQ(pool->get_countAll(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"get", "release", "get"}));
}

TEST_F(UITest, ReleasingTheTopElementAgainIsLoggedAndRefused) {
    auto pool = New<InstancePool<ComponentList>>();
    Ref<ComponentList> list = pool->Get();
    pool->Release(list);
    // The second release finds the list already on top of the pool. Had it been accepted, the
    // inactive count would be 2 and the two Gets below would hand out one list twice.
    pool->Release(list);
    EXPECT_TRUE(m_Log.Contains("already released to pool"));
    EXPECT_EQ(pool->get_countInactive(), 1);
    Ref<ComponentList> a = pool->Get();
    Ref<ComponentList> b = pool->Get();
    EXPECT_NE(a.Get(), b.Get());  // two users never share one list
}

TEST_F(UITest, ComponentListsComeBackEmptyAndEveryDepthIsReturned) {
    InstancePool<ComponentList>& pool = ComponentListPool::Pool();
    // The pool is static and shared with other tests, so it may already hold lists; the expected
    // count has to start from what is there.
    int32_t inactiveBefore = pool.get_countInactive();
    Ref<Widget> widget = MakeWidget("Filled");

    // A recursive pass holds one list per level and releases them in reverse.
    std::vector<Ref<ComponentList>> held;
    for (int depth = 0; depth < 4; ++depth) {
        held.push_back(ComponentListPool::Get());
        held.back()->Add(Ref<ZelvoEngine::Component>(widget));
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) ComponentListPool::Release(*it);
    // Four lists are out at once and come from the pool first. With 1 inactive before, 3 are
    // created and 4 return; with 6 before, 4 are borrowed and the count is 6 again. The result is
    // the larger of the two numbers.
    EXPECT_EQ(pool.get_countInactive(), inactiveBefore > 4 ? inactiveBefore : 4);

    // The lists are kept while the loop runs, so four different ones are examined; releasing each
    // at once could show the same list four times. At least four are inactive here, so these are
    // used lists and their emptiness comes from the pool's cleaning.
    for (int depth = 0; depth < 4; ++depth) {
        Ref<ComponentList> again = ComponentListPool::Get();
        EXPECT_EQ(again->get_Count(), 0);
        held[static_cast<size_t>(depth)] = again;
    }
    for (Ref<ComponentList>& list : held) ComponentListPool::Release(list);
}

class IndexedCollectionTest : public UITest {
protected:
    using Names = IndexedCollection<Ref<String>>;
    // Member initialisers run after the base constructor, so the scripting engine is already
    // started when these strings are made. That is why the class derives from UITest.
    Ref<String> a = String::FromUtf8("a"), b = String::FromUtf8("b"), c = String::FromUtf8("c");

    // Joins the elements in list order and also asks for the index of each one, so every call
    // checks that the list and its lookup agree. This relies on the elements being distinct.
    static std::string Contents(Names& names) {
        std::string text;
        for (int32_t i = 0; i < names.get_Count(); ++i) {
            text += names.get_Item(i)->ToUtf8();
            EXPECT_EQ(names.IndexOf(names.get_Item(i)), i);
        }
        return text;
    }
};

TEST_F(IndexedCollectionTest, RemovalMovesTheLastElementIntoTheGap) {
    auto names = New<Names>();
    EXPECT_TRUE(names->Add(a));
    EXPECT_TRUE(names->Add(b));
    EXPECT_TRUE(names->Add(c));
    EXPECT_FALSE(names->Add(b));
    EXPECT_EQ(Contents(*names), "abc");

    // From a, b, c the last element c moves to place 0 and the list shrinks to c, b. Removal is
    // cheap but does not keep the order.
    EXPECT_TRUE(names->Remove(a));
    EXPECT_FALSE(names->Remove(a));
    EXPECT_EQ(Contents(*names), "cb");
    EXPECT_EQ(names->IndexOf(c), 0);
    EXPECT_EQ(names->IndexOf(a), -1);
    EXPECT_FALSE(names->Contains(a));

    // Replacing b at place 1 must also drop b from the lookup, which the Contains check below
    // confirms.
    names->set_Item(1, a);
    EXPECT_EQ(Contents(*names), "ca");
    EXPECT_FALSE(names->Contains(b));
}

TEST_F(IndexedCollectionTest, RemoveAllExaminesTheElementMovedIntoPlaceAndSortReindexes) {
    auto names = New<Names>();
    Ref<String> d = String::FromUtf8("d");
    for (const Ref<String>& name : {a, b, c, d}) names->Add(name);
    // a goes, d moves into place 0 and goes too, then c moves there and stays.
    names->RemoveAll(managed::Predicate<Ref<String>>::FromCallable(
        &names, [](Ref<String> s) { return s->ToUtf8() == "a" || s->ToUtf8() == "d"; }));
    EXPECT_EQ(Contents(*names), "cb");

    // Sorting moves both elements, so the index check inside Contents would fail if the lookup
    // still held the old places.
    names->Sort(managed::Comparison<Ref<String>>::FromCallable(
        &names, [](Ref<String> x, Ref<String> y) { return x->ToUtf8().compare(y->ToUtf8()); }));
    EXPECT_EQ(Contents(*names), "bc");

    EXPECT_MANAGED_THROW(names->Insert(0, a), managed::NotSupportedException);
    names->Clear();
    EXPECT_EQ(names->get_Count(), 0);
    EXPECT_FALSE(names->Contains(b));
}

TEST(SetPropertyUtilityTest, SettersStoreAndAnswerTrueOnlyForAChange) {
    using namespace SetPropertyUtility;
    float number = 1.5f;
    EXPECT_FALSE(SetValue(number, 1.5f));
    EXPECT_TRUE(SetValue(number, 2.0f));
    EXPECT_EQ(number, 2.0f);

    Ref<String> text;
    // Null to null is no change.
    EXPECT_FALSE(SetReference(text, Ref<String>()));
    EXPECT_TRUE(SetReference(text, String::FromUtf8("x")));
    EXPECT_FALSE(SetReference(text, String::FromUtf8("x")));  // equal by the string's own equality
    EXPECT_TRUE(SetReference(text, Ref<String>()));
    EXPECT_TRUE(text.IsNull());

    Color colour{1, 0, 0, 1};
    EXPECT_FALSE(SetColor(colour, Color{1, 0, 0, 1}));
    EXPECT_TRUE(SetColor(colour, Color{1, 0, 0, 0.5f}));  // alpha alone counts
    EXPECT_EQ(colour.a, 0.5f);
}

TEST(SetPropertyUtilityTest, ALayoutPropertyMarksTheLayoutOnlyWhenItChanges) {
    // SetLayoutProperty takes any owner that offers MarkLayoutDirty, so a plain counter is enough
    // and no engine object is needed.
    struct Owner {
        int marked = 0;
        void MarkLayoutDirty() { ++marked; }
    } owner;
    int32_t spacing = 4;
    SetPropertyUtility::SetLayoutProperty(owner, spacing, 4);
    EXPECT_EQ(owner.marked, 0);
    SetPropertyUtility::SetLayoutProperty(owner, spacing, 6);
    EXPECT_EQ(owner.marked, 1);
    EXPECT_EQ(spacing, 6);

    Ref<String> name = String::FromUtf8("a");
    // A different string object with the same content is no change, so the count stays at 1; the
    // null that follows is one and takes it to 2.
    SetPropertyUtility::SetLayoutProperty(owner, name, String::FromUtf8("a"));
    EXPECT_EQ(owner.marked, 1);
    SetPropertyUtility::SetLayoutProperty(owner, name, Ref<String>());
    EXPECT_EQ(owner.marked, 2);
    EXPECT_TRUE(name.IsNull());
}

}  // namespace uitest
