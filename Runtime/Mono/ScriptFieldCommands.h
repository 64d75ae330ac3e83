#pragma once
// Script-field serialization: the serialized fields of a script class are turned, once per
// class and transfer kind, into a flat list of field commands that every later transfer of a
// behaviour of that class runs against its managed instance. Nested serializable classes are
// flattened: a nested-class command is followed directly by the commands of its class.
//
// Field offsets count from the start of a managed object (its 16-byte header included); a
// command that runs against the raw storage of an embedded struct subtracts the header.

#include <cstddef>
#include <cstdint>

namespace managed
{
class Class;
class Object;
struct Field;
struct Method;
}  // namespace managed
class MonoScriptCache;
class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeTransfer;
class RemapPPtrTransfer;
struct ScriptArrayHolder;

// Names a transfer kind. A high byte of 1 means references-only: a field gets a command only
// when its command can reach an engine-object reference.
enum TransferKindKey : uint16_t
{
    kTransferKindRead = 1,
    kTransferKindWrite = 3,
    kTransferKindTypeTree = 6,
    kTransferKindRemap = 0x107,
};

inline bool IsReferencesOnlyKind(uint16_t key)
{
    return (key >> 8) == 1;
}

enum ScriptFieldMetaFlags : int32_t
{
    kTreatIntegerAsBoolean = 0x100,
    kScriptFieldMetaFlag = 0x800,
};

inline constexpr uint32_t kManagedObjectHeaderSize = 16;
inline constexpr int32_t kScriptFieldDepthLimit = 8;

// What a field holds, as the dispatch classifies it.
enum ScriptFieldKind : uint8_t
{
    kFieldKindNone = 0,
    kFieldKindBoolean,
    kFieldKindUInt16,  // also Char
    kFieldKindSInt8,
    kFieldKindUInt8,   // also enums over Byte
    kFieldKindSInt16,
    kFieldKindInt,     // also enums over Int32
    kFieldKindUInt32,
    kFieldKindSInt64,
    kFieldKindUInt64,
    kFieldKindFloat,
    kFieldKindDouble,
    kFieldKindString,
    kFieldKindVector3,
    kFieldKindVector2,
    kFieldKindVector4,
    kFieldKindRect,
    kFieldKindQuaternion,
    kFieldKindMatrix4x4,
    kFieldKindBounds,
    kFieldKindColor,
    kFieldKindColor32,
    kFieldKindLayerMask,
    kFieldKindAnimationCurve,
    kFieldKindGradient,
    kFieldKindRectOffset,
    kFieldKindGUIStyle,
    kFieldKindObjectReference,
    kFieldKindUnsupported,  // logged at build time; no command and no nested path
    kFieldKindCount
};

// Bytes of a value of a fixed-size kind in the stream and in managed storage; 0 otherwise.
uint32_t GetFixedFieldKindSize(ScriptFieldKind kind);

// What a command knows of its field.
struct ScriptFieldRecord
{
    const managed::Field* field;
    const char* name;
    const char* className;      // name of the field's class
    managed::Class* fieldClass;
    uint8_t typeCode;
    uint32_t offset;            // from the start of a managed object, header included
    int32_t metaFlags;
    managed::Class* valueClass;  // the class the command handles (arrays: the element class)
    uint8_t valueTypeCode;
    ScriptFieldKind valueKind;
};

struct ScriptFieldCommand;
struct CommandRunContext;
using ScriptFieldCommandRoutine = void (*)(const ScriptFieldCommand& command, CommandRunContext& context);

enum CallbackPhase : uint8_t
{
    kCallbackBeforeSerialize = 1,
    kCallbackAfterDeserialize = 2,
};

// One fixed-size record; lists are contiguous arrays of them.
struct ScriptFieldCommand
{
    ScriptFieldCommandRoutine routine;
    ScriptFieldRecord record;
    ScriptFieldCommandRoutine elementRoutine;  // array commands
    int32_t nestedCount;                       // nested commands: how many commands follow and belong to it
    const managed::Method* callback;           // callback commands
    uint8_t callbackPhase;
    uint16_t kindKey;
};

// A growable array of commands (label "DynamicArray", growth by doubling).
class ScriptFieldCommandList
{
public:
    ScriptFieldCommandList() = default;
    ~ScriptFieldCommandList();
    ScriptFieldCommandList(const ScriptFieldCommandList&) = delete;
    ScriptFieldCommandList& operator=(const ScriptFieldCommandList&) = delete;

    void Append(const ScriptFieldCommand& command);
    void AppendRange(const ScriptFieldCommand* first, size_t count);
    void Clear() { m_Count = 0; }

    size_t GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    const ScriptFieldCommand* begin() const { return m_Commands; }
    const ScriptFieldCommand* end() const { return m_Commands + m_Count; }
    const ScriptFieldCommand& operator[](size_t index) const { return m_Commands[index]; }

    // Set once the depth-limit message has been logged while this list was built.
    bool depthErrorReported = false;

private:
    bool Reserve(size_t capacity);

    ScriptFieldCommand* m_Commands = nullptr;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
};

// The four lists of a script class, published once into its MonoScriptCache.
struct CommandListTable
{
    static constexpr int kMaxEntries = 7;
    struct Entry
    {
        uint16_t key;
        ScriptFieldCommandList list;
    };
    Entry entries[kMaxEntries];
    int count = 0;

    const ScriptFieldCommandList* Find(uint16_t key) const;
};

void DestroyCommandListTable(CommandListTable* table);

// What a command routine receives at run time.
struct CommandRunContext
{
    // 1: instance is a managed object; 0: instance is the raw data of an embedded struct.
    bool instanceIsObject;
    char* instance;  // may be null in the type-tree kind
    managed::Class* klass;
    // The cursor over the list being run; nested commands claim the commands that follow them.
    const ScriptFieldCommand* current;
    const ScriptFieldCommand* end;
    void* transfer;
    ScriptArrayHolder* holder;  // element commands of arrays

    char* FieldAddress(uint32_t offset) const
    {
        return instance + offset - (instanceIsObject ? 0 : kManagedObjectHeaderSize);
    }
    // Takes the next count commands from the cursor (they belong to a nested command).
    void ClaimCommands(int32_t count, const ScriptFieldCommand*& first, const ScriptFieldCommand*& last);
};

// The list of a kind for a script class, built and published on first use; null without a cache.
const ScriptFieldCommandList* GetScriptFieldCommands(MonoScriptCache* cache, uint16_t kindKey);

// Runs commands from the context's cursor to its end.
void RunScriptFieldCommands(CommandRunContext& context);
// Runs the range [first, last) against another instance (a nested class or an array element).
void RunNestedScriptFieldCommands(const ScriptFieldCommand* first, const ScriptFieldCommand* last,
                                  CommandRunContext& parent, char* instance, bool instanceIsObject,
                                  managed::Class* klass);

// Called by MonoBehaviour's transfers after its own fields, when it has a managed instance.
void TransferScriptFieldsWrite(BinaryWriteTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                               MonoScriptCache* cache);
void TransferScriptFieldsRead(BinaryReadTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                              MonoScriptCache* cache);
void TransferScriptFieldsRemap(RemapPPtrTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                               MonoScriptCache* cache);
void TransferScriptFieldsTypeTree(TypeTreeTransfer& transfer, managed::Object* instance, managed::Class* scriptClass,
                                  MonoScriptCache* cache);
