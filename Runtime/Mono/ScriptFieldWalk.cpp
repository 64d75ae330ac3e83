/*
 * Turns a script class into a flat list of field commands, using the routine table of one transfer
 * kind. BuildScriptFieldCommands walks the bases first, then the class's own fields:
 * IsSerializableScriptField decides whether a field takes part, SelectFieldKind classifies it, and
 * AddFieldCommand looks up the routine and appends the command. A nested class is walked into a
 * list of its own, which is placed behind a header command holding its length, so the result needs
 * no tree. The depth in the walk state and the depthErrorReported flag of the list bound that
 * recursion and limit its error messages. The four entry points at the end differ only in the
 * table they put into the state.
 */
#include "Runtime/Mono/ScriptFieldWalk.h"

#include <cstring>
#include <string>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Platform/Managed/Image.h"
#include "Platform/Managed/Type.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingClasses.h"

namespace scriptfieldwalk_detail
{
using managed::TypeCode;

// These codes are refused for single fields and for elements of T[] arrays, yet SelectFieldKind
// still maps them, because elements of a generic list are not tested against this set. An Int64
// field is dropped, while a list of Int64 can become a kFieldKindSInt64 array command.
bool IsListOnlyTypeCode(uint8_t code)
{
    switch (static_cast<TypeCode>(code))
    {
    case TypeCode::Char:
    case TypeCode::Int16:
    case TypeCode::UInt16:
    case TypeCode::UInt32:
    case TypeCode::Int64:
    case TypeCode::UInt64:
        return true;
    default:
        return false;
    }
}

// Gives "Game::Unit" for class Unit in namespace Game, and plain "Unit" when the namespace is
// empty. The namespace pointer is read without a null test, so it has to be a real string.
std::string DeclaringClassDisplayName(const managed::Class* klass)
{
    managed::Class* mutableClass = const_cast<managed::Class*>(klass);
    const char* nameSpace = ScriptingClassGetNamespace(mutableClass);
    if (nameSpace[0] == '\0')
        return ScriptingClassGetName(mutableClass);
    return std::string(nameSpace) + "::" + ScriptingClassGetName(mutableClass);
}

// Logs at most once for a given list, since many fields of the same class can hit the limit. The
// flag lives in the list and not in the walk state, because the state is copied at each level and
// a change there would be lost.
void ReportDepthLimit(ScriptFieldCommandList& list, managed::Class* declaringClass)
{
    if (list.depthErrorReported)
        return;
    list.depthErrorReported = true;
    int instanceID = 0;
    // The script lookup is done on the main thread only. On other threads the error is still
    // logged, with instance ID 0 and so without a script to point to.
    if (CurrentThreadIsMainThread())
    {
        MonoScript* script = GetMonoManager().FindScriptByClass(declaringClass);
        instanceID = script != nullptr ? script->GetInstanceID() : 0;
    }
    std::string message = "Serialization depth limit exceeded at '" + DeclaringClassDisplayName(declaringClass) +
                          "'. There may be an object composition cycle in one or more of your serialized classes.";
    ErrorStringObject(message, instanceID);
}

// Names the field's own type (for arrays and lists, not the element's).
void ReportUnsupportedEnum(const managed::Field* field)
{
    ErrorString(ReportUnsupportedEnumType(field));
}

// The element class of an array class, or of a generic list's items array.
managed::Class* GetArrayOrListElementClass(managed::Class* klass)
{
    if (ScriptingTypeGetKind(ScriptingClassGetType(klass)) == kScriptingTypeSzArray)
        return ScriptingClassGetElementClass(klass);
    // A list has no element class of its own, so it is taken from the array type of its items
    // field: for a list of int that field is an int[], which gives int. Without an items field the
    // result is null and the caller drops the field.
    const managed::Field* items = GetGenericListItemsField(klass);
    if (items == nullptr)
        return nullptr;
    return ScriptingClassGetElementClass(ScriptingTypeToClass(ScriptingFieldGetTypeRecord(items)));
}

ScriptFieldCommand MakeCommand(const ScriptFieldKindRoutines& routines)
{
    // Value-initialised, so whatever a caller leaves unset, such as nestedCount or callback,
    // starts out empty and not as stack garbage.
    ScriptFieldCommand command{};
    command.kindKey = routines.kindKey;
    return command;
}

// The value members start as copies of the field's own class and type code. For an array or list,
// AddArrayFieldCommand then replaces them with those of the element, while fieldClass and typeCode
// go on describing the container.
ScriptFieldRecord MakeFieldRecord(const FieldWalkRecord& walk)
{
    ScriptFieldRecord record{};
    record.field = walk.field;
    record.name = walk.name;
    record.className = ScriptingClassGetName(walk.fieldClass);
    record.fieldClass = walk.fieldClass;
    record.typeCode = walk.typeCode;
    record.offset = static_cast<uint32_t>(ScriptingFieldGetOffset(walk.field));
    record.metaFlags = walk.metaFlags;
    record.valueClass = walk.fieldClass;
    record.valueTypeCode = walk.typeCode;
    return record;
}

// Adds one callback command if the class being walked derives from the receiver type and the table
// has a callback routine. A transfer kind switches callbacks off by leaving that routine null.
void AddCallbackCommand(const FieldWalkState& state, ScriptFieldCommandList& target, CallbackPhase phase)
{
    const CommonScriptingClasses& common = *state.common;
    managed::Class* receiver = common.serializationCallbackReceiver;
    if (receiver == nullptr || !ScriptingClassIsSubclassOf(state.currentClass, receiver) ||
        state.routines->callback == nullptr)
        return;
    const char* name = phase == kCallbackBeforeSerialize ? "OnBeforeSerialize" : "OnAfterDeserialize";
    const managed::Method* method = ScriptingFindMethodByName(state.currentClass, name, 0).method;
    // The class may have no parameterless method under the plain name, as with an explicit
    // interface implementation in C#. The method held in the common classes is used then, and if
    // that is null too, no command is added.
    if (method == nullptr)
        method = phase == kCallbackBeforeSerialize ? common.onBeforeSerialize : common.onAfterDeserialize;
    if (method == nullptr)
        return;
    ScriptFieldCommand command = MakeCommand(*state.routines);
    command.routine = state.routines->callback;
    command.callback = method;
    command.callbackPhase = phase;
    target.Append(command);
}

// Walks the class into a fresh list and appends it behind one nested command.
void AddNestedCommands(const FieldWalkState& state, ScriptFieldCommandList& target, const ScriptFieldRecord& record,
                       managed::Class* nestedClass, int32_t nestedDepth, bool isArray)
{
    // This test ends the walk for classes that are neither a known kind nor serializable: the
    // field silently gets no command.
    if (!IsSerializableCustomClass(nestedClass))
        return;
    ScriptFieldCommandList nested;
    // A single nested object shares the report flag with its owner, inward here and outward at the
    // end, so one chain of nested fields logs once. An array starts with a cleared flag and does
    // not pass it back, so its elements report independently of the owner.
    nested.depthErrorReported = isArray ? false : target.depthErrorReported;
    // The copy keeps the root class, common classes and routine table. Only the class and the
    // depth change, and the caller's state stays as it was for its remaining fields.
    FieldWalkState nestedState = state;
    nestedState.currentClass = nestedClass;
    nestedState.depth = nestedDepth;
    // The nested walk has to finish before the header command is made, because the header stores
    // the number of commands that follow it. Callbacks are not skipped, as a nested object has its
    // own.
    BuildScriptFieldCommands(nestedState, nested, false);

    int32_t count = static_cast<int32_t>(nested.GetCount());
    // In a references-only kind a nested class without commands has nothing to visit. Other kinds
    // keep the header with a count of 0, so the field itself still has its place in the transfer.
    if (IsReferencesOnlyKind(state.routines->kindKey) && count == 0)
        return;
    ScriptFieldCommand command = MakeCommand(*state.routines);
    command.routine = isArray ? state.routines->nestedClassArray : state.routines->nestedClassField;
    command.record = record;
    command.record.valueClass = nestedClass;
    command.record.className = ScriptingClassGetName(nestedClass);
    // Counts all commands below this one, deeper levels included. A class with an int and a struct
    // of two floats, without callbacks, gives int, struct header, float, float: the struct header
    // holds 2 and the header of the class holds 4.
    command.nestedCount = count;
    if (command.routine == nullptr)
        return;
    // The header must come directly before its range. The run takes the next nestedCount commands
    // as the nested ones, so anything appended between the two would be counted as part of the
    // nested class.
    target.Append(command);
    target.AppendRange(nested.begin(), nested.GetCount());
    if (!isArray && nested.depthErrorReported)
        target.depthErrorReported = true;
}

void AddArrayFieldCommand(const FieldWalkState& state, ScriptFieldCommandList& target, const FieldWalkRecord& walk)
{
    managed::Class* elementClass = GetArrayOrListElementClass(walk.fieldClass);
    if (elementClass == nullptr)
        return;
    ScriptFieldRecord record = MakeFieldRecord(walk);
    record.valueClass = elementClass;
    // The record still carries the container's type code here. Classification works on the
    // element, so the code is read again from the element class; for a float[] it changes from
    // SzArray to Single.
    record.valueTypeCode = static_cast<uint8_t>(ScriptingTypeGetKind(ScriptingClassGetType(elementClass)));
    record.className = ScriptingClassGetName(elementClass);
    int32_t depth = walk.depth + 1;

    // The record's metaFlags go in by reference, so the boolean flag for a bool[] is set in the
    // record that is later copied into the command. The walk record keeps its old flags.
    ScriptFieldKind kind =
        SelectFieldKind(elementClass, record.valueTypeCode, *state.common, walk.field, record.metaFlags);
    if (kind == kFieldKindUnsupported)
        return;
    record.valueKind = kind;
    if (kind != kFieldKindNone)
    {
        // Arrays are handled in two stages: arrayField fetches the container and elementRoutine
        // then transfers the elements. A command with just one of them could not run, so both must
        // be present.
        ScriptFieldCommandRoutine elementRoutine = state.routines->arrayElements[kind];
        if (elementRoutine == nullptr || state.routines->arrayField == nullptr)
            return;
        if (IsReferencesOnlyKind(state.routines->kindKey) && !FieldKindCanHoldReferences(kind))
            return;
        ScriptFieldCommand command = MakeCommand(*state.routines);
        command.routine = state.routines->arrayField;
        command.elementRoutine = elementRoutine;
        command.record = record;
        target.Append(command);
        return;
    }
    // An element that is itself a T[] has the code SzArray and matches neither case, so an int[][]
    // field ends here without a command.
    TypeCode code = static_cast<TypeCode>(record.valueTypeCode);
    if (code == TypeCode::ValueType || code == TypeCode::Class)
        AddNestedCommands(state, target, record, elementClass, depth, true);
}

void AddFieldCommand(const FieldWalkState& state, ScriptFieldCommandList& target, const FieldWalkRecord& walk)
{
    // Containers are split off first. Otherwise a generic list would be classified as an ordinary
    // class and not by its elements.
    if (IsArrayOrListClass(walk.fieldClass))
    {
        AddArrayFieldCommand(state, target, walk);
        return;
    }
    ScriptFieldRecord record = MakeFieldRecord(walk);
    ScriptFieldKind kind = SelectFieldKind(walk.fieldClass, walk.typeCode, *state.common, walk.field, record.metaFlags);
    if (kind == kFieldKindUnsupported)
        return;
    record.valueKind = kind;
    // A known kind ends here in any case, with or without a command. Only kFieldKindNone goes on
    // to the nested-class attempt, so an engine value without a routine is not expanded field by
    // field.
    if (kind != kFieldKindNone)
    {
        ScriptFieldCommandRoutine routine = state.routines->field[kind];
        if (routine == nullptr)
            return;
        if (IsReferencesOnlyKind(state.routines->kindKey) && !FieldKindCanHoldReferences(kind))
            return;
        ScriptFieldCommand command = MakeCommand(*state.routines);
        command.routine = routine;
        command.record = record;
        target.Append(command);
        return;
    }
    TypeCode code = static_cast<TypeCode>(walk.typeCode);
    // One level deeper than the owner, for structs as well as classes. This is the count that
    // IsSerializableScriptField compares with the depth limit.
    if (code == TypeCode::ValueType || code == TypeCode::Class)
        AddNestedCommands(state, target, record, walk.fieldClass, walk.depth + 1, false);
}
}  // namespace scriptfieldwalk_detail


// Byte size of one value in the stream, for kinds that can be copied as raw memory. Zero means the
// kind has no fixed size, and SetFixedSizeKindRoutines relies on that to pick its kinds, so a kind
// added here also gets the fixed-size routines in the tables built with it.
uint32_t GetFixedFieldKindSize(ScriptFieldKind kind)
{
    switch (kind)
    {
    case kFieldKindBoolean:
    case kFieldKindSInt8:
    case kFieldKindUInt8:
        return 1;
    case kFieldKindUInt16:
    case kFieldKindSInt16:
        return 2;
    case kFieldKindInt:
    case kFieldKindUInt32:
    case kFieldKindFloat:
    case kFieldKindColor32:
    case kFieldKindLayerMask:
        return 4;
    case kFieldKindSInt64:
    case kFieldKindUInt64:
    case kFieldKindDouble:
    case kFieldKindVector2:
        return 8;
    case kFieldKindVector3:
        return 12;
    case kFieldKindVector4:
    case kFieldKindRect:
    case kFieldKindQuaternion:
    case kFieldKindColor:
        return 16;
    case kFieldKindBounds:
        return 24;
    case kFieldKindMatrix4x4:
        return 64;
    default:
        return 0;
    }
}

bool FieldKindCanHoldReferences(ScriptFieldKind kind)
{
    return kind == kFieldKindObjectReference || kind == kFieldKindGUIStyle;
}

void SetFixedSizeKindRoutines(ScriptFieldKindRoutines& routines, ScriptFieldCommandRoutine field,
                              ScriptFieldCommandRoutine arrayElements)
{
    // Matrix4x4 has a size (64) and is covered as well. A table that needs its own matrix routine
    // must set it after this call, or the loop overwrites it.
    for (int kind = 0; kind < kFieldKindCount; ++kind)
    {
        if (GetFixedFieldKindSize(static_cast<ScriptFieldKind>(kind)) != 0)
        {
            routines.field[kind] = field;
            routines.arrayElements[kind] = arrayElements;
        }
    }
    // Single fields of these kinds are rejected by the field rules; they occur in lists only.
    for (ScriptFieldKind listOnly : {kFieldKindUInt16, kFieldKindSInt16, kFieldKindUInt32, kFieldKindSInt64, kFieldKindUInt64})
        routines.field[listOnly] = nullptr;
}

void SetWrappedValueKindRoutines(ScriptFieldKindRoutines& routines, ScriptFieldCommandRoutine field,
                                 ScriptFieldCommandRoutine arrayElements)
{
    for (ScriptFieldKind wrapped : {kFieldKindAnimationCurve, kFieldKindGradient, kFieldKindRectOffset})
    {
        routines.field[wrapped] = field;
        routines.arrayElements[wrapped] = arrayElements;
    }
}

bool IsGenericListClass(managed::Class* klass)
{
    return klass != nullptr && ScriptingClassIsGenericList(klass);
}

bool IsArrayOrListClass(managed::Class* klass)
{
    return klass != nullptr &&
           (ScriptingTypeGetKind(ScriptingClassGetType(klass)) == kScriptingTypeSzArray || IsGenericListClass(klass));
}

bool IsSerializableCustomClass(managed::Class* klass)
{
    if (klass == nullptr)
        return false;
    uint32_t flags = ScriptingClassGetFlags(klass);
    // An abstract class or interface is refused even when marked serializable, since no instance
    // of exactly that type can be created.
    if ((flags & managed::kClassSerializable) == 0 || (flags & (managed::kClassAbstract | managed::kClassInterface)))
        return false;
    managed::Image* image = ScriptingClassGetImage(klass);
    // Many core library classes carry the serializable flag, so the flag alone would let their
    // private internals into the walk.
    if (image == GetCorlibImage())
        return false;
    return GetMonoManager().GetAssemblyIndex(image) >= 0;
}

// Works from the most specific test to the most general: primitive type codes, exact engine value
// classes, enums, wrapped engine classes, then anything derived from the engine object. The result
// kFieldKindNone lets the caller try the class as a nested one, whereas kFieldKindUnsupported
// tells it to give up on the field.
ScriptFieldKind SelectFieldKind(managed::Class* valueClass, uint8_t typeCode, const CommonScriptingClasses& common,
                                const managed::Field* field, int32_t& metaFlags)
{
    switch (static_cast<managed::TypeCode>(typeCode))
    {
    case managed::TypeCode::Boolean:
        metaFlags |= kTreatIntegerAsBoolean;
        return kFieldKindBoolean;
    case managed::TypeCode::Char:
    case managed::TypeCode::UInt16: return kFieldKindUInt16;
    case managed::TypeCode::SByte: return kFieldKindSInt8;
    case managed::TypeCode::Byte: return kFieldKindUInt8;
    case managed::TypeCode::Int16: return kFieldKindSInt16;
    case managed::TypeCode::Int32: return kFieldKindInt;
    case managed::TypeCode::UInt32: return kFieldKindUInt32;
    case managed::TypeCode::Int64: return kFieldKindSInt64;
    case managed::TypeCode::UInt64: return kFieldKindUInt64;
    case managed::TypeCode::Single: return kFieldKindFloat;
    case managed::TypeCode::Double: return kFieldKindDouble;
    case managed::TypeCode::String: return kFieldKindString;
    default: break;
    }
    // Type codes were settled above without a class; everything below compares classes. The null
    // test also means that an unset entry in the common classes cannot match by accident.
    if (valueClass == nullptr)
        return kFieldKindNone;
    const struct
    {
        managed::Class* klass;
        ScriptFieldKind kind;
    } valueClasses[] = {
        {common.vector3, kFieldKindVector3},     {common.vector2, kFieldKindVector2},
        {common.vector4, kFieldKindVector4},     {common.rect, kFieldKindRect},
        {common.quaternion, kFieldKindQuaternion}, {common.matrix4x4, kFieldKindMatrix4x4},
        {common.bounds, kFieldKindBounds},       {common.color, kFieldKindColor},
        {common.color32, kFieldKindColor32},     {common.layerMask, kFieldKindLayerMask},
    };
    // Compared by identity, so these are exact matches. They have to come before the final return,
    // as a struct reported as kFieldKindNone would be walked as a nested class.
    for (const auto& entry : valueClasses)
        if (entry.klass == valueClass)
            return entry.kind;
    if (ScriptingClassIsEnum(valueClass))
    {
        // An enum is stored as its underlying integer, and only two widths are accepted: an enum
        // over int becomes kFieldKindInt, one over byte kFieldKindUInt8. An enum over short is
        // logged and refused.
        managed::TypeCode base = static_cast<managed::TypeCode>(ScriptingTypeGetKind(ScriptingClassEnumBaseType(valueClass)));
        if (base == managed::TypeCode::Int32)
            return kFieldKindInt;
        if (base == managed::TypeCode::Byte)
            return kFieldKindUInt8;
        scriptfieldwalk_detail::ReportUnsupportedEnum(field);
        return kFieldKindUnsupported;
    }
    if (valueClass == common.animationCurve)
        return kFieldKindAnimationCurve;
    if (valueClass == common.gradient)
        return kFieldKindGradient;
    if (valueClass == common.rectOffset)
        return kFieldKindRectOffset;
    if (valueClass == common.guiStyle)
        return kFieldKindGUIStyle;
    // Engine objects are stored as references and not by value. If this test were missing, the
    // classes would fall through to kFieldKindNone and their contents could be pulled into the
    // owner as nested data.
    if (static_cast<managed::TypeCode>(typeCode) == managed::TypeCode::Class && ScriptingClassIsSubclassOf(valueClass, common.engineObject))
        return kFieldKindObjectReference;
    return kFieldKindNone;
}

// Applies the exclusions first and the access rules last, so an attribute cannot bring back an
// excluded field: a private static field marked with serializeField is still refused. Apart from
// the answer it sets the record's base meta flags, and it may log a depth error through the list.
bool IsSerializableScriptField(ScriptFieldCommandList& list, managed::Class* declaringClass, int32_t depth,
                               FieldWalkRecord& record, const CommonScriptingClasses& common)
{
    record.metaFlags = kScriptFieldMetaFlag;
    if (record.attributes & (managed::kFieldStatic | managed::kFieldInitOnly | managed::kFieldNotSerialized))
        return false;
    if (scriptfieldwalk_detail::IsListOnlyTypeCode(record.typeCode))
        return false;
    managed::TypeCode code = static_cast<managed::TypeCode>(record.typeCode);
    // Only T[] is looked into here. A generic list has another type code and passes, which is what
    // makes the list-only kinds reachable.
    if (code == managed::TypeCode::SzArray)
    {
        managed::Class* element = ScriptingClassGetElementClass(record.fieldClass);
        if (element != nullptr && scriptfieldwalk_detail::IsListOnlyTypeCode(static_cast<uint8_t>(ScriptingTypeGetKind(ScriptingClassGetType(element)))))
            return false;
    }
    if (code == managed::TypeCode::Class)
    {
        if (ScriptingClassIsSubclassOf(record.fieldClass, common.multicastDelegate))
            return false;
        // A class with a field of its own type, such as Node with a Node next, would nest without
        // end, so the field is dropped without a message. Engine objects are exempt because such a
        // field is just a reference. Longer cycles (A holds B, B holds A) and a Node[] inside Node
        // pass this test and are stopped by the depth limit.
        if (record.fieldClass == declaringClass && !ScriptingClassIsSubclassOf(declaringClass, common.engineObject))
            return false;
    }
    // At the limit, class-typed fields, arrays and lists are cut off, while primitives, strings
    // and structs still pass. A struct cannot contain itself by value, so a cycle has to go
    // through one of the types tested here.
    if (depth >= kScriptFieldDepthLimit && (code == managed::TypeCode::Class || IsArrayOrListClass(record.fieldClass)))
    {
        scriptfieldwalk_detail::ReportDepthLimit(list, declaringClass);
        return false;
    }
    if (std::strchr(record.name, '.') != nullptr)
        return false;
    if (IsPublicFieldAccess(record.attributes))
        return true;
    // The attribute is looked up on the class being walked. During the pass over a base class that
    // is the base and not the derived class the walk began with.
    if (common.serializePrivateVariables != nullptr &&
        ScriptingClassHasAttribute(declaringClass, common.serializePrivateVariables))
        return true;
    return common.serializeField != nullptr && ScriptingFieldHasAttribute(record.field, common.serializeField);
}

// The order of the appended commands is the order of the transfer: before-callback, bases from the
// root down, own fields, after-callback. For C deriving from B deriving from MonoBehaviour, the
// fields of B precede those of C. Changing this order changes the layout of written data.
void BuildScriptFieldCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks)
{
    managed::Class* klass = state.currentClass;
    const CommonScriptingClasses& common = *state.common;
    if (!skipCallbacks)
        scriptfieldwalk_detail::AddCallbackCommand(state, target, kCallbackBeforeSerialize);

    managed::Class* parent = ScriptingClassGetParent(klass);
    // The climb stops below the engine and system base classes, so their own fields do not turn
    // into commands. Only the parent is tested, not the class passed in.
    if (parent != nullptr && parent != common.monoBehaviour && parent != common.scriptableObject &&
        parent != common.systemObject && parent != managed::Object::StaticClass())
    {
        FieldWalkState parentState = state;
        parentState.currentClass = parent;
        // The base part belongs to the same object, so it keeps the depth and the target list. Its
        // callbacks are skipped because the outermost call already wraps them around the whole
        // object; otherwise they would run once for every level of inheritance.
        BuildScriptFieldCommands(parentState, target, true);
    }

    std::vector<const managed::Field*> fields;
    ScriptingClassGetFields(klass, fields);
    for (const managed::Field* field : fields)
    {
        const managed::Type* type = ScriptingFieldGetTypeRecord(field);
        managed::Class* fieldClass = type != nullptr ? ScriptingTypeToClass(type) : nullptr;
        // A field whose type or class cannot be resolved is left out, and the rest of the class is
        // still walked. The rules below use the class without testing it for null.
        if (fieldClass == nullptr)
            continue;
        FieldWalkRecord record{};
        record.field = field;
        record.fieldClass = fieldClass;
        record.typeCode = static_cast<uint8_t>(ScriptingFieldGetType(type));
        record.attributes = static_cast<uint16_t>(ScriptingFieldGetFlags(field));
        record.name = ScriptingFieldGetName(field);
        record.kindKey = state.routines->kindKey;
        record.depth = state.depth;
        record.common = state.common;
        // The target list goes along because it holds the depth report flag; the rules append
        // nothing to it.
        if (IsSerializableScriptField(target, klass, state.depth, record, common))
            scriptfieldwalk_detail::AddFieldCommand(state, target, record);
    }

    if (!skipCallbacks)
        scriptfieldwalk_detail::AddCallbackCommand(state, target, kCallbackAfterDeserialize);
}

namespace scriptfieldwalk_detail
{
void BuildWithRoutines(const FieldWalkState& state, const ScriptFieldKindRoutines& routines,
                       ScriptFieldCommandList& target, bool skipCallbacks)
{
    // Works on a copy, so the routines pointer in the caller's state is ignored and may be unset.
    // The table is kept by address and has to outlive the walk.
    FieldWalkState kindState = state;
    kindState.routines = &routines;
    BuildScriptFieldCommands(kindState, target, skipCallbacks);
}
}  // namespace scriptfieldwalk_detail

void BuildReadCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks)
{
    scriptfieldwalk_detail::BuildWithRoutines(state, GetReadRoutines(), target, skipCallbacks);
}

void BuildWriteCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks)
{
    scriptfieldwalk_detail::BuildWithRoutines(state, GetWriteRoutines(), target, skipCallbacks);
}

void BuildTypeTreeCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks)
{
    scriptfieldwalk_detail::BuildWithRoutines(state, GetTypeTreeRoutines(), target, skipCallbacks);
}

// The walk filters by the kind key of the table: in a references-only kind, fields that cannot
// hold a reference and nested classes with an empty list produce no commands.
void BuildRemapCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks)
{
    scriptfieldwalk_detail::BuildWithRoutines(state, GetRemapRoutines(), target, skipCallbacks);
}
