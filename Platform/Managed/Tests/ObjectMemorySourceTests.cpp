/*
 * Follows the memory of single objects from a custom source through the ways an object can end:
 * last release, purge of a cycle candidate, collection of a garbage cycle, and a constructor that
 * throws. An ObjectMemoryScope selects the source for objects created while it is open, and the
 * memory must return to that source even after the scope has closed. The test source hands out one
 * static buffer and counts its returns in state shared by the tests, so SetUp collects leftovers
 * before it resets the count.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace {
// One object's worth of memory that the global heap knows nothing of: freeing it there is a
// bad free under AddressSanitizer.
struct BufferSource {
    alignas(64) static inline unsigned char buffer[256];
    static inline bool given = false;
    static inline int releases = 0;

    static void* Allocate(std::size_t size) {
        // Null means that the source declines. It does so while the buffer is in use or when the
        // object needs more than 256 bytes, and the object then comes from the global heap.
        if (given || size > sizeof(buffer)) return nullptr;
        given = true;
        return buffer;
    }
    static bool Release(void* memory) {
        if (memory != buffer) return false;
        given = false;
        ++releases;
        return true;
    }
};
constexpr ObjectMemorySource kBufferSource{&BufferSource::Allocate, &BufferSource::Release};

// Gives no memory: its objects take the global heap.
constexpr ObjectMemorySource kEmptySource{[](std::size_t) -> void* { return nullptr; },
                                          [](void*) { return false; }};

class Thrower : public Object {
public:
    // The Object base is already constructed when this throws, so both the base and the memory
    // have to be undone.
    Thrower() { throw std::runtime_error("not made"); }
};
}  // namespace

class ObjectMemorySourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterTestClasses(); }
    void SetUp() override {
        // Collecting comes first: a candidate left by an earlier test may still occupy the buffer,
        // and its return must not count towards this test.
        Collector::Collect();
        BufferSource::releases = 0;
        ASSERT_FALSE(BufferSource::given);
    }

    static Ref<Node> NewSourcedNode(const ObjectMemorySource& source) {
        // The scope lasts until the node has been made and ends with this function, so whatever
        // the caller creates next is outside it.
        const ObjectMemoryScope scope(source);
        return New<Node>();
    }
    static bool InBuffer(const Object* object) { return static_cast<const void*>(object) == BufferSource::buffer; }
};

TEST_F(ObjectMemorySourceTest, TheLastReleaseGivesTheMemoryBackToItsSource) {
    Ref<Node> node = NewSourcedNode(kBufferSource);
    ASSERT_TRUE(InBuffer(node.Get()));
    Ref<Node> unsourced = New<Node>();  // made after the scope: the global heap's
    EXPECT_FALSE(InBuffer(unsourced.Get()));
    node.Reset();
    EXPECT_EQ(BufferSource::releases, 1);
    unsourced.Reset();
    EXPECT_EQ(BufferSource::releases, 1);
}

TEST_F(ObjectMemorySourceTest, ACandidateForACycleGoesBackToItsSourceWhenThePurgeFreesIt) {
    Ref<Node> node = NewSourcedNode(kBufferSource);
    // Dropping one of two references makes the node a candidate. The later release of the last
    // reference then destroys the object but cannot return its memory until the list is purged.
    Ref<Node> second = node;  // a shared object is listed as a possible cycle root
    second.Reset();
    node.Reset();
    EXPECT_EQ(BufferSource::releases, 0) << "the candidate list still holds the memory";
    Collector::Collect();
    EXPECT_EQ(BufferSource::releases, 1);
}

TEST_F(ObjectMemorySourceTest, AGarbageCycleGoesBackToItsSourceWhenTheCollectorFreesIt) {
    {
        Ref<Node> node = NewSourcedNode(kBufferSource);
        // This node is made outside the scope, so the cycle mixes both kinds of memory: the
        // collector frees 2 objects, but only 1 goes back to the buffer.
        node->m_Next = New<Node>();
        node->m_Next->m_Next = node;
    }
    EXPECT_EQ(BufferSource::releases, 0);
    EXPECT_EQ(Collector::Collect().freed, 2u);
    EXPECT_EQ(BufferSource::releases, 1);
}

TEST_F(ObjectMemorySourceTest, AFailedConstructionGivesTheMemoryBackToItsSource) {
    {
        const ObjectMemoryScope scope(kBufferSource);
        EXPECT_THROW(static_cast<void>(new Thrower()), std::runtime_error);
    }
    EXPECT_EQ(BufferSource::releases, 1);
    EXPECT_FALSE(BufferSource::given);
}

TEST_F(ObjectMemorySourceTest, ASourceThatGivesNoMemoryLeavesTheObjectToTheGlobalHeap) {
    Ref<Node> node = NewSourcedNode(kEmptySource);
    // The flag in the header records where the memory came from, and it is set only when the
    // source really supplied it, not merely because a scope was open.
    EXPECT_EQ(node->GetHeaderFlags() & kObjectSourcedMemory, 0u);
    node.Reset();  // a bad free or an abort if it were taken for a source's
    Ref<Node> sourced = NewSourcedNode(kBufferSource);
    EXPECT_NE(sourced->GetHeaderFlags() & kObjectSourcedMemory, 0u);
}
