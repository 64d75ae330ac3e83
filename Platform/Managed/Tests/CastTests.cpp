// Soft and strict casts remember the last class they saw per thread; they must still answer for
// every class in turn, and casts of temporaries hand the reference over without losing a count.
#include <gtest/gtest.h>

#include "Platform/Managed/Tests/TestClasses.h"

using namespace managed;
using namespace managedtest;

namespace casttest {

// Two interfaces at different places in two classes, so that a remembered offset is wrong for the other.
class ICounter {
    MANAGED_INTERFACE(ICounter)
    virtual int32_t Count() = 0;
};

// ICounter is the second base here, so a pointer to it lies past the start of the object.
// CountingNode has it behind Node, at another distance. The results 1 and 2 tell which override a
// call reached.
class CountingDog : public Dog, public ICounter {
    MANAGED_CLASS(CountingDog, Dog)
public:
    int32_t Count() override { return 1; }
};

class CountingNode : public Node, public ICounter {
    MANAGED_CLASS(CountingNode, Node)
public:
    int32_t Count() override { return 2; }
};

}  // namespace casttest

MANAGED_REGISTER(casttest::ICounter, managedtest::kTestImage, "CastTest", "ICounter")
{
    MANAGED_METHOD(Count);
}
MANAGED_REGISTER(casttest::CountingDog, managedtest::kTestImage, "CastTest", "CountingDog")
{
    builder.Implements<casttest::ICounter>();
}
MANAGED_REGISTER(casttest::CountingNode, managedtest::kTestImage, "CastTest", "CountingNode")
{
    builder.Implements<casttest::ICounter>();
}

namespace casttest {

// Holds the casts to what dynamic_cast finds, for a held reference, a temporary and a raw pointer.
// dynamic_cast knows nothing of the remembered class, so it cannot share a stale answer.
template <class T>
void ExpectCastsLikeDynamicCast(const Ref<Object>& object) {
    T* expected = dynamic_cast<T*>(object.Get());
    SCOPED_TRACE(object.IsNull() ? "null" : object->GetClass()->GetName());
    EXPECT_EQ(As<T>(object).Get(), expected);
    EXPECT_EQ(As<T>(Ref<Object>(object)).Get(), expected);
    EXPECT_EQ(As<T>(object.Get()), expected);
    // A strict cast throws only for an object of the wrong class. An Animal cast to Dog throws,
    // while null cast to Dog gives null, just as the soft cast does.
    if (expected == nullptr && !object.IsNull()) {
        EXPECT_THROW(Cast<T>(object), ManagedException);
        EXPECT_THROW(Cast<T>(Ref<Object>(object)), ManagedException);
    } else {
        EXPECT_EQ(Cast<T>(object).Get(), expected);
        EXPECT_EQ(Cast<T>(Ref<Object>(object)).Get(), expected);
    }
}

TEST(CastTest, CastsAnswerForEachClassInTurn) {
    RegisterTestClasses();
    // CountingDog stands at 3 and again at 6, with CountingNode and SpecialNode between, so its
    // second turn meets a memory filled by other classes.
    const Ref<Object> objects[] = {New<Dog>(),         New<Animal>(),       Ref<Object>(),     New<CountingDog>(),
                                   New<CountingNode>(), New<SpecialNode>(), New<CountingDog>(), New<Node>()};
    // If ICounter lay equally deep in both classes, a wrongly remembered offset would still give
    // the right pointer and the loop would prove nothing.
    ASSERT_NE(reinterpret_cast<char*>(static_cast<ICounter*>(As<CountingDog>(objects[3]).Get())) - reinterpret_cast<char*>(objects[3].Get()),
              reinterpret_cast<char*>(static_cast<ICounter*>(As<CountingNode>(objects[4]).Get())) - reinterpret_cast<char*>(objects[4].Get()));
    // The second round meets Dog while Node is the last class seen.
    for (int round = 0; round < 2; ++round) {
        for (const Ref<Object>& object : objects) {
            ExpectCastsLikeDynamicCast<Dog>(object);
            ExpectCastsLikeDynamicCast<Node>(object);
            ExpectCastsLikeDynamicCast<ICounter>(object);
        }
    }
    Ref<ICounter> counter = As<ICounter>(objects[4]);
    EXPECT_EQ(counter->Count(), 2);
    EXPECT_EQ(As<Node>(Ref<ICounter>(counter)).Get(), objects[4].Get()) << "from an interface back to the class";
    EXPECT_TRUE(As<Dog>(counter).IsNull());
}

TEST(CastTest, CastsOfTemporariesHandTheReferenceOver) {
    Ref<Dog> dog = New<Dog>();
    Ref<Object> object(dog);
    // One reference is in dog and one in object. The cast to Animal copies object, which makes
    // three.
    ASSERT_EQ(dog->GetRefCount(), 2u);

    Ref<Animal> animal = Cast<Animal>(object);
    EXPECT_FALSE(object.IsNull()) << "a cast of a held reference leaves it";
    EXPECT_EQ(dog->GetRefCount(), 3u);

    // The move passes object's own reference to the result, so the count stays at 3.
    Ref<Dog> moved = Cast<Dog>(std::move(object));
    EXPECT_TRUE(object.IsNull());
    EXPECT_EQ(dog->GetRefCount(), 3u);
    // The temporary adds the fourth reference, and the cast hands that one to soft.
    Ref<Dog> soft = As<Dog>(Ref<Object>(dog));
    EXPECT_EQ(dog->GetRefCount(), 4u);

    EXPECT_TRUE(As<Node>(Ref<Object>(dog)).IsNull());
    EXPECT_THROW(Cast<Node>(Ref<Object>(dog)), ManagedException);
    EXPECT_EQ(dog->GetRefCount(), 4u) << "a failed cast releases the temporary";
    soft.Reset();
    moved.Reset();
    animal.Reset();
    EXPECT_EQ(dog->GetRefCount(), 1u);
}

}  // namespace casttest
