#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace monobehaviourtests_detail
{
class MonoBehaviourDestroyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        void* memory = AllocateObjectMemory(sizeof(MonoBehaviour), alignof(MonoBehaviour), kMemBaseObject);
        m_Behaviour = new (memory) MonoBehaviour(kMemBaseObject);
    }
    void TearDown() override
    {
        DeleteObjectMemory(m_Behaviour);
    }

    LogMessageCapture m_Log;
    MonoBehaviour* m_Behaviour = nullptr;
};

TEST_F(MonoBehaviourDestroyTest, WillDestroySetsTheFlagAndASecondCallIsReported)
{
    const std::string again =
        "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour";
    // The object model asks through the component interface.
    Component& component = *m_Behaviour;
    EXPECT_FALSE(component.IsBeingDestroyed());

    component.OnWillDestroy();
    EXPECT_TRUE(component.IsBeingDestroyed());
    EXPECT_EQ(m_Log.CountContaining(again), 0u);

    component.OnWillDestroy();
    component.OnWillDestroy();
    EXPECT_TRUE(component.IsBeingDestroyed());
    EXPECT_EQ(m_Log.CountContaining(again), 2u);
}
}  // namespace monobehaviourtests_detail
