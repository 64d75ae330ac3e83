/*
 * Checks that the enumerator of a member coroutine owns the object whose body it runs, so the walk
 * can go on after the caller's last reference is gone.
 */
#include <gtest/gtest.h>

#include "Platform/Managed/Managed.h"

using namespace managed;

namespace coroutineowner {
// A member coroutine whose body reads its object after the caller let go of it.
class Walker : public Object {
    MANAGED_CLASS(Walker, Object)
public:
    IEnumerator Count() {
        // m_Start is read through the object again at each step, giving 40 + 0 and 40 + 1.
        for (int32_t i = 0; i < 2; ++i) co_yield m_Start + i;
    }
    int32_t m_Start = 40;
};
}  // namespace coroutineowner

MANAGED_REGISTER(coroutineowner::Walker, "CoroutineOwnerTests", "Test", "Walker") { MANAGED_FIELD(m_Start); }

TEST(CoroutineOwnerTest, AMemberCoroutineHoldsItsObject) {
    Ref<coroutineowner::Walker> walker = New<coroutineowner::Walker>();
    IEnumerator walk = walker->Count();
    EXPECT_EQ(walker->GetRefCount(), 2u) << "the enumerator holds the object";
    // The enumerator's reference is now the only one left.
    walker.Reset();
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(Unbox<int32_t>(walk->get_Current().Get()), 40);
    ASSERT_TRUE(walk->MoveNext());
    EXPECT_EQ(Unbox<int32_t>(walk->get_Current().Get()), 41);
    EXPECT_FALSE(walk->MoveNext());
}
