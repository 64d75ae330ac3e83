#include "Runtime/Networking/NetworkScriptCalls.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Class.h"
#include "Platform/Managed/Method.h"
#include "Platform/Managed/String.h"
#include "Platform/Managed/Type.h"
#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/StringCompressor.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvoke.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkValueStream.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/Transform.h"

namespace networkscriptcalls_detail
{
std::map<const managed::Class*, std::set<std::string>>& RPCMethods()
{
    static std::map<const managed::Class*, std::set<std::string>> methods;
    return methods;
}

// One argument's value.
struct Slot
{
    alignas(8) uint8_t b[32];
};

enum class ValueKind
{
    kNone,
    kBoolean,
    kByte,
    kInt32,
    kSingle,
    kPlayer,
    kViewID,
    kVector3,
    kQuaternion,
    kMessageInfo,
};

// The script-level layout of a message info: timestamp, sender, view identifier.
struct ScriptMessageInfo
{
    double timestamp;
    int32_t sender;
    uint32_t levelPrefix;
    uint32_t id;
    uint32_t isSceneID;
};

ValueKind KindOf(const managed::Class* klass)
{
    if (klass == nullptr)
        return ValueKind::kNone;
    const std::string name = klass->GetFullName();
    static const std::map<std::string, ValueKind> kinds = {
        {"System.Boolean", ValueKind::kBoolean},
        {"System.Byte", ValueKind::kByte},
        {"System.Int32", ValueKind::kInt32},
        {"System.Single", ValueKind::kSingle},
        {"ZelvoEngine.NetworkPlayer", ValueKind::kPlayer},
        {"ZelvoEngine.NetworkViewID", ValueKind::kViewID},
        {"ZelvoEngine.Vector3", ValueKind::kVector3},
        {"ZelvoEngine.Quaternion", ValueKind::kQuaternion},
        {"ZelvoEngine.NetworkMessageInfo", ValueKind::kMessageInfo},
    };
    const auto found = kinds.find(name);
    return found != kinds.end() ? found->second : ValueKind::kNone;
}

// Bytes one element of an array of the kind takes on the wire; 0 for kinds no array holds.
uint32_t WireElementSize(ValueKind kind)
{
    switch (kind)
    {
    case ValueKind::kBoolean:
    case ValueKind::kByte:
        return 1;
    case ValueKind::kInt32:
    case ValueKind::kSingle:
    case ValueKind::kPlayer:
        return 4;
    case ValueKind::kViewID:
    case ValueKind::kVector3:
        return 12;
    case ValueKind::kQuaternion:
        return 16;
    default:
        return 0;
    }
}

// The arguments of one call: values in fixed slots, objects kept alive until the call returns.
struct Arguments
{
    explicit Arguments(size_t count) : values(count), pointers(count, nullptr) {}
    std::vector<Slot> values;
    std::vector<managed::Ref<managed::Object>> objects;
    std::vector<void*> pointers;
};

// Fills argument i from the stream; false on a mismatch.
bool ReadArgument(const managed::Type& type, NetworkValueStream& values, peer::BitStream& stream,
                  const NetworkMessageInfo& info, Arguments& arguments, size_t i)
{
    void* slot = arguments.values[i].b;
    arguments.pointers[i] = slot;
    switch (type.code)
    {
    case managed::TypeCode::Boolean:
    {
        bool value = false;
        values.Serialize(value);
        *static_cast<bool*>(slot) = value;
        return true;
    }
    case managed::TypeCode::Int32:
        values.Serialize(*static_cast<int32_t*>(slot));
        return true;
    case managed::TypeCode::Single:
        values.Serialize(*static_cast<float*>(slot));
        return true;
    case managed::TypeCode::String:
    {
        std::string text;
        managed::Ref<managed::Object> string;
        if (peer::ReadCompressedString(stream, text))
            string = managed::String::FromUtf8(text);
        arguments.pointers[i] = string.Get();
        arguments.objects.push_back(std::move(string));
        return true;
    }
    case managed::TypeCode::ValueType:
        switch (KindOf(type.klass))
        {
        case ValueKind::kPlayer:
            values.Serialize(*static_cast<int32_t*>(slot));
            return true;
        case ValueKind::kViewID:
        {
            NetworkViewID viewID;
            values.Serialize(viewID);
            const uint32_t stored[3] = {viewID.levelPrefix, viewID.id, viewID.isSceneID};
            std::memcpy(slot, stored, sizeof(stored));
            return true;
        }
        case ValueKind::kVector3:
        {
            Vector3f value;
            values.Serialize(value);
            std::memcpy(slot, &value, sizeof(value));
            return true;
        }
        case ValueKind::kQuaternion:
        {
            Quaternionf value;
            values.Serialize(value);
            std::memcpy(slot, &value, sizeof(value));
            return true;
        }
        case ValueKind::kMessageInfo:
        {
            const ScriptMessageInfo stored{info.timestamp, info.sender, info.viewID.levelPrefix, info.viewID.id,
                                           info.viewID.isSceneID};
            std::memcpy(slot, &stored, sizeof(stored));
            return true;
        }
        default:
            return false;
        }
    case managed::TypeCode::SzArray:
    {
        managed::Class* arrayClass = type.klass;
        managed::Class* elementClass = arrayClass != nullptr ? arrayClass->GetElementClass() : nullptr;
        const ValueKind kind = KindOf(elementClass);
        const uint32_t size = WireElementSize(kind);
        if (size == 0 || elementClass->GetValueSize() != size)
            return false;
        int32_t count = -1;
        values.Serialize(count);
        // The count comes from the wire: it must fit in what is left before anything is sized.
        if (!values.IsOk() || count < 0 || static_cast<uint64_t>(count) * size * 8 > stream.GetNumberOfUnreadBits())
            return false;
        managed::Ref<managed::ArrayBase> array = CreateScriptingArray(elementClass, static_cast<int>(size), count);
        if (!array)
            return false;
        values.SerializeBytes(static_cast<uint8_t*>(array->GetData()), static_cast<uint32_t>(count) * size);
        arguments.pointers[i] = array.Get();
        arguments.objects.push_back(managed::Ref<managed::Object>(array.Get()));
        return true;
    }
    default:
        return false;
    }
}
}  // namespace networkscriptcalls_detail

using namespace networkscriptcalls_detail;

void RegisterNetworkRPCMethod(managed::Class* scriptClass, const std::string& methodName)
{
    if (scriptClass != nullptr && !methodName.empty())
        RPCMethods()[scriptClass].insert(methodName);
}

bool IsNetworkRPCMethod(managed::Class* scriptClass, const std::string& methodName)
{
    for (const managed::Class* klass = scriptClass; klass != nullptr; klass = klass->GetParent())
    {
        const auto found = RPCMethods().find(klass);
        if (found != RPCMethods().end() && found->second.count(methodName) != 0)
            return true;
    }
    return false;
}

bool InvokeNetworkMethod(MonoBehaviour& behaviour, const managed::Method* method, peer::BitStream& parameters,
                         const NetworkMessageInfo& info, int contextInstanceID)
{
    managed::Object* instance = behaviour.GetInstance();
    if (method == nullptr || instance == nullptr)
        return false;
    NetworkValueStream values(parameters, true);
    Arguments arguments(method->parameters.size());
    bool matched = true;
    for (size_t i = 0; matched && i < method->parameters.size(); ++i)
        matched = method->parameters[i] != nullptr &&
                  ReadArgument(*method->parameters[i], values, parameters, info, arguments, i);
    if (!matched || !values.IsOk())
    {
        NetworkLog(0, kNetLogError, contextInstanceID,
                   "Failed to invoke arriving RPC method because the parameters didn't match the function declaration. "
                   "'%s' of '%s'.",
                   method->name, behaviour.GetScriptClassName().c_str());
        return false;
    }
    managed::Ref<managed::Exception> exception;
    managed::Ref<managed::Object> result = ScriptingInvokeMethod(ScriptingMethodRef{method}, instance,
                                                                 arguments.pointers.data(), &exception, 0);
    if (exception)
    {
        LogScriptingException(exception.Get(), behaviour.GetInstanceID());
        return false;
    }
    const managed::Class* enumerator = GetCommonScriptingClasses().iEnumerator;
    if (result && method->returnType != nullptr && enumerator != nullptr && method->returnType->klass == enumerator)
        behaviour.StartCoroutineManaged(result.Get());
    return true;
}

void InvokeScriptRPC(NetworkView& view, const std::string& name, peer::BitStream& arguments,
                     const NetworkMessageInfo& info)
{
    GameObject* gameObject = view.GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    const uint32_t start = arguments.GetReadOffset();
    bool called = false;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(i);
        if (component == nullptr || !component->IsDerivedFrom(kMonoBehaviourClassID))
            continue;
        auto& behaviour = *static_cast<MonoBehaviour*>(component);
        managed::Class* klass = behaviour.GetScriptingClass();
        if (klass == nullptr || behaviour.GetInstance() == nullptr || !IsNetworkRPCMethod(klass, name))
            continue;
        const managed::Method* method = FindScriptMethodByName(klass, name.c_str(), kScriptingMethodInstanceOnly);
        if (method == nullptr)
            continue;
        // Every script reads the same arguments.
        arguments.SetReadOffset(start);
        InvokeNetworkMethod(behaviour, method, arguments, info, view.GetInstanceID());
        called = true;
    }
    if (!called)
        NetworkLog(0, kNetLogError, view.GetInstanceID(),
                   "RPC call failed because the function '%s' does not exist or is no RPC method in any script "
                   "attached to'%s'",
                   name.c_str(), gameObject->GetName());
}

namespace networkscriptcalls_detail
{
void CallOnNetworkInstantiateIn(GameObject& gameObject, const NetworkMessageInfo& info)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || !component->IsDerivedFrom(kMonoBehaviourClassID))
            continue;
        auto& behaviour = *static_cast<MonoBehaviour*>(component);
        if (behaviour.GetInstance() == nullptr)
        {
            NetworkLog(0, kNetLogGatedError, behaviour.GetInstanceID(),
                       "Network instantiated object, %s, has a missing script component attached", gameObject.GetName());
            continue;
        }
        const ScriptingMethodRef method = behaviour.GetMethod(kScriptOnNetworkInstantiate);
        if (!method)
            continue;
        peer::BitStream none;
        InvokeNetworkMethod(behaviour, method.method, none, info, behaviour.GetInstanceID());
    }
    if (Transform* transform = GetTransformOf(gameObject))
        for (int child = 0; child < transform->GetChildCount(); ++child)
            if (Transform* next = transform->GetChild(child))
                if (GameObject* childObject = next->GetGameObjectPtr())
                    CallOnNetworkInstantiateIn(*childObject, info);
}
}  // namespace networkscriptcalls_detail

void CallOnNetworkInstantiate(GameObject& root, const NetworkMessageInfo& info)
{
    CallOnNetworkInstantiateIn(root, info);
}
