/*
 * Builds and shares one record per script class, which tells the engine which methods to call on
 * scripts of that class. BuildMonoScriptCache looks a class up by its key and, on a miss, lets
 * MonoScriptCacheBuilder classify it, map its instance methods by name and fill a slot table from
 * that map. Retain and Release count holders and keep the registry in step, under one recursive
 * mutex that the lookups here also take. A new record starts unregistered with a count of 1, so a
 * build has to be followed by Retain, as AcquireMonoScriptCache does under a single lock.
 */
#include "Runtime/Mono/MonoScriptCache.h"

#include <cstring>
#include <mutex>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Hash.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"

namespace monoscriptcache_detail
{
constexpr uint32_t kKeyHashSeed = 0xd00dd00d;
// Error entries of the method checks: an error (1), plain entry bits (4) and a script error (0x800).
constexpr int kScriptErrorMode = 0x804;

// The registry: one record per class key. Keys are compared whole, so that two classes whose keys
// hash alike never share a record. Records are built and released on the main thread and on the
// loading thread.
std::recursive_mutex& RegistryMutex()
{
    // Recursive because the functions here nest: AcquireMonoScriptCache calls BuildMonoScriptCache
    // and Retain while holding it, and Release calls itself. A plain mutex would deadlock there.
    static std::recursive_mutex s_Mutex;
    return s_Mutex;
}

std::map<std::string, MonoScriptCache*>& Registry()
{
    // Created on first use, which avoids depending on the order in which static objects of
    // different source files are initialized.
    static std::map<std::string, MonoScriptCache*> s_Registry;
    return s_Registry;
}

int InstanceIDOf(Object* context)
{
    // Scripts may be checked without a context object; the log entry then carries instance ID 0.
    return context != nullptr ? context->GetInstanceID() : 0;
}

int ScriptManagerInstanceID()
{
    return GetMonoManager().GetInstanceID();
}

void LogScriptError(const std::string& text, Object* context)
{
    LogMessage(text.c_str(), 0, "", 0, kScriptErrorMode, InstanceIDOf(context), ScriptManagerInstanceID());
}

// Passes null through, so callers test one result for both a missing type and a missing class.
managed::Class* ClassOfType(const managed::Type* type)
{
    return type != nullptr ? ScriptingTypeToClass(type) : nullptr;
}

// A parameter of declared class `parameter` accepts values of class `value`.
bool Accepts(managed::Class* parameter, managed::Class* value)
{
    // The test runs from the value to the parameter: a method may declare a base class of what the
    // engine passes, but not a class derived from it. System.Object accepts everything, even when
    // the value's class is null, so that check has to come before the null test on value.
    const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
    if (parameter == nullptr)
        return false;
    if (parameter == common.systemObject)
        return true;
    return value != nullptr && ScriptingClassIsSubclassOf(value, parameter);
}

bool ReturnsEnumerator(const managed::Method* method)
{
    // Only the exact IEnumerator return type counts as a coroutine; a method declared to return a
    // class that implements it does not. The null test keeps an unresolved return type from
    // matching an IEnumerator class that is itself null.
    managed::Class* returned = ClassOfType(ScriptingMethodGetReturnType(method));
    managed::Class* enumerator = GetMonoManager().GetCommonClasses().iEnumerator;
    return returned != nullptr && returned == enumerator;
}

std::string ClassNameOf(managed::Class* klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}
}  // namespace monoscriptcache_detail

using namespace monoscriptcache_detail;

// The steps of BuildMonoScriptCache that fill a new record.
struct MonoScriptCacheBuilder
{
    // Filled in place through friend access. The builder owns neither the record nor the context
    // object and is meant to live only for the one Build call.
    MonoScriptCache& cache;
    Object* context;

    // The order of the tests decides which reason is reported. Null goes first because the later
    // tests use the class. Abstract goes before generic and before the base-class tests, so an
    // abstract class derived from MonoBehaviour yields -4 and not 0.
    static int Classify(managed::Class* klass)
    {
        const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
        if (klass == nullptr)
            return kScriptClassMissing;
        if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
            return kScriptClassAbstract;
        if (klass->IsGenericInstance() || klass->IsTemplateInstance())
            return kScriptClassGeneric;
        // The base classes are looked up by the manager and may be null, in which case the test is
        // skipped and the class can end as not derived.
        if (common.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.monoBehaviour))
            return kMonoBehaviourScript;
        if (common.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, common.scriptableObject))
            return kScriptableObjectScript;
        return kScriptClassNotDerived;
    }

    // Instance methods of the class, then of each base; the first of a name wins.
    void FillNameMap()
    {
        cache.m_NameMap.clear();
        for (managed::Class* klass = cache.m_ScriptClass; klass != nullptr; klass = ScriptingClassGetParent(klass))
        {
            std::vector<const managed::Method*> methods;
            ScriptingClassGetMethods(klass, methods);
            for (const managed::Method* method : methods)
                if (ScriptingMethodIsInstance(method))
                    cache.m_NameMap.emplace(ScriptingMethodGetName(method), ScriptingMethodRef{method, 0});
        }
    }

    // The name must not be null, since the map search makes a std::string of it. A null result
    // means that neither the class nor a base has an instance method of that name.
    const managed::Method* Lookup(const char* name) const
    {
        auto found = cache.m_NameMap.find(name);
        return found != cache.m_NameMap.end() ? found->second.method : nullptr;
    }

    // For a class Player and its method Update this gives "Script error (Player): Update"; callers
    // append the rest, starting with "()".
    std::string ErrorPrefix(const managed::Method* method) const
    {
        return "Script error (" + ClassNameOf(cache.m_ScriptClass) + "): " + ScriptingMethodGetName(method);
    }

    // Slots whose method takes no parameters.
    void FillPlainSlot(int slot, const char* name)
    {
        const managed::Method* method = Lookup(name);
        if (method == nullptr)
            return;
        if (ScriptingMethodGetParameterCount(method) != 0)
        {
            LogScriptError(ErrorPrefix(method) + "() can not take parameters.", context);
            return;
        }
        if (ReturnsEnumerator(method))
        {
            bool coroutineSlot = slot == kScriptStart || slot == kScriptMain;
            bool plainOnlySlot = slot == kScriptStartPlain || slot == kScriptMainPlain;
            // Reached only by coroutines. The plain slots return silently because a coroutine
            // Start or Main is legal and is stored through its other slot.
            if (!coroutineSlot)
            {
                if (!plainOnlySlot)
                    LogScriptError(ErrorPrefix(method) + "() can not be a coroutine.", context);
                return;
            }
        }
        cache.m_Methods[static_cast<size_t>(slot)] = ScriptingMethodRef{method, 0};
    }

    // A missing method is no error; the slot just stays null. CheckMethodSignature logs the reason
    // when a method exists but does not fit.
    void FillCheckedSlot(int slot, const char* name, managed::Class* const* expected, int count)
    {
        const managed::Method* method = Lookup(name);
        if (method != nullptr && CheckMethodSignature(method, cache.m_ScriptClass, expected, count, context))
            cache.m_Methods[static_cast<size_t>(slot)] = ScriptingMethodRef{method, 0};
    }

    void FillFixedSlots()
    {
        // Indexed by ScriptMethodSlot, so names and enumerators must keep the same order. Start
        // and Main stand twice on purpose, at 4 and 5 for the plain form and at 10 and 11 for the
        // form that may be a coroutine.
        static const char* const kNames[kFixedScriptMethodCount] = {
            "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject", "OnEnable",
            "OnDisable", "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI",
            "OnValidate", "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
            "OnDidApplyAnimationProperties"};
        const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
        for (int slot = 0; slot < kFixedScriptMethodCount; ++slot)
        {
            const char* name = kNames[slot];
            switch (slot)
            {
            case kScriptOnRenderImage:
            {
                managed::Class* expected[] = {common.renderTexture, common.renderTexture};
                FillCheckedSlot(slot, name, expected, 2);
                break;
            }
            case kScriptOnSerializeNetworkView:
            {
                managed::Class* expected[] = {common.bitStream, common.networkMessageInfo};
                const managed::Method* method = Lookup(name);
                // The second parameter is optional. A method with one parameter is checked against
                // BitStream alone; with any other count it is checked against both types, so a
                // method with three parameters is told that it needs exactly 2. A null method also
                // gets 2, which FillCheckedSlot never uses.
                int count = method != nullptr && ScriptingMethodGetParameterCount(method) == 1 ? 1 : 2;
                FillCheckedSlot(slot, name, expected, count);
                break;
            }
            case kScriptOnNetworkInstantiate:
            {
                managed::Class* expected[] = {common.networkMessageInfo};
                FillCheckedSlot(slot, name, expected, 1);
                break;
            }
            case kScriptOnAudioFilterRead:
            {
                managed::Class* expected[] = {common.floatSingleArray, common.int32};
                FillCheckedSlot(slot, name, expected, 2);
                break;
            }
            default:
                FillPlainSlot(slot, name);
                break;
            }
        }
    }

    // The type name a rejected message parameter should have had.
    static std::string ExpectedTypeName(const ComponentMessage& message)
    {
        if (message.parameterTypeName != nullptr)
            return message.parameterTypeName;
        if (message.parameterKind == kCollision2DMessageParameter)
            return "Collision2D";
        if (message.parameterKind == kCollisionMessageParameter)
            return "Collision";
        if (IsEngineClassKind(message.parameterKind))
            return Object::ClassIDToString(message.parameterKind);
        return "";
    }

    // Tests the range only, with both ends included.
    static bool IsEngineClassKind(int kind) { return kind >= 0 && kind <= GetHighestRegisteredClassID(); }

    // The rules are alternatives, and the first that fits accepts the parameter. The early return
    // on null matters further down: the class compared against may itself be null after a failed
    // lookup, and a non-null parameter can never equal that.
    static bool AcceptsMessageParameter(const ComponentMessage& message, managed::Class* parameter)
    {
        const CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
        if (parameter == nullptr)
            return false;
        if (message.parameterTypeName != nullptr)
        {
            managed::Image* engineImage =
                common.engineObject != nullptr ? ScriptingClassGetImage(common.engineObject) : nullptr;
            if (parameter == ScriptingClassFromName(engineImage, "ZelvoEngine", message.parameterTypeName))
                return true;
        }
        // A method that declares System.Object takes whatever the message carries.
        if (parameter == common.systemObject)
            return true;
        int kind = message.parameterKind;
        if (kind == kCollision2DMessageParameter && parameter == common.collision2D && parameter != nullptr)
            return true;
        if (kind == kCollisionMessageParameter && parameter == common.collision && parameter != nullptr)
            return true;
        if (kind != kNoMessageParameter && IsEngineClassKind(kind))
        {
            // The method may declare an engine base class of the kind that the message carries.
            // The result -1 stands for a scripting class with no engine class behind it and must
            // not reach the derivation test.
            int parameterClassID = GetEngineClassIDForScriptingClass(parameter);
            if (parameterClassID != -1 && IsDerivedFromClassID(kind, parameterClassID))
                return true;
        }
        if (kind == kControllerColliderHitMessageParameter)
            return true;
        // Plain values must match exactly, with no widening: a message carrying an int is not
        // accepted by a method that declares float.
        return (parameter == common.int32 && kind == kIntMessageParameter) ||
               (parameter == common.boolean && kind == kBoolMessageParameter) ||
               (parameter == common.single && kind == kFloatMessageParameter);
    }

    // Message ID n lives in slot 21 + n, so message 3 is at slot 24. Messages that are skipped or
    // refused leave their slot null instead of closing the gap, which keeps this arithmetic valid.
    // Return types are not looked at here, unlike in FillPlainSlot.
    void FillMessageSlots()
    {
        if (!HasMessageHandlerTable())
            return;
        const MessageHandler& handler = GetMessageHandlerTable();
        for (int index = 0; index < handler.GetMessageCount(); ++index)
        {
            const ComponentMessage& message = handler.MessageIDToComponentMessage(index);
            if ((message.options & kMessageToScripts) == 0 || message.name == nullptr)
                continue;
            const managed::Method* method = Lookup(message.name);
            if (method == nullptr)
                continue;
            // Stays empty when the method fits. A method without parameters fits every message,
            // including one that carries a value. Parameter 0 is read only after the count is
            // known to be 1.
            std::string rejection;
            int parameterCount = ScriptingMethodGetParameterCount(method);
            if (parameterCount >= 2)
                rejection = "The message must have 0 or 1 parameters.\n";
            else if (parameterCount == 1 && message.parameterKind == kNoMessageParameter)
                rejection = "The message may not have any parameters.\n";
            else if (parameterCount == 1 &&
                     !AcceptsMessageParameter(message, ClassOfType(ScriptingMethodGetParameterType(method, 0))))
                rejection = "This message parameter has to be of type: " + ExpectedTypeName(message) + "\n";
            if (!rejection.empty())
            {
                LogScriptError(std::string("Script error: ") + message.name + "\n" + rejection +
                                   "The message will be ignored.",
                               context);
                continue;
            }
            cache.m_Methods[static_cast<size_t>(kFixedScriptMethodCount + index)] = ScriptingMethodRef{method, 0};
        }
    }

    // Must agree with the loop in FillMessageSlots, which writes up to this many slots behind the
    // fixed ones. Without a handler table both come to zero and the method table has 21 slots.
    static int MessageCount() { return HasMessageHandlerTable() ? GetMessageHandlerTable().GetMessageCount() : 0; }

    // The order is fixed: the fill steps look methods up in the name map and write into the table
    // by index without a bounds check, so both must be ready first. For an invalid type the method
    // stops early, leaving map and table empty, and GetMethod and FindMethod then return null
    // references.
    void Build()
    {
        cache.m_ScriptType = Classify(cache.m_ScriptClass);
        if (!IsValidScriptType(cache.m_ScriptType))
            return;
        FillNameMap();
        // Sized once to its final length. Growing it later would move the elements, whose address
        // is promised to stay put for the record's lifetime.
        cache.m_Methods.assign(static_cast<size_t>(kFixedScriptMethodCount + MessageCount()), ScriptingMethodRef());
        FillFixedSlots();
        FillMessageSlots();
    }
};

// The hash is taken from a freshly made key and not from m_Key, because members are initialized in
// declaration order and m_KeyHash is declared before m_Key.
MonoScriptCache::MonoScriptCache(managed::Class* scriptClass)
    : m_ScriptClass(scriptClass), m_KeyHash(HashScriptClassKey(MakeScriptClassKey(scriptClass))),
      m_Key(MakeScriptClassKey(scriptClass))
{
}

MonoScriptCache::~MonoScriptCache()
{
    // The record is the table's last owner. Null is fine here, as when no script fields of the
    // class were ever transferred.
    DestroyCommandListTable(m_CommandTable.exchange(nullptr));
}

ScriptingMethodRef MonoScriptCache::GetMethod(int slot) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. An invalid script
    // class has an empty table, so each slot reads as null.
    if (slot < 0 || static_cast<size_t>(slot) >= m_Methods.size())
        return ScriptingMethodRef();
    return m_Methods[static_cast<size_t>(slot)];
}

ScriptingMethodRef MonoScriptCache::FindMethod(const char* name) const
{
    // Searching the map would construct a std::string from the pointer, which is undefined for
    // null.
    if (name == nullptr)
        return ScriptingMethodRef();
    auto found = m_NameMap.find(name);
    return found != m_NameMap.end() ? found->second : ScriptingMethodRef();
}

void MonoScriptCache::Retain(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    // For a record fresh from BuildMonoScriptCache this raises the count from 1 to 2: one
    // reference for the caller and one that the registry is regarded as holding.
    cache->m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    // The subscript inserts a null entry for an absent key, which the next lines fill. A record
    // already registered under the key is not replaced.
    MonoScriptCache*& registered = Registry()[cache->m_Key];
    if (registered == nullptr)
        registered = cache;
}

void MonoScriptCache::Release(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    // fetch_sub returns the old value, so subtracting 1 gives the count that is left. With one
    // holder a registered record goes from 2 to 1, the registry entry is erased, and the nested
    // call takes it to 0 and deletes it. With two holders it goes from 3 to 2 and stays.
    int32_t count = cache->m_RefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
    {
        delete cache;
        return;
    }
    // Only the registry's reference left: the registry lets go, which frees the record.
    auto found = Registry().find(cache->m_Key);
    // The pointer comparison keeps a record that is not the registered one from erasing another
    // record's entry.
    if (found != Registry().end() && found->second == cache && count < 2)
    {
        // Erased before the last reference is dropped, so the registry never holds a pointer to a
        // deleted record.
        Registry().erase(found);
        Release(cache);
    }
}

std::string MakeScriptClassKey(managed::Class* scriptClass)
{
    // Contains no colon, so it cannot equal the key of a real class. All null classes share this
    // one key and therefore one record.
    if (scriptClass == nullptr)
        return "ClassNotFound";
    managed::Image* image = ScriptingClassGetImage(scriptClass);
    // Both colons are written even when a part is empty: a class Player without image name or
    // namespace gives "::Player".
    std::string key = image != nullptr ? image->GetName() : "";
    key += ":";
    key += ScriptingClassGetNamespace(scriptClass);
    key += ":";
    key += ScriptingClassGetName(scriptClass);
    return key;
}

uint32_t HashScriptClassKey(const std::string& key)
{
    return MurmurHash2A(key.data(), key.size(), kKeyHashSeed);
}

// The script errors go to the log only when a record is really built, so they carry the context
// object of the first requester. A later request for the same class finds the record and logs
// nothing.
MonoScriptCache* BuildMonoScriptCache(managed::Class* scriptClass, int flagByte, Object* context)
{
    (void)flagByte;
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    auto found = Registry().find(MakeScriptClassKey(scriptClass));
    if (found != Registry().end() && found->second != nullptr)
        return found->second;
    auto* cache = new MonoScriptCache(scriptClass);
    MonoScriptCacheBuilder builder{*cache, context};
    builder.Build();
    return cache;
}

MonoScriptCache* AcquireMonoScriptCache(managed::Class* scriptClass, int flagByte, Object* context)
{
    // Held across both calls. Otherwise another thread could release the found record, or register
    // its own for the same key, between the lookup and the Retain.
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    MonoScriptCache* cache = BuildMonoScriptCache(scriptClass, flagByte, context);
    MonoScriptCache::Retain(cache);
    return cache;
}

// Build uses this to decide whether to fill the table. The value 2 also passes, though Classify
// never returns it.
bool IsValidScriptType(int scriptType)
{
    return scriptType == kMonoBehaviourScript || scriptType == kScriptableObjectScript || scriptType == 2;
}

std::string GetScriptTypeMessage(int scriptType, const std::string& className)
{
    // The missing-script text does not use the name, since there is no class to take it from.
    const std::string name = className.empty() ? std::string("Unknown") : className;
    switch (scriptType)
    {
    case kScriptClassMissing:
        return "The referenced script on this Behaviour is missing!";
    case kScriptClassGeneric:
        return "The class named '" + name + "' is generic. Generic MonoBehaviours are not supported!";
    case kScriptClassAbstract:
        return "The class named '" + name + "' is abstract. The script class can't be abstract!";
    case kScriptClassNotDerived:
        return "The class named '" + name + "' is not derived from MonoBehaviour or ScriptableObject!";
    case kScriptClassNotInitialized:
        return "The class named '" + name + "' is not yet initialized!";
    default:
        return std::string();
    }
}

// The expected array must hold at least count entries. Comparing the count first is what allows
// the loop to read parameter i for each i below it.
bool CheckMethodSignature(const managed::Method* method, managed::Class* scriptClass, managed::Class* const* expected,
                          int count, Object* context)
{
    const std::string className = ClassNameOf(scriptClass);
    const std::string methodName = ScriptingMethodGetName(method);
    if (ScriptingMethodGetParameterCount(method) != count)
    {
        std::string prefix = "Script error (" + className + "): " + methodName + ".\n";
        LogScriptError(prefix + "The function must have exactly " + std::to_string(count) +
                           " parameters.\nThe function will be ignored.",
                       context);
        return false;
    }
    // Stops at the first parameter that does not fit, but the message lists the whole expected
    // signature, joined with " and ", so one log entry is enough to correct the method.
    for (int i = 0; i < count; ++i)
    {
        if (Accepts(ClassOfType(ScriptingMethodGetParameterType(method, i)), expected[i]))
            continue;
        std::string text = "Script error(" + className + "): " + methodName + ".\n";
        text += "The function parameters have to be of type: ";
        for (int j = 0; j < count; ++j)
        {
            if (j > 0)
                text += " and ";
            text += ClassNameOf(expected[j]);
        }
        text += ".\nThe function will be ignored.";
        LogScriptError(text, context);
        return false;
    }
    return true;
}
