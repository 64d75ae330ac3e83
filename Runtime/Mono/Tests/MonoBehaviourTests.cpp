#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace monobehaviourtests_detail
{
std::vector<std::string>& LoggedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void RecordLoggedMessage(const std::string& message, const std::string&, int)
{
    LoggedMessages().push_back(message);
}

class MonoBehaviourDestroyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoggedMessages().clear();
        SetLogCallback(&RecordLoggedMessage, true);
        void* memory = AllocateObjectMemory(sizeof(MonoBehaviour), alignof(MonoBehaviour), kMemBaseObject);
        m_Behaviour = new (memory) MonoBehaviour(kMemBaseObject);
    }
    void TearDown() override
    {
        DeleteObjectMemory(m_Behaviour);
        SetLogCallback(nullptr, true);
    }

    int CountLogged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& message : LoggedMessages())
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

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
    EXPECT_EQ(CountLogged(again), 0);

    component.OnWillDestroy();
    component.OnWillDestroy();
    EXPECT_TRUE(component.IsBeingDestroyed());
    EXPECT_EQ(CountLogged(again), 2);
}
}  // namespace monobehaviourtests_detail
