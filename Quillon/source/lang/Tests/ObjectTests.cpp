/*
 * Covers the ownership helpers: Ptr with its reference count, weak blocks, unique_base and
 * Functor. Most lifetime checks use objects that write to a log when destroyed, so the entries
 * show how often and in what order the destructors ran. The Functor tests check that a copy has
 * its own bound values. Counts are read directly at points where the number of holders is known.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Quillon/source/lang/Functor.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/UniqueBase.h"

namespace {

// Objects keep a raw pointer to this and write to it from their destructors, so it must be
// declared before the pointers that own them.
struct DestructionLog
{
    std::vector<std::string> entries;
};

class Base : public lang::Object
{
public:
    explicit Base(DestructionLog* log) : m_log(log) {}
    ~Base() override { m_log->entries.push_back("Base"); }

protected:
    DestructionLog* m_log;
};

class Derived : public Base
{
public:
    using Base::Base;
    // Runs before the Base destructor, so one full destruction leaves "Derived", "Base". A lone
    // "Base" would mean that the derived part was skipped.
    ~Derived() override { m_log->entries.push_back("Derived"); }
};

}

TEST(LangPtr, LastReleaseDestroysOnceThroughMostDerivedDestructor)
{
    DestructionLog log;
    {
        lang::Ptr<Base> first = new Derived(&log);
        EXPECT_EQ(first->getRefCount(), 1);
        {
            lang::Ptr<Base> second = first;
            EXPECT_EQ(first->getRefCount(), 2);
        }
        EXPECT_TRUE(log.entries.empty());
    }
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Derived", "Base"}));
}

TEST(LangPtr, SelfAssignmentKeepsObjectAndCount)
{
    DestructionLog log;
    lang::Ptr<Base> pointer = new Derived(&log);
    lang::Ptr<Base>& alias = pointer;
    pointer = alias;
    EXPECT_EQ(pointer->getRefCount(), 1);
    // Assigns the object's own raw pointer at a count of 1. Releasing the old value before taking
    // the new one would destroy the object in the middle of the assignment.
    pointer = pointer.get();
    EXPECT_EQ(pointer->getRefCount(), 1);
    EXPECT_TRUE(log.entries.empty());

    pointer = nullptr;
    // Two entries stand for a single destruction, one from each destructor.
    EXPECT_EQ(log.entries.size(), 2u);
}

TEST(LangPtr, ConvertsToBaseAndReassignsReleasingThePrevious)
{
    DestructionLog firstLog;
    DestructionLog secondLog;
    lang::Ptr<Derived> derived = new Derived(&firstLog);
    lang::Ptr<Base> base = derived;
    EXPECT_EQ(derived->getRefCount(), 2);
    derived = new Derived(&secondLog);
    // The first object survived the line above because base still held it. This assignment drops
    // that last reference, while the second object is now held twice.
    base = derived;
    EXPECT_EQ(firstLog.entries.size(), 2u);
    EXPECT_TRUE(secondLog.entries.empty());
}

TEST(LangObject, WeakBlockOutlivesObjectWhileHeld)
{
    DestructionLog log;
    lang::WeakBlock* block = nullptr;
    {
        lang::Ptr<Base> pointer = new Derived(&log);
        EXPECT_EQ(pointer->getWeakBlock(), nullptr);
        // The block is made on first request, which is why getWeakBlock returned null just before.
        // Its count goes from 2 to 3 with the second acquire and back to 2 on release. The
        // object's end clears the object pointer and takes one more, leaving 1 for this test.
        block = pointer->acquireWeakBlock();
        EXPECT_EQ(block->count, 2);  // the object's unit and ours
        EXPECT_EQ(block->object, pointer.get());
        EXPECT_EQ(pointer->acquireWeakBlock(), block);
        block->release();
    }
    EXPECT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(block->object, nullptr);
    EXPECT_EQ(block->count, 1);
    block->release();  // the last holder frees it (ASan reports a leak otherwise)
}

TEST(LangUniqueBase, DeletesItsObject)
{
    DestructionLog log;
    {
        lang::unique_base<Base> owner(new Derived(&log));
        // The move must leave the source null, otherwise both owners would delete the object and
        // the log would hold four entries.
        lang::unique_base<Base> moved(std::move(owner));
        EXPECT_EQ(owner.get(), nullptr);
    }
    EXPECT_EQ(log.entries.size(), 2u);
}

namespace {

int g_freeSum = 0;
void addToSum(int a, int b)
{
    g_freeSum += a + b;
}

class Counter : public lang::Object
{
public:
    // Each call adds the size after the push: {1, 2} becomes three values, so two calls total 6.
    // If the push reached the functor's bound vector, the second call would add 4 and the total
    // would be 7.
    void add(std::vector<int> values, const std::string& label)
    {
        values.push_back(0);  // a by-value parameter is the caller's copy
        total += static_cast<int>(values.size());
        labels += label;
    }
    int total = 0;
    std::string labels;
};

}

TEST(LangFunctor, BindsFreeFunctionsMembersAndClosures)
{
    g_freeSum = 0;
    lang::Functor free(&addToSum, 2, 3);
    free.call();
    EXPECT_EQ(g_freeSum, 5);

    Counter counter;
    std::vector<int> values{1, 2};
    lang::Functor member(&Counter::add, &counter, values, std::string("x"));
    member.call();
    member.call();
    EXPECT_EQ(counter.total, 6);
    EXPECT_EQ(counter.labels, "xx");

    int captured = 0;
    lang::Functor closure([&captured]() { ++captured; });
    closure();
    EXPECT_EQ(captured, 1);

    lang::Functor empty;
    // A functor with nothing bound throws when called, as an empty std::function does.
    EXPECT_THROW(empty.call(), std::bad_function_call);
}

TEST(LangFunctor, CopiesRunIndependently)
{
    // The shared count shows who still holds a closure: this variable and the surviving copy make
    // 2 at the end, so deleting the original released its share.
    auto counter = std::make_shared<int>(0);
    std::vector<int>* seen = new std::vector<int>();
    lang::Functor* original = new lang::Functor([counter, seen]() mutable {
        ++*counter;
        seen->push_back(*counter);
    });
    lang::Functor copy(*original);
    original->call();
    delete original;  // the copy keeps its own bound values
    copy.call();
    copy.call();
    EXPECT_EQ(*counter, 3);
    EXPECT_EQ(*seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counter.use_count(), 2);  // ours and the copy's
    // Both closures hold the bare pointer, so the vector may be freed only after the last call.
    delete seen;
}

TEST(LangFunctor, ClonedValuesAreNotShared)
{
    struct Recorder
    {
        std::vector<std::string>* out;
        std::string text;
        // The text belongs to each functor's own copy, while the output vector is shared. The
        // first grows to "a!!", and the second still starts from "a".
        void operator()() { text += "!"; out->push_back(text); }
    };
    std::vector<std::string> out;
    lang::Functor first(Recorder{&out, "a"});
    lang::Functor second(first);
    first.call();
    first.call();
    second.call();
    EXPECT_EQ(out, (std::vector<std::string>{"a!", "a!!", "a!"}));
}

TEST(LangPtr, CopiesOnManyThreadsKeepTheCount)
{
    DestructionLog log;
    lang::Ptr<Base> shared = new Derived(&log);
    std::vector<std::thread> threads;
    // Capturing by value gives each thread a reference of its own. Together they make 320000
    // short-lived copies, so a count updated without atomicity would probably drift from the 1
    // expected after the joins.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([shared]() {
            for (int i = 0; i < 20000; ++i)
            {
                lang::Ptr<Base> copy = shared;
                lang::Ptr<Base> another = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->getRefCount(), 1);
    EXPECT_TRUE(log.entries.empty());
    shared = nullptr;
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Derived", "Base"}));
}
