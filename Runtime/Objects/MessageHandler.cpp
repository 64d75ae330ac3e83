/*
 * Numbers the component messages, collects handlers per class and delivers messages through them.
 * The order is fixed: creating the table assigns the indices, classes then register handlers under
 * those indices, and building folds in inherited handlers and computes the support bits. Until the
 * build, registrations wait in a separate list, which the build copies and frees. Delivery tests
 * the class's support bit and then calls the specific handler for the message or, failing that,
 * the class's general handler.
 */
#include "Runtime/Objects/MessageHandler.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"

// ---- MessageForwarder ----

void MessageForwarder::RegisterHandler(int messageIndex, MessageHandlerFunction handler, int parameterClass)
{
    if (messageIndex < 0)
        return;
    // Both vectors grow together, so an index valid for one is valid for the other; the gaps read
    // as no handler and any parameter.
    if (handlers.size() <= static_cast<size_t>(messageIndex))
    {
        handlers.resize(messageIndex + 1, nullptr);
        parameterClasses.resize(messageIndex + 1, 0);
    }
    handlers[messageIndex] = handler;
    parameterClasses[messageIndex] = parameterClass;
}

MessageHandlerFunction MessageForwarder::GetHandler(int messageIndex) const
{
    if (messageIndex < 0 || static_cast<size_t>(messageIndex) >= handlers.size())
        return nullptr;
    return handlers[messageIndex];
}

int MessageForwarder::GetParameterClass(int messageIndex) const
{
    if (messageIndex < 0 || static_cast<size_t>(messageIndex) >= parameterClasses.size())
        return 0;
    return parameterClasses[messageIndex];
}

// Existing entries win, so a class overrides its bases, and calling this for the nearest base
// first lets nearer bases override farther ones. A handler is copied together with its parameter
// class.
void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    for (size_t i = 0; i < base.handlers.size(); ++i)
        if (GetHandler(static_cast<int>(i)) == nullptr && base.handlers[i] != nullptr)
            RegisterHandler(static_cast<int>(i), base.handlers[i], base.parameterClasses[i]);
    // The two callbacks are inherited as a pair, because canHandle answers on behalf of its own
    // general handler.
    if (generalHandler == nullptr)
    {
        generalHandler = base.generalHandler;
        canHandle = base.canHandle;
    }
}

// A general handler counts only for messages flagged for scripts; for others the class needs a
// specific handler.
bool MessageForwarder::HasMessageCallback(const ComponentMessage& message) const
{
    if (GetHandler(message.messageIndex) != nullptr)
        return true;
    return generalHandler != nullptr && (message.options & kMessageToScripts) != 0;
}

void MessageForwarder::HandleMessage(Object* receiver, int messageIndex, MessageData& data) const
{
    if (MessageHandlerFunction handler = GetHandler(messageIndex))
        handler(receiver, messageIndex, data);
    else if (generalHandler != nullptr)
        generalHandler(receiver, messageIndex, data);
}

// ---- MessageHandler ----

namespace messagehandler_detail
{
// The map keys are char pointers; without this comparison they would be ordered and matched by
// address, and equal names at different addresses would not meet.
struct ByteWiseLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

void LogMessageError(const std::string& text)
{
    LogAtLine(kLogModeError, text, __LINE__);
}
}

using namespace messagehandler_detail;

// Several records may define the same message. The first one met supplies the stored copy, and
// later ones are only compared with it; a conflict is logged but does not stop the indexing.
// Records named OnB, OnA, OnB give OnA index 0 and OnB index 1.
void MessageHandler::Initialize(const std::vector<ComponentMessage*>& registered)
{
    std::map<const char*, const ComponentMessage*, ByteWiseLess> byName;
    for (const ComponentMessage* message : registered)
    {
        if (message->options & kMessageNotIndexed)
            continue;
        auto [position, inserted] = byName.emplace(message->name, message);
        if (inserted)
            continue;
        const ComponentMessage& first = *position->second;
        std::string conflict = std::string("There are conflicting definitions of the message: ") + message->name +
                               ". The parameter of one message has to be the same across all definitions of that "
                               "message.";
        if (first.parameterKind != message->parameterKind)
            LogMessageError(conflict);
        if (first.parameterTypeName != message->parameterTypeName)
            LogMessageError(conflict);
        if (first.options != message->options)
            LogMessageError(std::string("There are conflicting options of the message: ") + message->name);
    }

    m_Messages.clear();
    m_NameToIndex.clear();
    for (const auto& [name, message] : byName)
    {
        int index = static_cast<int>(m_Messages.size());
        m_Messages.push_back(*message);
        m_Messages.back().messageIndex = index;
        m_NameToIndex[name] = index;
    }
    m_MessageCount = static_cast<int>(m_Messages.size());

    // Writes the index into each record, duplicates included, since handlers are registered
    // through whichever record the caller has. The option is tested again because an unindexed
    // record may share its name with an indexed one.
    for (ComponentMessage* message : registered)
    {
        auto found = m_NameToIndex.find(message->name);
        if (found != m_NameToIndex.end() && !(message->options & kMessageNotIndexed))
            message->messageIndex = found->second;
    }
}

void MessageHandler::SetSupportBit(int classID, int messageIndex, bool value)
{
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
        return;
    // One row of class bits per message; HasMessageCallback uses the same formula, so both must
    // change together. With 100 classes, class 5 and message 2 give bit 205, which is bit 13 of
    // word 6.
    size_t bit = static_cast<size_t>(classID) + static_cast<size_t>(messageIndex) * m_ClassCount;
    if (value)
        m_SupportBits[bit >> 5] |= 1u << (bit & 31);
    else
        m_SupportBits[bit >> 5] &= ~(1u << (bit & 31));
}

// Needs Initialize to have run, since the message count sizes the bitset. The counts are set
// before the loop because SetSupportBit checks its arguments against them.
void MessageHandler::Build(std::vector<MessageForwarder>& forwarders)
{
    m_Forwarders = forwarders;
    m_ClassCount = static_cast<int>(m_Forwarders.size());
    size_t bitCount = static_cast<size_t>(m_MessageCount) * m_ClassCount;
    // Rounds up to whole 32-bit words: 205 bits take 7 words. All bits start cleared.
    m_SupportBits.assign((bitCount + 31) / 32, 0);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageForwarder& forwarder = m_Forwarders[classID];
        for (int index = 0; index < m_MessageCount; ++index)
        {
            const ComponentMessage& message = m_Messages[index];
            bool supported = forwarder.HasMessageCallback(message);
            int parameterClass = forwarder.GetParameterClass(index);
            // A parameter class of 0 accepts any parameter. Messages served only by a general
            // handler also read as 0 here and pass.
            if (supported && parameterClass != 0 && parameterClass != message.parameterKind)
            {
                LogMessageError(FormatString("The message: %s in the class with classID: %d uses a parameter type "
                                             "that is different from the message's parameter type: %d != %d.",
                                             message.name, classID, parameterClass, message.parameterKind));
                supported = false;
            }
            SetSupportBit(classID, index, supported);
        }
    }
}

// Does not consult the support bits; SendMessageToComponent tests them before calling this.
void MessageHandler::HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const
{
    if (classID < 0 || classID >= m_ClassCount)
        return;
    m_Forwarders[classID].HandleMessage(receiver, messageIndex, data);
}

// Asks about one object rather than its whole class. A specific handler is enough; otherwise the
// general handler's canHandle decides for script messages, and without that callback the answer is
// false even where the class has its support bit set.
bool MessageHandler::WillHandleMessage(Object* receiver, int classID, int messageIndex) const
{
    if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
        return false;
    const MessageForwarder& forwarder = m_Forwarders[classID];
    if (forwarder.GetHandler(messageIndex) != nullptr)
        return true;
    if (forwarder.generalHandler != nullptr && (m_Messages[messageIndex].options & kMessageToScripts) &&
        forwarder.canHandle != nullptr)
    {
        // There is no real message yet, so the callback gets one without a parameter.
        MessageData empty;
        return forwarder.canHandle(receiver, messageIndex, empty);
    }
    return false;
}

int MessageHandler::MessageNameToIndex(const std::string& name) const
{
    auto found = m_NameToIndex.find(name);
    return found == m_NameToIndex.end() ? -1 : found->second;
}

// This and the next two lookups index directly: the argument must be from 0 to GetMessageCount() -
// 1, so test a result of MessageNameToIndex for -1 first.
const char* MessageHandler::MessageIDToName(int messageIndex) const
{
    return m_Messages[messageIndex].name;
}

int MessageHandler::MessageIDToParameter(int messageIndex) const
{
    return m_Messages[messageIndex].parameterKind;
}

const ComponentMessage& MessageHandler::MessageIDToComponentMessage(int messageIndex) const
{
    return m_Messages[messageIndex];
}

// ---- the process-wide table ----

namespace messagehandler_detail
{
MessageHandler* gMessageHandler = nullptr;
std::vector<MessageForwarder>* gRegisteredForwarders = nullptr;

int HighestComponentClassID()
{
    // -2 means not computed yet and -1 means no component classes. The value is computed once and
    // kept, even across destroying and recreating the table.
    static int highest = -2;
    if (highest == -2)
    {
        std::vector<int> components;
        Object::FindAllDerivedClasses(kComponentClassID, components, false);
        highest = components.empty() ? -1 : components.back();
    }
    return highest;
}

// The class ID must not be negative; both callers check. Use the returned reference at once,
// because a later call may resize the vector and move its elements.
MessageForwarder& ForwarderForRegistration(int classID)
{
    if (gRegisteredForwarders == nullptr)
        gRegisteredForwarders = new std::vector<MessageForwarder>();
    // Sizing for the highest component class up front avoids repeated growth: with 200 as the
    // highest, registering class 50 makes 201 entries, and class 250 makes 251.
    size_t needed = static_cast<size_t>(std::max(classID, HighestComponentClassID()) + 1);
    if (gRegisteredForwarders->size() < needed)
        gRegisteredForwarders->resize(needed);
    return (*gRegisteredForwarders)[classID];
}
}

// Replaces an existing table but keeps handler registrations that are still pending. Indices are
// assigned here because RegisterMessageHandler ignores messages with a negative index.
void CreateMessageHandlerTable()
{
    delete gMessageHandler;
    gMessageHandler = new MessageHandler();
    if (gRegisteredForwarders == nullptr)
        gRegisteredForwarders = new std::vector<MessageForwarder>();
    gMessageHandler->Initialize(GetRegisteredComponentMessages());
}

void BuildMessageHandlerTable()
{
    if (gMessageHandler == nullptr)
        return;
    std::vector<MessageForwarder> forwarders = gRegisteredForwarders ? *gRegisteredForwarders
                                                                     : std::vector<MessageForwarder>();
    // Gives each registered class ID an entry, even if the class registered nothing itself, so
    // that it can still inherit. At least one entry is kept.
    forwarders.resize(static_cast<size_t>(GetHighestRegisteredClassID() + 1 > 0 ? GetHighestRegisteredClassID() + 1
                                                                                  : 1));
    for (int classID = 0; classID < static_cast<int>(forwarders.size()); ++classID)
    {
        const TypeRecord* record = Object::GetTypeRecord(classID);
        if (record == nullptr)
            continue;
        // Walks from the nearest base upwards and stops at the root object class. Since the whole
        // chain is walked, the result does not depend on whether a base was folded before or after
        // its derived class.
        for (const TypeRecord* base = record->base; base != nullptr && base->classID != kObjectClassID;
             base = base->base)
            if (base->classID < static_cast<int>(forwarders.size()))
                forwarders[classID].AddBaseMessages(forwarders[base->classID]);
    }
    gMessageHandler->Build(forwarders);
    // The table holds its own copy by now. A later registration starts a new list, which the built
    // table does not see.
    delete gRegisteredForwarders;
    gRegisteredForwarders = nullptr;
}

// Resetting the pointers makes HasMessageHandlerTable report false and allows the table to be
// created again.
void DestroyMessageHandlerTable()
{
    delete gMessageHandler;
    gMessageHandler = nullptr;
    delete gRegisteredForwarders;
    gRegisteredForwarders = nullptr;
}

MessageHandler& GetMessageHandlerTable()
{
    return *gMessageHandler;
}

bool HasMessageHandlerTable()
{
    return gMessageHandler != nullptr;
}

// Does nothing before the table exists or when the class's bit is clear. The data is passed by
// reference, so changes a handler makes to it are visible to the caller.
void SendMessageToComponent(Object& receiver, const ComponentMessage& message, MessageData& data)
{
    if (gMessageHandler == nullptr)
        return;
    int classID = receiver.GetClassID();
    if (gMessageHandler->HasMessageCallback(classID, message.messageIndex))
        gMessageHandler->HandleMessage(&receiver, classID, message.messageIndex, data);
}

// Registering the same class and message again replaces the earlier handler.
void RegisterMessageHandler(int classID, const ComponentMessage& message, MessageHandlerFunction handler,
                            int parameterClass)
{
    if (classID < 0 || message.messageIndex < 0)
        return;
    ForwarderForRegistration(classID).RegisterHandler(message.messageIndex, handler, parameterClass);
}

void RegisterAllMessagesHandler(int classID, MessageHandlerFunction generalHandler,
                                CanHandleMessageCallback canHandle)
{
    if (classID < 0)
        return;
    // The entry is shared with the class's specific handlers, which take precedence on delivery. A
    // second call replaces both callbacks.
    MessageForwarder& forwarder = ForwarderForRegistration(classID);
    forwarder.generalHandler = generalHandler;
    forwarder.canHandle = canHandle;
}
