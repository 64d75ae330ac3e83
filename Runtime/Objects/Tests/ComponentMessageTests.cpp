#include <gtest/gtest.h>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

class ComponentMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartObjectModelForTests();
        TestReceiver::Log().clear();
        TestReceiver::onMessage = nullptr;
        m_GameObject = &NewTestGameObject("messages");
    }
    void TearDown() override
    {
        TestReceiver::onMessage = nullptr;
        DestroyTestGameObject(*m_GameObject);
    }

    GameObject* m_GameObject = nullptr;
};

TEST_F(ComponentMessageTest, IndicesFollowByteWiseNameOrder)
{
    const MessageHandler& table = GetMessageHandlerTable();
    EXPECT_EQ(table.GetMessageCount(), 60);
    EXPECT_EQ(kForceRecreateCollider.messageIndex, 0);
    EXPECT_EQ(kOnAnimatorIK.messageIndex, 1);
    EXPECT_EQ(kShiftLightmapIndex.messageIndex, 59);
    EXPECT_EQ(kOnDestroyedComponent.messageIndex, -1);
    EXPECT_EQ(table.MessageNameToIndex("OnDestroyedComponent"), -1);
    EXPECT_STREQ(table.MessageIDToName(kOnJointBreak.messageIndex), "OnJointBreak");
    EXPECT_EQ(table.MessageIDToParameter(kOnJointBreak.messageIndex), kFloatMessageParameter);
    EXPECT_STREQ(table.MessageIDToComponentMessage(kOnPlayerConnected.messageIndex).parameterTypeName,
                 "NetworkPlayer");
}

TEST_F(ComponentMessageTest, DeliveryFollowsInheritanceAndOptions)
{
    AddTestComponent(*m_GameObject, kTestReceiverClassID);
    AddTestComponent(*m_GameObject, kTestReceiverChildClassID);
    AddTestComponent(*m_GameObject, kTestScriptLikeClassID);
    AddTestComponent(*m_GameObject, kMeshFilterClassID); // handles nothing
    TestReceiver::Log().clear();

    MessageData none;
    // The base's handler reaches the subclass; the script-like class takes
    // script-visible messages through its general handler only.
    m_GameObject->SendMessageAny(kOnLayersChanged, none);
    EXPECT_EQ(TestReceiver::Log(), (std::vector<std::string>{"10:OnLayersChanged", "14:OnLayersChanged"}));

    // The subclass overrides this one handler.
    TestReceiver::Log().clear();
    MessageData trigger = MessageData::FromObject(nullptr, kColliderClassID);
    m_GameObject->SendMessageAny(kOnTriggerEnter, trigger);
    EXPECT_EQ(TestReceiver::Log(), (std::vector<std::string>{"10:OnTriggerEnter", "14:child-OnTriggerEnter",
                                                             "16:script-OnTriggerEnter"}));

    // The receivers registered this one with a mismatching parameter class.
    TestReceiver::Log().clear();
    MessageData collision;
    collision.type = kCollisionMessageParameter;
    m_GameObject->SendMessageAny(kOnCollisionEnter, collision);
    EXPECT_EQ(TestReceiver::Log(), std::vector<std::string>{"16:script-OnCollisionEnter"});

    TestReceiver::Log().clear();
    MessageData changed = MessageData::FromInt(1);
    m_GameObject->SendMessageAny(kOnTransformChanged, changed);
    EXPECT_EQ(TestReceiver::Log(), (std::vector<std::string>{"10:OnTransformChanged", "14:OnTransformChanged"}));

    EXPECT_TRUE(m_GameObject->WillHandleMessage(kOnTriggerEnter));
    EXPECT_FALSE(m_GameObject->WillHandleMessage(kOnDidModifyMesh));
}

TEST_F(ComponentMessageTest, SendingToOneComponentOrFromADetachedOne)
{
    Component& receiver = AddTestComponent(*m_GameObject, kTestReceiverClassID);
    AddTestComponent(*m_GameObject, kTestReceiverClassID);
    TestReceiver::Log().clear();
    MessageData none;
    SendMessageToComponent(receiver, kOnLayersChanged, none);
    EXPECT_EQ(TestReceiver::Log().size(), 1u);

    Component* detached =
        static_cast<Component*>(Object::CreateByClassID(kTestReceiverClassID, 0, kMemBaseObject, kCreateObjectDefault));
    detached->SendMessage(kOnLayersChanged, none);
    EXPECT_EQ(TestReceiver::Log().size(), 1u);
    DestroySingleObject(detached);
}

TEST_F(ComponentMessageTest, HandlersMayAddComponentsDuringDelivery)
{
    AddTestComponent(*m_GameObject, kTestReceiverClassID);
    TestReceiver::Log().clear();
    static GameObject* target;
    target = m_GameObject;
    TestReceiver::onMessage = [](TestReceiver&, int messageIndex) {
        if (messageIndex == kOnLayersChanged.messageIndex && target->GetComponentCount() < 2)
            AddTestComponent(*target, kTestReceiverClassID);
    };
    MessageData none;
    m_GameObject->SendMessageAny(kOnLayersChanged, none);
    // The added component lands after the current position and is reached.
    EXPECT_EQ(m_GameObject->GetComponentCount(), 2);
    EXPECT_EQ(TestReceiver::Log(),
              (std::vector<std::string>{"10:OnLayersChanged", "10:OnDidAddComponent", "10:OnDidAddComponent",
                                        "10:OnLayersChanged"}));
}

// A table of its own, so that the start-up table stays untouched.
TEST(MessageHandlerBuild, ConflictingDefinitionsAndMismatchedHandlersAreLogged)
{
    StartObjectModelForTests();
    ComponentMessage jointBreak;
    ComponentMessage jointBreakAgain;
    ComponentMessage notIndexed;
    RegisterComponentMessage(jointBreak, "OnJointBreak", 1, kFloatMessageParameter, nullptr);
    RegisterComponentMessage(jointBreakAgain, "OnJointBreak", 1, kIntMessageParameter, nullptr);
    RegisterComponentMessage(notIndexed, "OnDestroyedComponent", 2, 0, nullptr);
    std::vector<ComponentMessage*> registered = {&jointBreak, &jointBreakAgain, &notIndexed};
    // The records were also appended to the process-wide list; take them off again.
    auto& global = const_cast<std::vector<ComponentMessage*>&>(GetRegisteredComponentMessages());
    global.resize(global.size() - 3);

    LogMessageCapture log;
    MessageHandler table;
    table.Initialize(registered);
    EXPECT_TRUE(log.Contains("There are conflicting definitions of the message: OnJointBreak. The parameter of one "
                             "message has to be the same across all definitions of that message."));
    EXPECT_EQ(table.GetMessageCount(), 1);
    EXPECT_EQ(table.MessageIDToParameter(0), kFloatMessageParameter);
    EXPECT_EQ(jointBreakAgain.messageIndex, 0);
    EXPECT_EQ(notIndexed.messageIndex, -1);

    std::vector<MessageForwarder> forwarders(kClassCount);
    auto handler = [](Object*, int, MessageData&) {};
    forwarders[kTestReceiverClassID].RegisterHandler(0, handler, kColliderClassID);
    forwarders[kTestReceiverChildClassID].RegisterHandler(0, handler, 0);
    table.Build(forwarders);
    EXPECT_TRUE(log.Contains("The message: OnJointBreak in the class with classID: 10 uses a parameter type that is "
                             "different from the message's parameter type: 56 != 100002."));
    EXPECT_FALSE(table.HasMessageCallback(kTestReceiverClassID, 0));
    EXPECT_TRUE(table.HasMessageCallback(kTestReceiverChildClassID, 0));
}
