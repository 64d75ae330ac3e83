#include "Classes/NativeMessageQueue.h"

#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/MessageDelivery.h"

struct QueuedNativeMessage
{
    std::string objectName;
    std::string methodName;
    std::string message;
};

struct NativeMessageQueue
{
    // Recursive: a receiver on the main thread may send during the drain.
    Mutex mutex;
    std::vector<QueuedNativeMessage> messages;
};

namespace
{
std::string CopyText(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

GameObject* FindActiveGameObject(const std::string& name)
{
    Transform* found = Transform::FindByScenePath(name.c_str());
    return found != nullptr ? found->GetGameObjectPtr() : nullptr;
}

// The record is read by its position each time: a send during a receiver may move the array.
void Deliver(NativeMessageQueue& queue, size_t index)
{
    GameObject* gameObject = FindActiveGameObject(queue.messages[index].objectName);
    if (gameObject == nullptr)
    {
        ConsolePrintf("SendMessage: object %s not found!\n", queue.messages[index].objectName.c_str());
        return;
    }
    const QueuedNativeMessage& record = queue.messages[index];
    managed::Ref<managed::String> text = CreateScriptingStringWithLength(record.message.data(), record.message.size());
    const std::string method = record.methodName;
    if (!SendScriptMessage(*gameObject, method.c_str(), text.Get()))
        ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n",
                      queue.messages[index].objectName.c_str(), method.c_str());
}
}  // namespace

NativeMessageQueue& GetNativeMessageQueue()
{
    static NativeMessageQueue* queue = new NativeMessageQueue();
    return *queue;
}

void SendMessage(const char* objectName, const char* methodName, const char* message)
{
    QueuedNativeMessage record{CopyText(objectName), CopyText(methodName), CopyText(message)};
    NativeMessageQueue& queue = GetNativeMessageQueue();
    Mutex::AutoLock lock(queue.mutex);
    queue.messages.push_back(std::move(record));
}

void ProcessSendMessageQueue(NativeMessageQueue& queue)
{
    Mutex::AutoLock lock(queue.mutex);
    for (size_t i = 0; i < queue.messages.size(); ++i)
        Deliver(queue, i);
    queue.messages.clear();
}
