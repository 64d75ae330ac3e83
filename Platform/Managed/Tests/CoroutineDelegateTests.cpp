/*
 * Checks coroutines that run as enumerators, delegates with their combining, removing and
 * invoking, and the count of GC handles. A coroutine is stepped by MoveNext, directly or through
 * Invoke, and its frame owns what the body holds until the walk ends or is disposed. Delegates are
 * lists of entries called in order, and Combine and Remove leave their operands unchanged. Most
 * delegate tests bind Counter::Bump or a lambda that writes to a local log, then read totals, logs
 * and reference counts to see which entries ran and what they own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Managed/Tests/TestClasses.h"
#include "TestSupport/ManagedExceptions.h"

using namespace managed;
using namespace managedtest;

namespace {
// The target for bound delegates. The total shows which amounts arrived and the log gets one 'c'
// per call, so a call with 0 is still seen.
struct Counter : Object {
    MANAGED_CLASS(Counter, Object)
public:
    void Bump(int32_t amount) { m_Total += amount; m_Log += 'c'; }
    int32_t m_Total = 0;
    std::string m_Log;
};
}  // namespace

MANAGED_REGISTER(Counter, managedtest::kTestImage, "Test", "Counter")
{
    MANAGED_FIELD(m_Total);
    MANAGED_NATIVE_FIELD(m_Log);
}

TEST(CoroutineTest, StepsThroughMoveNextAndCurrent) {
    RegisterTestClasses();
    Ref<Animal> animal = New<Animal>();
    Ref<Enumerator> walk = animal->Walk(2);
    // Creating the enumerator has run none of the body, so the legs are unchanged. Two steps later
    // they are 6.
    EXPECT_EQ(animal->m_Legs, 4) << "the body starts at the first MoveNext";
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(Unbox<int32_t>(walk->get_Current().Get()), 0);
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(Unbox<int32_t>(walk->get_Current().Get()), 1);
    EXPECT_EQ(animal->m_Legs, 6);
    ASSERT_TRUE(walk->MoveNext());
    // static_cast checks nothing, so this line relies on the third value being a String.
    EXPECT_EQ(static_cast<String*>(walk->get_Current().Get())->ToUtf8(), "done");
    EXPECT_FALSE(walk->MoveNext());
    EXPECT_TRUE(walk->get_Current().IsNull());
    // A finished walk stays finished: asking again gives false and does not resume the body.
    EXPECT_FALSE(walk->MoveNext());
}

TEST(CoroutineTest, RunsThroughTheRuntimeAndKeepsItsObjectAlive) {
    RegisterTestClasses();
    Ref<Exception> exception;
    Ref<Object> enumerator;
    {
        Ref<Animal> animal = New<Animal>();
        int32_t steps = -1;
        // Invoke takes a pointer to each argument value. steps is gone before the body first runs,
        // so the coroutine must have its own copy of -1.
        void* arguments[] = {&steps};
        enumerator = Invoke(Animal::StaticClass()->FindMethod("Walk"), animal.Get(), arguments, &exception);
    }
    // The animal's local reference has ended with the block, so from here the enumerator must keep
    // it alive.
    ASSERT_TRUE(enumerator->IsInstanceOf(Enumerator::StaticClass()));
    const Method* moveNext = Enumerator::StaticClass()->FindMethod("MoveNext");
    EXPECT_TRUE(Unbox<bool>(Invoke(moveNext, enumerator.Get(), nullptr, &exception).Get()));
    EXPECT_EQ(Invoke(Enumerator::StaticClass()->FindMethod("get_Current"), enumerator.Get(), nullptr, &exception)->GetClass(),
              String::StaticClass());
    // A normal call returns a boxed bool, as in the first step. A null result together with a set
    // exception means that the method threw.
    EXPECT_TRUE(Invoke(moveNext, enumerator.Get(), nullptr, &exception).IsNull());
    ASSERT_FALSE(exception.IsNull()) << "the body's exception leaves through MoveNext";
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "negative");
    // The exception has ended the walk, so this call returns false and does not throw again.
    EXPECT_FALSE(Unbox<bool>(Invoke(moveNext, enumerator.Get(), nullptr, &exception).Get()));
}

TEST(DelegateTest, CombineAndRemoveFollowTheUsualRules) {
    using Handler = Delegate<void(int32_t)>;
    Ref<Counter> counter = New<Counter>();
    std::string log;
    Ref<Handler> a = Handler::FromMethod(counter, &Counter::Bump);
    Ref<Handler> b = Handler::FromCallable(&log, [&log](int32_t) { log += 'b'; });

    // With nothing on one side, the other delegate itself comes back, not a copy.
    EXPECT_EQ(Handler::Combine(nullptr, a).Get(), a.Get());
    Ref<Handler> abab = Handler::Combine(Handler::Combine(a, b), Handler::Combine(a, b));
    EXPECT_EQ(abab->GetInvocationCount(), 4);
    abab->Invoke(1);
    // Both entries of counter ran with 1, which gives 2.
    EXPECT_EQ(counter->m_Total, 2);

    // Removing a single entry takes the last match: a b a b - a = a b b.
    Ref<Handler> abb = Handler::Remove(abab, Handler::FromMethod(counter, &Counter::Bump));
    ASSERT_EQ(abb->GetInvocationCount(), 3);
    // The first invocation wrote to both logs, so they are emptied before the next one is read.
    log.clear();
    counter->m_Log.clear();
    abb->Invoke(0);
    // Joining the two logs shows how often each entry ran, not in which order: one 'c' and two
    // 'b'. The comparison with a, b, b below checks the order.
    EXPECT_EQ(counter->m_Log + log, "cbb");
    EXPECT_TRUE(Handler::Combine(a, Handler::Combine(b, b))->Equals(abb.Get()));

    // A list is removed as a whole sublist, last occurrence first; a missing one changes nothing.
    Ref<Handler> ab = Handler::Remove(abab, Handler::Combine(a, b));
    // abab could be used a second time because the first Remove built a new delegate and left its
    // four entries alone.
    EXPECT_TRUE(ab->Equals(Handler::Combine(a, b).Get()));
    // Both entries of b, a occur in ab, but not in that order, so nothing matches and the same
    // object comes back.
    EXPECT_EQ(Handler::Remove(ab, Handler::Combine(b, a)).Get(), ab.Get());
    EXPECT_TRUE(Handler::Remove(a, Handler::FromMethod(counter, &Counter::Bump)).IsNull()) << "empty is null";
    EXPECT_EQ(Handler::Remove(a, nullptr).Get(), a.Get());
}

// The callee drops the only counted reference while the list is being walked, so Invoke itself has
// to keep the entries alive until it returns.
TEST(DelegateTest, AnInvocationOutlivesTheLastReferenceThatACalleeDrops) {
    using Handler = Delegate<void(int32_t)>;
    Ref<Counter> counter = New<Counter>();
    static Ref<Handler> s_Held;
    std::string log;
    // s_Held is static, so the lambda can reset it without capturing it.
    Ref<Handler> first = Handler::FromCallable(&log, [&log](int32_t) { log += 'a'; s_Held.Reset(); });
    s_Held = Handler::Combine(first, Handler::FromMethod(counter, &Counter::Bump));
    // The combined delegate has its own copy of this entry, so s_Held is now the only owner of
    // what will run.
    first.Reset();
    // A raw pointer adds no reference. Calling through a Ref would keep the delegate alive and
    // hide what is tested.
    Handler* raw = s_Held.Get();
    raw->Invoke(4);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(counter->m_Total, 4) << "the second entry ran after the first dropped the delegate";
    EXPECT_TRUE(s_Held.IsNull());
}

TEST(DelegateTest, TheLastEntryTellsItsMethodAndWhetherItCanBeCalled) {
    using Handler = Delegate<void(int32_t)>;
    Ref<Counter> counter = New<Counter>();
    Ref<Handler> bound = Handler::FromMethod(counter, &Counter::Bump);
    EXPECT_TRUE(bound->HasCallableTarget());
    // Two delegates made separately have equal identities when object and method are the same.
    // With another Counter, the next line finds them different.
    EXPECT_TRUE(bound->GetMethodIdentity() == Handler::FromMethod(counter, &Counter::Bump)->GetMethodIdentity());
    EXPECT_FALSE(bound->GetMethodIdentity() == Handler::FromMethod(New<Counter>(), &Counter::Bump)->GetMethodIdentity());
    // Making a delegate over a null object is allowed; only the question whether it can be called
    // tells the difference.
    EXPECT_FALSE(Handler::FromMethod(Ref<Counter>(), &Counter::Bump)->HasCallableTarget()) << "an instance method without its object";
    EXPECT_TRUE(Handler::FromCallable(&bound, [](int32_t) {})->HasCallableTarget());
    EXPECT_TRUE(Handler::FromFunction([](int32_t) {})->HasCallableTarget());
}

TEST(DelegateTest, TheInvocationListGivesEachEntryWithItsTarget) {
    using Handler = Delegate<void(int32_t)>;
    Ref<Counter> first = New<Counter>();
    Ref<Counter> second = New<Counter>();
    std::string log;
    Ref<Handler> callable = Handler::FromCallable(&log, [&log](int32_t) { log += 'c'; });
    Ref<Handler> all = Handler::Combine(Handler::Combine(Handler::FromMethod(first, &Counter::Bump), callable),
                                        Handler::FromMethod(second, &Counter::Bump));
    // A combined delegate answers for its last entry, here the one bound to second. The entry made
    // from a lambda has no target object.
    EXPECT_EQ(all->get_Target().Get(), second.Get()) << "the last entry's object";
    EXPECT_TRUE(callable->get_Target().IsNull());

    // The list holds one delegate per entry, in the order of calling: first, the lambda, second.
    Ref<Array<Ref<Handler>>> list = all->GetInvocationList();
    ASSERT_EQ(list->GetLength(), 3);
    EXPECT_EQ(list->Data()[0]->get_Target().Get(), first.Get());
    EXPECT_TRUE(list->Data()[1]->get_Target().IsNull());
    EXPECT_EQ(list->Data()[2]->get_Target().Get(), second.Get());
    list->Data()[2]->Invoke(5);
    EXPECT_EQ(second->m_Total, 5);
    EXPECT_EQ(first->m_Total, 0) << "one entry alone runs";
    EXPECT_TRUE(list->Data()[1]->Equals(callable.Get()));
}

TEST(DelegateTest, AFunctionObjectThatOwnsWhatItHoldsIsCopiedWithEachEntryAndFreedWithTheLast) {
    using Handler = Delegate<void(int32_t)>;
    Ref<Counter> counter = New<Counter>();
    // The text is too long for a string's inner buffer, so entries that copied the function object
    // byte by byte would share one allocation and free it more than once.
    std::string tag = "-a long enough text to live on the heap-";
    Ref<Handler> owning = Handler::FromCallable(&tag, [counter, tag](int32_t amount) {
        counter->Bump(amount);
        counter->m_Log += tag;
    });
    EXPECT_EQ(counter->GetRefCount(), 2u) << "one reference in the function object";
    {
        Ref<Handler> twice = Handler::Combine(owning, owning);
        Ref<Handler> third = Handler::Remove(Handler::Combine(twice, owning), owning);
        // One reference is in the local counter, one in owning, two in twice and two in third. The
        // three-entry delegate that Remove was given was a temporary and has released its copies.
        EXPECT_EQ(counter->GetRefCount(), 6u) << "each entry its own copy";
        third->GetInvocationList()->Data()[1]->Invoke(2);
        twice->Invoke(3);
        // One entry of third adds 2, and both entries of twice add 3 each: 2 + 3 + 3 = 8. Three
        // calls also leave three tags in the log.
        EXPECT_EQ(counter->m_Total, 8);
        EXPECT_EQ(counter->m_Log, "c" + tag + "c" + tag + "c" + tag);
    }
    owning.Reset();
    EXPECT_EQ(counter->GetRefCount(), 1u) << "every copy released";
}

TEST(DelegateTest, CallingADelegateMadeFromANullFunctionThrowsAndNativeCodeGetsNothing) {
    using Handler = Delegate<void(int32_t)>;
    Ref<Handler> empty = Handler::FromFunction(nullptr);
    // Making the delegate succeeds; the missing function shows only at the call.
    EXPECT_THROW(empty->Invoke(1), std::bad_function_call);
    EXPECT_EQ(empty->GetFunctionPointer(), nullptr);
}

namespace {
// The second co_yield leaves the body suspended after one step, so Dispose meets a live frame and
// not a finished one.
IEnumerator HoldWhileWalked(Ref<Counter> held) {
    co_yield held->m_Total;
    co_yield 2;
}
}  // namespace

TEST(CoroutineTest, DisposeThroughTheInterfaceEndsTheWalkAndReleasesWhatTheBodyHolds) {
    WeakRef<Counter> weak;
    IEnumerator walk;
    {
        Ref<Counter> counter = New<Counter>();
        // The weak reference lets the test see when the frame gives the counter up without keeping
        // it alive itself.
        weak = WeakRef<Counter>(counter);
        walk = HoldWhileWalked(counter);
    }
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_FALSE(weak.Lock().IsNull()) << "the body's frame holds it";

    Class* iteratorClass = walk.GetObject()->GetClass();
    ASSERT_TRUE(iteratorClass->Implements(IDisposable::StaticClass()));
    ASSERT_TRUE(iteratorClass->Implements(Enumerator::StaticClass()));
    // Looks up the method with which the enumerator's own class implements Dispose, so the call
    // goes the way of a caller that knows only the interface.
    const Method* dispose = iteratorClass->FindInterfaceImplementation(IDisposable::StaticClass()->FindMethod("Dispose"));
    ASSERT_NE(dispose, nullptr);
    Ref<Exception> exception;
    Invoke(dispose, walk.GetObject(), nullptr, &exception);
    EXPECT_TRUE(exception.IsNull());
    EXPECT_TRUE(weak.Lock().IsNull()) << "disposing destroys the frame and what its locals hold";
    EXPECT_TRUE(walk->get_Current().IsNull());
    EXPECT_FALSE(walk->MoveNext()) << "the walk is over";
    As<IDisposable>(Ref<Object>(walk))->Dispose();  // a second Dispose changes nothing
    EXPECT_MANAGED_THROW(walk->Reset(), NotSupportedException);
}

namespace {
// A tag type for Delegate's second template argument. It makes two delegates with the same
// signature different types, and its strings give the class its name: "Test" and
// "Board/ScoreHandler" read "Test.Board/ScoreHandler".
struct ScoreHandlerName {
    static constexpr const char* kImage = "DelegateTests";
    static constexpr const char* kNamespace = "Test";
    static constexpr const char* kName = "Board/ScoreHandler";
};
struct OtherHandlerName {
    static constexpr const char* kImage = "DelegateTests";
    static constexpr const char* kNamespace = "Test";
    static constexpr const char* kName = "Board/OtherHandler";
};
// A plain function has an address that can be handed out and compared, unlike the lambdas with
// captures used above.
int32_t Doubled(int32_t value) { return 2 * value; }
}  // namespace

TEST(DelegateTest, ANamedDelegateTypeIsAClassOfItsOwnThatCombiningKeeps) {
    using ScoreHandler = Delegate<int32_t(int32_t), ScoreHandlerName>;
    using OtherHandler = Delegate<int32_t(int32_t), OtherHandlerName>;
    EXPECT_EQ(ScoreHandler::StaticClass()->GetFullName(), "Test.Board/ScoreHandler");
    EXPECT_NE(ScoreHandler::StaticClass(), OtherHandler::StaticClass());
    EXPECT_NE(ScoreHandler::StaticClass(), (Delegate<int32_t(int32_t)>::StaticClass()));
    Ref<ScoreHandler> single = ScoreHandler::FromFunction(&Doubled);
    Ref<ScoreHandler> combined = ScoreHandler::Combine(single, ScoreHandler::FromCallable(&single, [](int32_t v) { return v; }));
    EXPECT_EQ(combined->GetClass(), ScoreHandler::StaticClass());
    // Doubled returns 10 and the lambda 5; only the later result reaches the caller.
    EXPECT_EQ(combined->Invoke(5), 5) << "the last entry answers";
    // Only a delegate over one plain function has a native-callable entry.
    EXPECT_EQ(single->GetFunctionPointer(), &Doubled);
    EXPECT_EQ(combined->GetFunctionPointer(), nullptr);
    EXPECT_EQ(ScoreHandler::FromCallable(&single, [](int32_t v) { return v; })->GetFunctionPointer(), nullptr);
}

TEST(GCHandleTest, TheCountFollowsEveryHandleInUse) {
    // Other tests may have left handles in use, so the count is compared with its value at the
    // start.
    const int32_t before = GCHandles::GetCount();
    Ref<Counter> counter = New<Counter>();
    uint32_t strong = GCHandles::New(counter.Get());
    uint32_t weak = GCHandles::New(counter.Get(), true);
    uint32_t empty = GCHandles::New(nullptr);
    EXPECT_NE(empty, 0u) << "a handle of null is a handle";
    EXPECT_EQ(GCHandles::GetCount(), before + 3);
    GCHandles::Free(strong);
    // The second free must not lower the count again: three handles added, three taken away.
    GCHandles::Free(strong);
    GCHandles::Free(weak);
    GCHandles::Free(empty);
    EXPECT_EQ(GCHandles::GetCount(), before);
}
