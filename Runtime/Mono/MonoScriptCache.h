#pragma once
// What the engine caches per script class: which engine-called methods the class has (a table
// with 21 fixed slots and one slot per component message), a map from every instance-method name
// of the class and its bases to the method, and the kind of script the class is. Built once per
// class (the "Script error" messages about malformed methods are logged then) and shared, counted,
// by every script asset and behaviour that runs the class. The script manager's registry holds one
// reference; the record is freed when the last holder releases it.
//
// Script-field serialization also publishes its command table here (by compare-and-swap); the
// record owns the table and frees it with itself.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

class Object;
struct CommandListTable;

enum ScriptType
{
    kMonoBehaviourScript = 0,
    kScriptableObjectScript = 1,
    kScriptClassNotInitialized = -1,
    kScriptClassNotDerived = -2,
    kScriptClassAbstract = -4,
    kScriptClassGeneric = -6,
    kScriptClassMissing = -7,
};

// Fixed slots of the method table.
enum ScriptMethodSlot
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptStartPlain = 4,
    kScriptMainPlain = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    kScriptStart = 10,
    kScriptMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptOnDidApplyAnimationProperties = 20,
    kFixedScriptMethodCount = 21,
};

class MonoScriptCache
{
public:
    // A record of a class with no table; BuildMonoScriptCache makes the real ones.
    explicit MonoScriptCache(managed::Class* scriptClass);
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    // Adds a reference and enters the record in the script manager's registry when its key has none.
    static void Retain(MonoScriptCache* cache);
    // Drops a reference; frees the record at 0. When only the registry's reference is left, the
    // registry lets go too, so that the next request builds the record anew.
    static void Release(MonoScriptCache* cache);
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    managed::Class* GetScriptClass() const { return m_ScriptClass; }
    int GetScriptType() const { return m_ScriptType; }
    const std::string& GetKey() const { return m_Key; }
    uint32_t GetKeyHash() const { return m_KeyHash; }

    // Empty unless the class is a valid script class; its first element stays put for the
    // record's lifetime.
    const std::vector<ScriptingMethodRef>& GetMethodTable() const { return m_Methods; }
    // The slot's method, or the null reference (also past the end of the table).
    ScriptingMethodRef GetMethod(int slot) const;
    // The instance method of that name declared by the class or a base, or the null reference.
    ScriptingMethodRef FindMethod(const char* name) const;

    // Null until the first transfer of a behaviour of this class publishes the table.
    std::atomic<CommandListTable*>& GetCommandTableSlot() { return m_CommandTable; }

private:
    friend MonoScriptCache* BuildMonoScriptCache(managed::Class* scriptClass, int flagByte, Object* context);
    friend struct MonoScriptCacheBuilder;

    std::atomic<int32_t> m_RefCount{1};
    managed::Class* m_ScriptClass;
    std::vector<ScriptingMethodRef> m_Methods;
    std::map<std::string, ScriptingMethodRef> m_NameMap;
    int32_t m_ScriptType = kScriptClassNotInitialized;
    uint32_t m_KeyHash = 0;
    std::string m_Key;
    std::atomic<CommandListTable*> m_CommandTable{nullptr};
};

// "image:namespace:name", or "ClassNotFound" for null; hashed with MurmurHash2A, seed 0xd00dd00d.
std::string MakeScriptClassKey(managed::Class* scriptClass);
uint32_t HashScriptClassKey(const std::string& key);

// The registered record of the class's key, unchanged (no reference added), or a new record
// (count 1, not yet registered) built and checked now. Messages logged while building carry the
// context object's instance ID. The flag byte is accepted and not used. Callers follow with Retain;
// AcquireMonoScriptCache does both at once, safe against another thread doing the same.
MonoScriptCache* BuildMonoScriptCache(managed::Class* scriptClass, int flagByte, Object* context);
MonoScriptCache* AcquireMonoScriptCache(managed::Class* scriptClass, int flagByte, Object* context);

bool IsValidScriptType(int scriptType);
// The warning for an invalid script type; empty for valid types. An empty class name reads "Unknown".
std::string GetScriptTypeMessage(int scriptType, const std::string& className);
// Whether the method takes exactly `count` parameters, each accepting its expected class; logs why not.
bool CheckMethodSignature(const managed::Method* method, managed::Class* scriptClass, managed::Class* const* expected,
                          int count, Object* context);
