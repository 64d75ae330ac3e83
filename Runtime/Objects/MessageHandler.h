#pragma once
// The dispatch table of component messages: per class a forwarder (handlers
// by message index, inherited along the class chain at build time) and a
// class x message support bitset, so that delivery is one bit test per
// component.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"

class Object;

typedef void (*MessageHandlerFunction)(Object* receiver, int messageIndex, MessageData& data);
// Asked for script-visible messages of classes with only a general handler.
typedef bool (*CanHandleMessageCallback)(Object* receiver, int messageIndex, MessageData& data);

struct MessageForwarder
{
    std::vector<MessageHandlerFunction> handlers; // by message index, null where none
    std::vector<int> parameterClasses;            // by message index, 0 = any
    MessageHandlerFunction generalHandler = nullptr;
    CanHandleMessageCallback canHandle = nullptr;

    void RegisterHandler(int messageIndex, MessageHandlerFunction handler, int parameterClass);
    MessageHandlerFunction GetHandler(int messageIndex) const;
    int GetParameterClass(int messageIndex) const;
    // Fills the slots this class has no handler for from a base's forwarder.
    void AddBaseMessages(const MessageForwarder& base);
    bool HasMessageCallback(const ComponentMessage& message) const;
    void HandleMessage(Object* receiver, int messageIndex, MessageData& data) const;
};

class MessageHandler
{
public:
    // Assigns indices to the indexed messages in byte-wise name order and
    // writes them into the records; conflicting definitions are logged.
    void Initialize(const std::vector<ComponentMessage*>& registered);
    // Takes the forwarders (already folded along the class chains) and builds
    // the support bitset; handlers whose parameter class does not match the
    // message are logged and left out.
    void Build(std::vector<MessageForwarder>& forwarders);

    bool HasMessageCallback(int classID, int messageIndex) const
    {
        if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
            return false;
        size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount;
        return (m_SupportBits[bit >> 5] >> (bit & 31)) & 1u;
    }
    void HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const;
    bool WillHandleMessage(Object* receiver, int classID, int messageIndex) const;

    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }
    // -1 for an unknown name.
    int MessageNameToIndex(const std::string& name) const;
    const char* MessageIDToName(int messageIndex) const;
    int MessageIDToParameter(int messageIndex) const;
    const ComponentMessage& MessageIDToComponentMessage(int messageIndex) const;

    // Switches one class's support of a message on or off after the build, so
    // that deliveries skip it for a while (the physics writes poses this way
    // without colliders reacting). Out-of-range arguments do nothing.
    void SetSupportBit(int classID, int messageIndex, bool value);

private:

    std::vector<uint32_t> m_SupportBits;
    std::vector<MessageForwarder> m_Forwarders;
    std::vector<ComponentMessage> m_Messages; // position = index
    std::map<std::string, int> m_NameToIndex;
    int m_MessageCount = 0;
    int m_ClassCount = 0;
};

// Start-up: creates the table and indexes the registered messages (before the
// class init callbacks register handlers).
void CreateMessageHandlerTable();
// After the post-init callbacks: folds inheritance and builds the bitset.
void BuildMessageHandlerTable();
// Frees the table and the pending registrations.
void DestroyMessageHandlerTable();
// The table; only valid between create and destroy.
MessageHandler& GetMessageHandlerTable();
bool HasMessageHandlerTable();

// Delivers a message to one object when its class handles it.
void SendMessageToComponent(Object& receiver, const ComponentMessage& message, MessageData& data);

// Registration by class init callbacks (between create and build).
void RegisterMessageHandler(int classID, const ComponentMessage& message, MessageHandlerFunction handler,
                            int parameterClass);
void RegisterAllMessagesHandler(int classID, MessageHandlerFunction generalHandler,
                                CanHandleMessageCallback canHandle);
