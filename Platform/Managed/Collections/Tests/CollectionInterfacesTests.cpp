// The collections as script code and the bridge see them: IEnumerable walks through the runtime,
// List.Sort with an IComparer, and one class per template instance.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/Managed/Collections/Comparer.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Collections/Enumerable.h"
#include "Platform/Managed/Collections/HashSet.h"
#include "Platform/Managed/Collections/Queue.h"
#include "Platform/Managed/Managed.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

namespace interfacestest {
Ref<String> Text(const char* text) { return String::FromUtf8(text); }

// A comparer class in the shape the game writes them: shorter names first, then ordinal.
class LengthComparer : public Object, public IComparer<Ref<String>> {
    MANAGED_CLASS(LengthComparer, Object)
public:
    // Counts comparisons, so that a test can prove the sort really went through this object and
    // not through the default order.
    int32_t m_Calls = 0;
    int32_t Compare(Ref<String> a, Ref<String> b) override {
        ++m_Calls;
        // A negative result puts a first: "bo" against "carla" gives 2 - 5 = -3. Lengths are never
        // negative, so the subtraction cannot overflow. Both strings are dereferenced at once, so
        // the items sorted with this class must not be null.
        if (a->get_Length() != b->get_Length()) return a->get_Length() - b->get_Length();
        // Equal lengths fall back to comparing the UTF-8 bytes, which puts "al" before "bo" and
        // leaves a tie only for identical text.
        return a->ToUtf8().compare(b->ToUtf8());
    }
};

class ThrowingComparer : public Object, public IComparer<int32_t> {
    MANAGED_CLASS(ThrowingComparer, Object)
public:
    int32_t Compare(int32_t, int32_t) override { Throw<FormatException>("no order"); }
};

// A value without == : the searching members are then left out, and the collection still builds.
struct Tint {
    MANAGED_VALUE_TYPE(Tint)
    float shade;
};

// Invoke hands a managed exception back through its last argument instead of throwing it here.
// EXPECT_TRUE records the failure but does not stop, so the result is returned even then and a
// caller may have to cope with a null one.
Ref<Object> InvokeOrFail(const Method* method, Object* target, void** arguments = nullptr) {
    Ref<Exception> exception;
    Ref<Object> result = Invoke(method, target, arguments, &exception);
    EXPECT_TRUE(exception.IsNull()) << (exception.IsNull() ? "" : exception->get_Message()->ToUtf8());
    return result;
}

// Walks a collection as the bridge runs a script foreach: GetEnumerator found by interface, then
// MoveNext and Current through the IEnumerator interface's methods.
std::string WalkThroughTheRuntime(Object* collection, const std::function<std::string(Object*)>& describe) {
    Class* klass = collection->GetClass();
    EXPECT_TRUE(klass->Implements(IEnumerable::StaticClass())) << klass->GetName();
    // The interface's own method is mapped to the one that implements it in this class, so the
    // walk needs no knowledge of the collection's C++ type.
    const Method* getEnumerator =
        klass->FindInterfaceImplementation(IEnumerable::StaticClass()->FindMethod("GetEnumerator"));
    if (getEnumerator == nullptr) return "no GetEnumerator";
    Ref<Object> enumerator = InvokeOrFail(getEnumerator, collection);
    // The class is checked before MoveNext is invoked on the object. The text returned here
    // matches no expected walk, so the caller's comparison fails and shows the reason.
    if (enumerator.IsNull() || !enumerator->IsInstanceOf(Enumerator::StaticClass())) return "no enumerator";
    const Method* moveNext = Enumerator::StaticClass()->FindMethod("MoveNext");
    const Method* current = Enumerator::StaticClass()->FindMethod("get_Current");
    std::string seen;
    // MoveNext has to come before the first get_Current, because a new enumerator stands before
    // its first item. Every item is followed by a space, which is why expected texts end in one
    // and an empty collection would give an empty text.
    while (Unbox<bool>(InvokeOrFail(moveNext, enumerator.Get()).Get()))
        seen += describe(InvokeOrFail(current, enumerator.Get()).Get()) + " ";
    return seen;
}

std::string Number(Object* boxed) { return std::to_string(Unbox<int32_t>(boxed)); }
}  // namespace interfacestest

MANAGED_REGISTER(interfacestest::LengthComparer, "CollectionsTests", "Test", "LengthComparer")
{
    // The interface is declared to the runtime here as well as being a C++ base. The Implements
    // checks on the runtime class later in this file depend on it.
    builder.Implements<managed::IComparer<managed::Ref<managed::String>>>();
    MANAGED_FIELD(m_Calls);
}
MANAGED_REGISTER(interfacestest::ThrowingComparer, "CollectionsTests", "Test", "ThrowingComparer")
{
    builder.Implements<managed::IComparer<int32_t>>();
}
MANAGED_REGISTER(interfacestest::Tint, "CollectionsTests", "Test", "Tint") { MANAGED_FIELD(shade); }

using namespace interfacestest;

TEST(CollectionInterfacesTest, EveryCollectionIsWalkedThroughIEnumerable) {
    auto list = New<List<int32_t>>();
    auto set = New<HashSet<int32_t>>();
    auto queue = New<Queue<int32_t>>();
    auto stack = New<Stack<int32_t>>();
    auto map = New<Dictionary<Ref<String>, int32_t>>();
    // All four collections receive 1, 2, 3 in the same order, so the stack's expected "3 2 1 "
    // comes from its own walking order alone.
    for (int32_t i = 1; i <= 3; ++i) {
        list->Add(i);
        set->Add(i);
        queue->Enqueue(i);
        stack->Push(i);
    }
    map->Add(Text("one"), 1);
    map->Add(Text("two"), 2);
    auto names = New<List<Ref<String>>>();
    names->Add(Text("ada"));
    // A null item must be delivered as an item and must not end the walk; the name lambda below
    // turns it into the text "null".
    names->Add(nullptr);
    Ref<IEnumerable> lazy = MakeEnumerable([]() -> IEnumerator {
        for (int32_t i = 5; i < 8; ++i) co_yield i;
    });
    auto pair = [](Object* boxed) {
        // Class::Unbox gives an untyped address, and the cast is unchecked, so the pair type must
        // be exactly the one the dictionary is made of.
        const auto& entry = *static_cast<KeyValuePair<Ref<String>, int32_t>*>(Class::Unbox(boxed));
        return entry.Key->ToUtf8() + "=" + std::to_string(entry.Value);
    };
    auto name = [](Object* item) { return item == nullptr ? std::string("null") : static_cast<String*>(item)->ToUtf8(); };

    struct Case {
        // Plain pointers: the references declared above keep the collections alive until the loop
        // has finished.
        Object* collection;
        std::function<std::string(Object*)> describe;
        const char* expected;
    };
    const Case cases[] = {
        {list.Get(), &Number, "1 2 3 "},
        {set.Get(), &Number, "1 2 3 "},
        {queue.Get(), &Number, "1 2 3 "},
        {stack.Get(), &Number, "3 2 1 "},
        {map.Get(), pair, "one=1 two=2 "},
        {names.Get(), name, "ada null "},
        {lazy.GetObject(), &Number, "5 6 7 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collection->GetClass()->GetName());
        EXPECT_EQ(WalkThroughTheRuntime(c.collection, c.describe), c.expected);
    }
}

TEST(CollectionInterfacesTest, AListWalkHoldsTheListAndStopsWhenTheListChanges) {
    auto list = New<List<Ref<String>>>();
    list->Add(Text("a"));
    list->Add(Text("b"));
    IEnumerator walk = list->GetEnumerator();
    // Takes a second reference through the interface type, so both the typed and the interface
    // reference are dropped before the walk begins.
    Ref<IEnumerable> asSequence = list;
    list.Reset();
    asSequence.Reset();  // only the walk holds the list now
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(static_cast<String*>(walk->get_Current().Get())->ToUtf8(), "a");
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_FALSE(walk->MoveNext());

    auto changing = New<List<int32_t>>();
    changing->Add(1);
    changing->Add(2);
    IEnumerator changed = changing->GetEnumerator();
    ASSERT_TRUE(changed->MoveNext());
    // The walk already stands on the first item; the add itself succeeds, and it is the next
    // MoveNext that notices the change.
    changing->Add(3);
    EXPECT_MANAGED_THROW(changed->MoveNext(), InvalidOperationException) << "changed during the walk";
}

TEST(CollectionInterfacesTest, SortTakesAnIComparerAlsoThroughTheRuntime) {
    auto names = New<List<Ref<String>>>();
    // "bo" and "al" share a length, so the expected order depends on the comparer's second rule as
    // well as on its first.
    for (const char* text : {"carla", "bo", "al", "dmitri"}) names->Add(Text(text));
    Ref<LengthComparer> byLength = New<LengthComparer>();
    names->Sort(byLength);
    std::string order;
    for (const Ref<String>& text : *names) order += text->ToUtf8() + " ";
    EXPECT_EQ(order, "al bo carla dmitri ");
    EXPECT_GT(byLength->m_Calls, 0);

    // The empty reference is given its type so that the comparer overload is chosen.
    names->Sort(Ref<IComparer<Ref<String>>>());
    EXPECT_EQ((*names)[0]->ToUtf8(), "al") << "a null comparer is the default order";
    EXPECT_EQ((*names)[3]->ToUtf8(), "dmitri");

    // The bridge finds the overload by its parameter's class and passes the comparer object.
    Class* comparerInterface = IComparer<Ref<String>>::StaticClass();
    const Method* sortByComparer = nullptr;
    // Sort is overloaded, so its name alone does not identify it; the single parameter's class
    // decides. The string_view makes the name test compare characters, not addresses.
    for (const Method* method : List<Ref<String>>::StaticClass()->GetMethods())
        if (std::string_view(method->name) == "Sort" && method->parameters.size() == 1 &&
            method->parameters[0]->klass == comparerInterface)
            sortByComparer = method;
    ASSERT_NE(sortByComparer, nullptr);
    // Turns the sorted list round to "dmitri carla bo al", so the checks below pass only if the
    // invoked sort does its work.
    names->Reverse();
    // LengthComparer has two bases, and a void pointer forgets which one it points to. Casting to
    // Object first fixes the address that is passed.
    void* arguments[] = {static_cast<Object*>(byLength.Get())};
    InvokeOrFail(sortByComparer, names.Get(), arguments);
    EXPECT_EQ((*names)[0]->ToUtf8(), "al");
    EXPECT_EQ((*names)[3]->ToUtf8(), "dmitri");

    EXPECT_TRUE(LengthComparer::StaticClass()->Implements(comparerInterface));
    EXPECT_TRUE(Comparer<Ref<String>>::get_Default()->GetClass()->Implements(comparerInterface));
    auto numbers = New<List<int32_t>>();
    // Two items are needed, since a shorter list gives a sort nothing to compare.
    numbers->Add(2);
    numbers->Add(1);
    EXPECT_MANAGED_THROW(numbers->Sort(Ref<IComparer<int32_t>>(New<ThrowingComparer>())), InvalidOperationException)
        << "what the comparer throws arrives wrapped";
}

TEST(CollectionInterfacesTest, EachTemplateInstanceIsAClassOfItsOwnWithItsTypeArguments) {
    struct Case {
        Class* klass;
        const char* name;
        // Type arguments in the order they are declared, so for a dictionary the key's class comes
        // before the value's.
        std::vector<Class*> arguments;
    };
    const Case cases[] = {
        {List<int32_t>::StaticClass(), "List`1", {ClassOf<int32_t>()}},
        {Dictionary<Ref<String>, float>::StaticClass(), "Dictionary`2", {String::StaticClass(), ClassOf<float>()}},
        {HashSet<Ref<String>>::StaticClass(), "HashSet`1", {String::StaticClass()}},
        {Queue<double>::StaticClass(), "Queue`1", {ClassOf<double>()}},
        {Stack<Tint>::StaticClass(), "Stack`1", {Tint::StaticClass()}},
        {KeyValuePair<Ref<String>, int32_t>::StaticClass(), "KeyValuePair`2", {String::StaticClass(), ClassOf<int32_t>()}},
        {IComparer<int32_t>::StaticClass(), "IComparer`1", {ClassOf<int32_t>()}},
        {Comparer<int32_t>::StaticClass(), "Comparer`1", {ClassOf<int32_t>()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.klass->GetName(), c.name);
        EXPECT_STREQ(c.klass->GetNamespace(), "System.Collections.Generic");
        EXPECT_EQ(c.klass->GetGenericArguments(), c.arguments);
    }
    EXPECT_NE(List<int32_t>::StaticClass(), List<float>::StaticClass());
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((KeyValuePair<Ref<String>, int32_t>::StaticClass()->IsValueType()));
    EXPECT_TRUE(IComparer<int32_t>::StaticClass()->IsInterface());
    EXPECT_TRUE(Comparer<int32_t>::StaticClass()->IsAbstract());
    EXPECT_TRUE((Comparer<int32_t>::StaticClass()->Implements(IComparer<int32_t>::StaticClass())));

    // Values without == : the members that search by equality are not there.
    EXPECT_EQ(Queue<Tint>::StaticClass()->FindMethod("Contains"), nullptr);
    EXPECT_EQ((Dictionary<int32_t, Tint>::StaticClass()->FindMethod("ContainsValue")), nullptr);
    EXPECT_NE((Dictionary<int32_t, Tint>::StaticClass()->FindMethod("TryGetValue")), nullptr);
    // The counterpart with int32_t, which has ==, shows that Contains is normally registered and
    // that its absence above is due to Tint.
    EXPECT_NE(Queue<int32_t>::StaticClass()->FindMethod("Contains"), nullptr);
    auto tints = New<Stack<Tint>>();
    tints->Push(Tint{0.5f});
    EXPECT_EQ(tints->Pop().shade, 0.5f);
    // The message calls front() on a list that is expected to be empty. That works because gtest
    // evaluates the streamed part only when the check fails.
    EXPECT_TRUE(GetRegistrationProblems().empty()) << GetRegistrationProblems().front();
}
