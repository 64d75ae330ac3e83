/*
 * Exercises the collections directly from C++: contents and order, what each operation throws,
 * reference counts, and what happens when a collection changes while it is walked or sorted. The
 * small managed classes at the top serve as items and comparers, and they are registered so that
 * the runtime and the collector know their fields. Most checks build on the state left by the
 * lines before them, so the order of steps inside a test matters. The tests themselves share only
 * static state, chiefly the count of live Holder objects, which is therefore compared with a
 * starting value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Managed/Collections/Comparer.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Collections/Enumerable.h"
#include "Platform/Managed/Collections/HashSet.h"
#include "Platform/Managed/Collections/Queue.h"
#include "Platform/Managed/Sort.h"
#include "Platform/Managed/Managed.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;

namespace collectionstest {
Ref<String> S(const char* text) { return String::FromUtf8(text); }

// Counts live instances, so tests can see the collector free cycles through collections.
class Holder : public Object {
    MANAGED_CLASS(Holder, Object)
public:
    Holder() { ++s_Live; }
    ~Holder() override { --s_Live; }
    Ref<Dictionary<int32_t, Ref<Holder>>> m_Map;
    // Shared by every test in the process, so tests compare differences and never rely on an
    // absolute number.
    static inline int s_Live = 0;
};

// Ordered by its score (the default order of lists of it); equal to any Scored of the same score.
class Scored : public Object {
    MANAGED_CLASS(Scored, Object)
public:
    int32_t m_Score = 0;
    // Negative when this score is lower: 3 against 8 gives -5. The other item is dereferenced
    // without a check, so a list must hold no null when it is sorted this way, and scores must be
    // small enough for the difference to fit.
    int32_t CompareTo(const Ref<Scored>& other) const { return m_Score - other->m_Score; }
    bool Equals(Object* other) override {
        // As yields null for an object that is not a Scored, which then counts as unequal.
        auto* scored = As<Scored>(other);
        return scored != nullptr && scored->m_Score == m_Score;
    }
};

// Highest score first.
class Descending : public Object, public IComparer<Ref<Scored>> {
    MANAGED_CLASS(Descending, Object)
public:
    // The operands are swapped against CompareTo: for 9 and 3 the result is 3 - 9 = -6, which puts
    // the 9 first.
    int32_t Compare(Ref<Scored> a, Ref<Scored> b) override { return b->m_Score - a->m_Score; }
};

std::string Keys(const Ref<Dictionary<Ref<String>, int32_t>>& map) {
    std::string keys;
    for (const auto& [key, value] : *map) keys += key->ToUtf8() + "=" + std::to_string(value) + " ";
    return keys;
}
}  // namespace collectionstest

// Registering m_Map lets the collector follow it from a Holder into the dictionary; the cycle test
// below depends on that.
MANAGED_REGISTER(collectionstest::Holder, "CollectionsTests", "Test", "Holder") { MANAGED_FIELD(m_Map); }
MANAGED_REGISTER(collectionstest::Scored, "CollectionsTests", "Test", "Scored") { MANAGED_FIELD(m_Score); }
MANAGED_REGISTER(collectionstest::Descending, "CollectionsTests", "Test", "Descending") {
    builder.Implements<IComparer<Ref<collectionstest::Scored>>>();
}

using namespace collectionstest;

TEST(DictionaryTest, AddLookupRemoveAndOrder) {
    auto map = New<Dictionary<Ref<String>, int32_t>>();
    map->Add(S("b"), 2);
    map->Add(S("a"), 1);
    map->Add(S("c"), 3);
    EXPECT_EQ(Keys(map), "b=2 a=1 c=3 ") << "insertion order";
    EXPECT_EQ(map->get_Item(S("a")), 1) << "keys compare by value, not identity";
    // Replacing the value of a present key keeps its position, while the new key "d" goes to the
    // end.
    map->set_Item(S("a"), 10);
    map->set_Item(S("d"), 4);
    EXPECT_EQ(Keys(map), "b=2 a=10 c=3 d=4 ");
    int32_t value = -1;
    EXPECT_TRUE(map->TryGetValue(S("c"), value));
    EXPECT_EQ(value, 3);
    // A failed lookup overwrites the output with the default value, so the 3 from the lookup
    // before must not survive.
    EXPECT_FALSE(map->TryGetValue(S("zz"), value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(map->ContainsKey(S("d")));
    EXPECT_TRUE(map->ContainsValue(10));
    EXPECT_TRUE(map->Remove(S("a")));
    EXPECT_FALSE(map->Remove(S("a")));
    // Removing "a" freed the second slot, so "e" appears between "b" and "c". Insertion order
    // therefore holds only as long as nothing has been removed.
    map->Add(S("e"), 5);
    EXPECT_EQ(Keys(map), "b=2 e=5 c=3 d=4 ") << "a freed slot is filled first";
    EXPECT_EQ(map->get_Count(), 4);
    EXPECT_EQ(map->get_Keys()->get_Count(), 4);
    // The values come in the same order as the entries, so index 1 is the refilled slot.
    EXPECT_EQ((*map->get_Values())[1], 5);

    EXPECT_MANAGED_THROW(map->Add(S("b"), 0), ArgumentException) << "duplicate key";
    EXPECT_MANAGED_THROW(map->get_Item(S("missing")), KeyNotFoundException);
    EXPECT_MANAGED_THROW(map->Add(nullptr, 0), ArgumentNullException);
    EXPECT_MANAGED_THROW(map->ContainsKey(nullptr), ArgumentNullException);
    // Storing to a key that is already present counts as a change too, even though no entry is
    // added or moved.
    EXPECT_MANAGED_THROW(for (const auto& entry : *map) map->set_Item(entry.Key, 0), InvalidOperationException)
        << "changed while enumerating";
    map->Clear();
    EXPECT_EQ(map->get_Count(), 0);
}

TEST(DictionaryTest, ManyIntKeysAndTheScriptEnumerator) {
    auto map = New<Dictionary<int32_t, int32_t>>();
    // The largest key is 4999 * 7919 = 39587081, which fits in int32_t.
    for (int32_t i = 0; i < 5000; ++i) map->Add(i * 7919, i);
    for (int32_t i = 0; i < 5000; i += 2) map->Remove(i * 7919);
    EXPECT_EQ(map->get_Count(), 2500);
    // The odd entries must still be found after each of their neighbours has been removed.
    for (int32_t i = 1; i < 5000; i += 2) ASSERT_EQ(map->get_Item(i * 7919), i);

    auto small = New<Dictionary<int32_t, Ref<String>>>();
    small->Add(1, S("one"));
    small->Add(2, S("two"));
    IEnumerator walk = small->GetEnumerator();
    ASSERT_TRUE(walk->MoveNext());
    // Unboxing copies the pair out, so its key and value are at hand independently of the walk.
    auto first = Unbox<KeyValuePair<int32_t, Ref<String>>>(walk->get_Current().Get());
    EXPECT_EQ(first.Key, 1);
    EXPECT_EQ(first.Value->ToUtf8(), "one");
    small->Remove(2);
    EXPECT_MANAGED_THROW(walk->MoveNext(), InvalidOperationException);

    Class* klass = Dictionary<int32_t, Ref<String>>::StaticClass();
    EXPECT_TRUE(klass->IsGenericInstance());
    EXPECT_NE(klass->FindMethod("TryGetValue"), nullptr);
    const Method* getItem = klass->FindMethod("get_Item");
    // A value argument is passed as the address of the value. Changing key further down therefore
    // changes what the next Invoke looks up, with the same argument array.
    int32_t key = 1;
    void* arguments[] = {&key};
    Ref<Exception> exception;
    EXPECT_EQ(Cast<String>(Invoke(getItem, small.Get(), arguments, &exception))->ToUtf8(), "one");
    key = 9;
    // The missing key's exception arrives in the output reference and does not unwind through this
    // test.
    Invoke(getItem, small.Get(), arguments, &exception);
    ASSERT_FALSE(exception.IsNull());
    EXPECT_TRUE(exception->IsInstanceOf(KeyNotFoundException::StaticClass()));
}

TEST(DictionaryTest, TheCollectorSeesReferencesHeldInCollections) {
    // Clears away garbage left by earlier tests; otherwise it could be freed by the second Collect
    // and bring the count below the starting value.
    Collector::Collect();
    int before = Holder::s_Live;
    {
        Ref<Holder> a = New<Holder>();
        Ref<Holder> b = New<Holder>();
        a->m_Map = New<Dictionary<int32_t, Ref<Holder>>>();
        b->m_Map = New<Dictionary<int32_t, Ref<Holder>>>();
        // After the block ends, each holder is still referenced from the other's dictionary, so
        // reference counting alone frees neither. That is why both are still alive until Collect
        // runs.
        a->m_Map->Add(1, b);
        b->m_Map->Add(1, a);  // a cycle through two dictionaries
    }
    EXPECT_EQ(Holder::s_Live, before + 2);
    Collector::Collect();
    EXPECT_EQ(Holder::s_Live, before) << "the cycle is found through the dictionaries' entries";
}

TEST(HashSetQueueStackTest, Basics) {
    auto set = New<HashSet<Ref<String>>>();
    EXPECT_TRUE(set->Add(S("x")));
    EXPECT_FALSE(set->Add(S("x")));
    EXPECT_TRUE(set->Add(nullptr)) << "null is an item";
    EXPECT_TRUE(set->Contains(nullptr));
    EXPECT_TRUE(set->Remove(S("x")));
    EXPECT_FALSE(set->Contains(S("x")));
    // Only the null item is left, and it counts like any other.
    EXPECT_EQ(set->get_Count(), 1);

    auto queue = New<Queue<int32_t>>();
    for (int32_t i = 1; i <= 3; ++i) queue->Enqueue(i);
    EXPECT_EQ(queue->Peek(), 1);
    EXPECT_EQ(queue->Dequeue(), 1);
    // ToArray holds what is still queued: 2 and 3, after the 1 was taken out.
    EXPECT_EQ(queue->ToArray()->GetLength(), 2);
    EXPECT_TRUE(queue->Contains(3));
    queue->Clear();
    EXPECT_MANAGED_THROW(queue->Dequeue(), InvalidOperationException);
    EXPECT_MANAGED_THROW(queue->Peek(), InvalidOperationException);

    auto stack = New<Stack<Ref<String>>>();
    stack->Push(S("bottom"));
    stack->Push(S("top"));
    EXPECT_EQ((*stack->ToArray())[0]->ToUtf8(), "top") << "top first";
    std::string order;
    for (const Ref<String>& item : *stack) order += item->ToUtf8() + " ";
    EXPECT_EQ(order, "top bottom ");
    EXPECT_EQ(stack->Pop()->ToUtf8(), "top");
    EXPECT_EQ(stack->Peek()->ToUtf8(), "bottom");
    stack->Pop();
    EXPECT_MANAGED_THROW(stack->Pop(), InvalidOperationException);
    // The queue has no reference besides the temporary, which is gone after this statement, so the
    // enumerator must keep it alive. An empty collection ends at the first MoveNext.
    IEnumerator walk = New<Queue<int32_t>>()->GetEnumerator();
    EXPECT_FALSE(walk->MoveNext());
}

// Script code walks a queue oldest first and a stack newest first; a change during the walk throws.
TEST(HashSetQueueStackTest, WalksInOrderAndFailOnChange) {
    auto walked = [](IEnumerator walk) {
        std::vector<int32_t> items;
        while (walk->MoveNext()) items.push_back(Unbox<int32_t>(walk->get_Current().Get()));
        return items;
    };
    auto queue = New<Queue<int32_t>>();
    auto stack = New<Stack<int32_t>>();
    for (int32_t i = 1; i <= 3; ++i) {
        queue->Enqueue(i);
        stack->Push(i);
    }
    EXPECT_EQ(walked(queue->GetEnumerator()), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(walked(stack->GetEnumerator()), (std::vector<int32_t>{3, 2, 1}));

    IEnumerator queueWalk = queue->GetEnumerator();
    ASSERT_TRUE(queueWalk->MoveNext());
    // Taking an item out counts as a change just as adding one does.
    queue->Dequeue();
    EXPECT_MANAGED_THROW(queueWalk->MoveNext(), InvalidOperationException);
    IEnumerator stackWalk = stack->GetEnumerator();
    ASSERT_TRUE(stackWalk->MoveNext());
    stack->Push(4);
    EXPECT_MANAGED_THROW(stackWalk->MoveNext(), InvalidOperationException);
}

// Both register Object as their parent and their version as a field of their own.
TEST(HashSetQueueStackTest, RegisteredAsObjectsWithTheirOwnFields) {
    for (Class* klass : {ClassOf<Queue<int32_t>>(), ClassOf<Stack<int32_t>>()}) {
        EXPECT_EQ(klass->GetParent(), ClassOf<Object>()) << klass->GetName();
        std::vector<std::string> fields;
        for (const Field* field : klass->GetFields()) fields.emplace_back(field->name);
        // The whole list is compared, so a further registered field or a missing one fails the
        // test.
        EXPECT_EQ(fields, (std::vector<std::string>{"m_Version"})) << klass->GetName();
    }
}

TEST(SortTest, OrdersDeterministicallyAndSurvivesBadComparisons) {
    std::vector<int32_t> values;
    uint32_t state = 12345;
    // The fixed starting state gives the same numbers in every run, and the unsigned arithmetic
    // wraps without undefined behaviour. The shift leaves 12 bits, 0 to 4095, and the remainder
    // brings them to 0 to 99, so 1000 values must contain many duplicates.
    for (int i = 0; i < 1000; ++i) values.push_back(static_cast<int32_t>((state = state * 1103515245u + 12345u) >> 20) % 100);
    std::vector<int32_t> sorted = values;
    // The difference of the two tests is -1, 0 or 1 and cannot overflow, unlike a plain
    // subtraction.
    IntroSort(sorted.data(), static_cast<int32_t>(sorted.size()), [](int32_t a, int32_t b) { return (a > b) - (a < b); });
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));

    struct Item {
        int32_t key;
        int32_t id;
    };
    std::vector<Item> first, second;
    // Three hundred items share at most five keys, so most comparisons between neighbours in the
    // result are ties. The ids show how the ties were ordered.
    for (int32_t i = 0; i < 300; ++i) first.push_back({values[static_cast<std::size_t>(i)] % 5, i});
    second = first;
    auto byKey = [](const Item& a, const Item& b) { return (a.key > b.key) - (a.key < b.key); };
    IntroSort(first.data(), 300, byKey);
    IntroSort(second.data(), 300, byKey);
    // Ties need not keep their input order; what is required is that both runs place them
    // identically.
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i].id, second[i].id) << "same input, same order";

    std::vector<int32_t> liar = values;
    // Claims that each item is smaller than each other one, so no order can satisfy it.
    IntroSort(liar.data(), static_cast<int32_t>(liar.size()), [](int32_t, int32_t) { return -1; });  // stays in bounds
    std::vector<int32_t> copy = values;
    std::sort(copy.begin(), copy.end());
    // Sorting both vectors properly makes the comparison one of contents: no value may have been
    // lost or duplicated.
    std::sort(liar.begin(), liar.end());
    EXPECT_EQ(liar, copy) << "an inconsistent comparison only reorders";

    // The lambda has no return statement, so its return type is spelled out; it would otherwise be
    // deduced as void.
    EXPECT_MANAGED_THROW(IntroSort(values.data(), 100, [](int32_t, int32_t) -> int32_t { Throw<FormatException>("bad"); }),
                         InvalidOperationException);
}

TEST(ListTest, SearchRemoveReverseAndSort) {
    auto list = New<List<int32_t>>();
    for (int32_t value : {5, 3, 8, 1, 9, 2}) list->Add(value);
    auto isEven = Predicate<int32_t>::FromFunction([](int32_t v) { return v % 2 == 0; });
    auto isBig = Predicate<int32_t>::FromFunction([](int32_t v) { return v > 100; });
    EXPECT_EQ(list->Find(isEven), 8);
    EXPECT_EQ(list->Find(isBig), 0) << "the default value when nothing matches";
    // The first even number in 5 3 8 1 9 2 is the 8 at index 2.
    EXPECT_EQ(list->FindIndex(isEven), 2);
    EXPECT_EQ(list->FindAll(isEven)->get_Count(), 2);
    EXPECT_TRUE(list->Exists(isEven));
    EXPECT_FALSE(list->Exists(isBig));
    list->AddRange(list);
    EXPECT_EQ(list->get_Count(), 12) << "adding a list to itself doubles it once";
    // Doubling gave two each of 8 and 2, so four items go and 12 - 4 = 8 stay.
    EXPECT_EQ(list->RemoveAll(isEven), 4);
    std::string order;
    for (int32_t v : *list) order += std::to_string(v);
    EXPECT_EQ(order, "53195319") << "the rest keep their order";
    // A predicate that grows the list is refused; the walk's array stays alive meanwhile.
    static List<int32_t>* growing;
    growing = list.Get();
    auto grows = Predicate<int32_t>::FromFunction([](int32_t) {
        for (int32_t i = 0; i < 64; ++i) growing->Add(i);
        return false;
    });
    EXPECT_MANAGED_THROW(list->RemoveAll(grows), InvalidOperationException);
    // The predicate adds 64 items per call, so this count shows that it ran for a single item
    // before the change was refused.
    EXPECT_EQ(list->get_Count(), 8 + 64) << "what the predicate added stays";
    EXPECT_EQ((*list)[0], 5);
    // Takes the 64 additions off the end again, back to the eight items the next step starts from.
    for (int32_t i = 0; i < 64; ++i) list->RemoveAt(list->get_Count() - 1);
    // A comparison that grows the list sorts the array it started on, which stays alive meanwhile.
    auto growsWhileComparing = Comparison<int32_t>::FromFunction([](int32_t a, int32_t b) {
        // The limit is tested before each add, so the list stops at 2000 items however many
        // comparisons the sort makes.
        for (int32_t i = 0; i < 64 && growing->get_Count() < 2000; ++i) growing->Add(0);
        return a - b;
    });
    list->Sort(growsWhileComparing);
    EXPECT_GT(list->get_Count(), 8) << "what the comparison added stays";
    while (list->get_Count() > 8) list->RemoveAt(list->get_Count() - 1);
    list->Reverse();
    EXPECT_EQ((*list)[0], 9);
    list->Sort();
    order.clear();
    for (int32_t v : *list) order += std::to_string(v);
    EXPECT_EQ(order, "11335599");
    list->Sort(Comparison<int32_t>::FromFunction([](int32_t a, int32_t b) { return b - a; }));
    EXPECT_EQ((*list)[0], 9) << "descending by the comparison";

    auto names = New<List<Ref<String>>>();
    for (const char* name : {"bob", "Alice", "alice", "Carl"}) names->Add(S(name));
    names->Sort();
    std::string sorted;
    for (const Ref<String>& name : *names) sorted += name->ToUtf8() + " ";
    EXPECT_EQ(sorted, "alice Alice bob Carl ") << "culture order by default";
    names->Sort(Comparer<Ref<String>>::get_Default());
    EXPECT_EQ((*names)[3]->ToUtf8(), "Carl");

    EXPECT_MANAGED_THROW(list->Find(nullptr), ArgumentNullException);
    // The reference's type selects the overload. A null comparison is refused, whereas a null
    // comparer stands for the default order.
    EXPECT_MANAGED_THROW(list->Sort(Ref<Comparison<int32_t>>()), ArgumentNullException);
    EXPECT_MANAGED_THROW(list->Sort(Comparison<int32_t>::FromFunction([](int32_t, int32_t) -> int32_t { Throw<FormatException>("no"); })),
                         InvalidOperationException);
    EXPECT_NE(List<int32_t>::StaticClass()->FindMethod("RemoveAll"), nullptr);
}

TEST(ListTest, AddGrowsKeepsItsItemsAndCountsAsAChange) {
    auto list = New<List<Ref<String>>>();
    list->Add(S("first"));
    for (int32_t i = 1; i < 17; ++i) list->Add((*list)[i - 1]);  // an item of the list itself, also while growing
    EXPECT_EQ(list->get_Count(), 17);
    EXPECT_GE(list->get_Capacity(), 17);
    for (const Ref<String>& item : *list) EXPECT_EQ(item->ToUtf8(), "first");

    // The first pass through the loop adds one item, and the step to the next item throws. That
    // leaves 18 and not 34.
    EXPECT_MANAGED_THROW(for (const Ref<String>& item : *list) list->Add(item), InvalidOperationException);
    EXPECT_EQ(list->get_Count(), 18) << "the add itself went through";
}

// Inserting, removing and growing move the references between slots: each item must stay
// counted once per slot that holds it, in order.
TEST(ListTest, ReferenceItemsStayCountedOnceThroughInsertsRemovalsAndGrowth) {
    Ref<Holder> a = New<Holder>(), b = New<Holder>(), c = New<Holder>();
    auto list = New<List<Ref<Holder>>>();
    auto expect = [&](std::vector<Holder*> items, const char* step) {
        // ASSERT_EQ leaves only this lambda, not the test; it keeps the loop below from indexing
        // past the expected items.
        ASSERT_EQ(list->get_Count(), static_cast<int32_t>(items.size())) << step;
        for (int32_t i = 0; i < list->get_Count(); ++i) EXPECT_EQ(list->get_Item(i).Get(), items[i]) << step << " item " << i;
        for (Holder* holder : {a.Get(), b.Get(), c.Get()}) {
            uint32_t slots = static_cast<uint32_t>(std::count(items.begin(), items.end(), holder));
            // The 1 is the local reference a, b or c. With b c a a b in the list, a and b must
            // each have a count of 3, and c a count of 2.
            EXPECT_EQ(holder->GetRefCount(), 1 + slots) << step;
        }
    };
    list->Add(a);
    list->Insert(0, b);
    list->Insert(1, c);
    expect({b.Get(), c.Get(), a.Get()}, "inserted at the front and the middle");
    list->Add(a);
    // Index 4 equals the count, which is allowed and means the end of the list.
    list->Insert(4, b);
    expect({b.Get(), c.Get(), a.Get(), a.Get(), b.Get()}, "grown past four");
    list->RemoveAt(1);
    expect({b.Get(), a.Get(), a.Get(), b.Get()}, "removed from the middle");
    list->RemoveAt(0);
    // After the first removal the list is a a b, so index 2 is now the last item.
    list->RemoveAt(2);
    expect({a.Get(), a.Get()}, "removed the first and the last");
    // Brings the capacity down to the count, so the following insert has to grow the array and
    // shift the items as well.
    list->set_Capacity(2);
    list->Insert(0, c);
    expect({c.Get(), a.Get(), a.Get()}, "inserted into a full list");
    list->set_Capacity(10);
    expect({c.Get(), a.Get(), a.Get()}, "capacity raised");

    std::vector<Object*> walked;
    for (const Ref<Object>& item : Each(list->GetEnumerator())) walked.push_back(item.Get());
    EXPECT_EQ(walked, (std::vector<Object*>{c.Get(), a.Get(), a.Get()}));
    list->Clear();
    expect({}, "cleared");
    list->Add(b);
    list.Reset();
    // Checked directly because the expect lambda reads the list, which is gone by now.
    EXPECT_EQ(b->GetRefCount(), 1u) << "the list's destruction releases its items";

    auto names = New<List<Ref<String>>>();
    for (const char* name : {"ccc", "a", "bb"}) names->Add(S(name));
    names->Sort(Comparison<Ref<String>>::FromFunction(
        [](Ref<String> x, Ref<String> y) { return x->get_Length() - y->get_Length(); }));
    EXPECT_EQ((*names)[0]->ToUtf8() + (*names)[1]->ToUtf8() + (*names)[2]->ToUtf8(), "abbccc") << "by the comparison";
}

// Every list of objects runs one shared body: the arrays it makes must still be arrays of its item
// class, and its tests, orders and equality must reach the items as that class.
TEST(ListTest, ListsOfAnObjectClassMakeArraysOfThatClassAndReachItsItems) {
    // Makes new items on each call, so an item from here can match one in another list only by its
    // score, never by identity.
    auto scored = [](std::initializer_list<int32_t> scores) {
        auto list = New<List<Ref<Scored>>>();
        for (int32_t score : scores) {
            Ref<Scored> item = New<Scored>();
            item->m_Score = score;
            list->Add(item);
        }
        return list;
    };
    auto scoresOf = [](const Ref<List<Ref<Scored>>>& list) {
        std::string scores;
        for (const Ref<Scored>& item : *list) scores += std::to_string(item->m_Score) + " ";
        return scores;
    };
    auto itemsArray = [](const Ref<List<Ref<Scored>>>& list) {
        // Reads the list's private array through the field's registered offset. The pointer is not
        // counted, so it is good only until the list replaces its array.
        const Field* items = List<Ref<Scored>>::StaticClass()->FindField("m_Items");
        return *reinterpret_cast<ArrayBase**>(reinterpret_cast<char*>(list.Get()) + items->offset);
    };
    Class* scoredArray = Scored::StaticClass()->GetArrayClass();
    auto isScoredArray = [&](ArrayBase* array) {
        // Both views must agree: the runtime class of the array and its C++ type.
        return array->GetClass() == scoredArray && dynamic_cast<Array<Ref<Scored>>*>(array) != nullptr;
    };

    Ref<List<Ref<Scored>>> list = scored({5, 3, 8, 1, 9, 2});
    EXPECT_TRUE(isScoredArray(itemsArray(list))) << "grown twice";
    EXPECT_TRUE(isScoredArray(list->ToArray().Get()));
    EXPECT_EQ(list->ToArray()->GetLength(), 6);
    list->set_Capacity(20);
    EXPECT_TRUE(isScoredArray(itemsArray(list)));
    EXPECT_EQ(list->get_Capacity(), 20);
    // The temporary list is destroyed after this statement, so the item lives on through the
    // reference this list takes. The insert gives 5 3 7 8 1 9 2, and the removal then drops the 5.
    list->Insert(2, scored({7})->get_Item(0));
    list->RemoveAt(0);
    EXPECT_EQ(scoresOf(list), "3 7 8 1 9 2 ");

    auto above = [](int32_t score) {
        // Holding the bound in a static keeps the predicate free of captures. All predicates made
        // here share it, so each must be used before above is called again.
        static int32_t s_Bound;
        s_Bound = score;
        return Predicate<Ref<Scored>>::FromFunction([](Ref<Scored> item) { return item->m_Score > s_Bound; });
    };
    EXPECT_EQ(list->FindIndex(above(7)), 2);
    EXPECT_EQ(list->Find(above(8))->m_Score, 9);
    EXPECT_TRUE(list->Find(above(9)).IsNull());
    // The test is strictly greater, so the 2 is left out.
    Ref<List<Ref<Scored>>> high = list->FindAll(above(2));
    EXPECT_EQ(high->GetClass(), List<Ref<Scored>>::StaticClass());
    EXPECT_EQ(scoresOf(high), "3 7 8 9 ");
    EXPECT_TRUE(isScoredArray(itemsArray(high)));

    EXPECT_EQ(list->IndexOf(scored({9})->get_Item(0)), 4) << "found by the items' own equality";
    EXPECT_TRUE(list->Remove(scored({8})->get_Item(0)));
    EXPECT_FALSE(list->Contains(scored({8})->get_Item(0)));
    list->Sort();
    EXPECT_EQ(scoresOf(list), "1 2 3 7 9 ") << "by the items' CompareTo";
    list->Sort(New<Descending>());
    EXPECT_EQ(scoresOf(list), "9 7 3 2 1 ") << "by the comparer";
    list->AddRange(high);
    // The list is 9 7 3 2 1 followed by 3 7 8 9; the scores 9, 7, 7, 8 and 9 go, which makes five.
    EXPECT_EQ(list->RemoveAll(above(6)), 5);
    EXPECT_EQ(scoresOf(list), "3 2 1 3 ") << "the rest keep their order";
    // Orders by the remainder, highest first: 2 gives 2, 1 gives 1 and 3 gives 0.
    list->Sort(Comparison<Ref<Scored>>::FromFunction([](Ref<Scored> a, Ref<Scored> b) { return b->m_Score % 3 - a->m_Score % 3; }));
    EXPECT_EQ(scoresOf(list), "2 1 3 3 ") << "by the comparison";
    list->Reverse();
    list->set_Item(0, nullptr);
    EXPECT_TRUE(list->get_Item(0).IsNull());
    list->Clear();
    // The list must be empty first for a capacity of 0 to hold its items.
    list->set_Capacity(0);
    EXPECT_TRUE(isScoredArray(itemsArray(list))) << "the empty array is of the item class too";
    EXPECT_EQ(list->ToArray()->GetClass(), scoredArray);
}

TEST(SortTest, DefaultComparers) {
    EXPECT_LT(Comparer<int32_t>::get_Default()->Compare(1, 2), 0);
    EXPECT_LT(Comparer<float>::get_Default()->Compare(std::nanf(""), -1e30f), 0) << "NaN first";
    // By character code "Banana" would come first, as B is 66 and a is 97.
    EXPECT_LT(Comparer<Ref<String>>::get_Default()->Compare(S("apple"), S("Banana")), 0) << "culture order";
    // Null is ordered before everything here, even the empty string, and does not throw.
    EXPECT_LT(Comparer<Ref<String>>::get_Default()->Compare(nullptr, S("")), 0);
    // Both arguments are strings, but the comparer for Object does not fall back on their string
    // order.
    EXPECT_MANAGED_THROW(Comparer<Ref<Object>>::get_Default()->Compare(S("a"), S("b")), ArgumentException);
}

TEST(EnumerableTest, LazyBodiesRestartAndKeepTheirCaptures) {
    int32_t runs = 0;
    Ref<IEnumerable> evens;
    {
        Ref<String> label = S("even");
        // The label is copied into the body because its local ends with the block, while runs is
        // captured by reference and outlives every walk.
        evens = MakeEnumerable([label, &runs]() -> IEnumerator {
            ++runs;
            for (int32_t i = 0; i < 6; i += 2) co_yield i;
            co_yield label;
        });
    }
    EXPECT_EQ(runs, 0) << "nothing runs until walked";
    for (int pass = 0; pass < 2; ++pass) {
        std::string seen;
        // Numbers get a comma and the string gets none, which gives "0,2,4,even".
        for (const Ref<Object>& item : Each(evens->GetEnumerator()))
            seen += item->GetClass() == String::StaticClass() ? static_cast<String*>(item.Get())->ToUtf8()
                                                             : std::to_string(Unbox<int32_t>(item.Get())) + ",";
        EXPECT_EQ(seen, "0,2,4,even");
    }
    EXPECT_EQ(runs, 2) << "each walk starts the body anew";

    IEnumerator walk = evens->GetEnumerator();
    evens.Reset();  // the walk keeps the enumerable and its captures alive
    ASSERT_TRUE(walk->MoveNext());
    // One move above and three here reach the fourth item, the label, after 0, 2 and 4.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(static_cast<String*>(walk->get_Current().Get())->ToUtf8(), "even");
}
