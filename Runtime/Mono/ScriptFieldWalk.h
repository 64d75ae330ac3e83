#pragma once
// The walk that turns a script class into field commands: the field rules (which fields are
// serialized), the classification of each field into a field kind, arrays and lists, nested
// serializable classes and the serialization callbacks. Each transfer kind supplies its
// routines through a ScriptFieldKindRoutines table; the walk is the same for all kinds.

#include <cstdint>

#include "Runtime/Mono/ScriptFieldCommands.h"

struct CommonScriptingClasses;

struct ScriptFieldKindRoutines
{
    uint16_t kindKey;
    // Indexed by ScriptFieldKind; null: the kind has no command in this transfer kind.
    ScriptFieldCommandRoutine field[kFieldKindCount];
    ScriptFieldCommandRoutine arrayElements[kFieldKindCount];
    ScriptFieldCommandRoutine arrayField;
    ScriptFieldCommandRoutine nestedClassField;
    ScriptFieldCommandRoutine nestedClassArray;
    ScriptFieldCommandRoutine callback;
};

// Field kinds that can hold engine-object references (the only ones the remap kind keeps).
bool FieldKindCanHoldReferences(ScriptFieldKind kind);

// Sets the routines of every fixed-size kind, but no single-field routine for the kinds that
// occur in lists only.
void SetFixedSizeKindRoutines(ScriptFieldKindRoutines& routines, ScriptFieldCommandRoutine field,
                              ScriptFieldCommandRoutine arrayElements);
// Sets the routines of the wrapped engine-value kinds (curve, gradient, rect offset).
void SetWrappedValueKindRoutines(ScriptFieldKindRoutines& routines, ScriptFieldCommandRoutine field,
                                 ScriptFieldCommandRoutine arrayElements);

struct FieldWalkState
{
    managed::Class* currentClass;
    managed::Class* rootClass;
    const CommonScriptingClasses* common;
    int32_t depth;
    const ScriptFieldKindRoutines* routines;
};

// What the walk knows of one field before it has a command.
struct FieldWalkRecord
{
    const managed::Field* field;
    managed::Class* fieldClass;
    uint8_t typeCode;
    uint16_t attributes;
    const char* name;
    uint16_t kindKey;
    int32_t metaFlags;
    int32_t depth;
    const CommonScriptingClasses* common;
};

// Appends the commands of one class (its bases first) to the list.
void BuildScriptFieldCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks);
void BuildReadCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks);
void BuildWriteCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks);
void BuildTypeTreeCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks);
void BuildRemapCommands(const FieldWalkState& state, ScriptFieldCommandList& target, bool skipCallbacks);

bool IsSerializableScriptField(ScriptFieldCommandList& list, managed::Class* declaringClass, int32_t depth,
                               FieldWalkRecord& record, const CommonScriptingClasses& common);
// Marked serializable, neither abstract nor an interface, from a script assembly (not the core library).
bool IsSerializableCustomClass(managed::Class* klass);
// A one-dimensional array class or the core library's generic list.
bool IsArrayOrListClass(managed::Class* klass);
bool IsGenericListClass(managed::Class* klass);

// Classifies a value class; logs and returns kFieldKindUnsupported for enums over other types.
// For Boolean the record's meta flags gain kTreatIntegerAsBoolean.
ScriptFieldKind SelectFieldKind(managed::Class* valueClass, uint8_t typeCode, const CommonScriptingClasses& common,
                                const managed::Field* field, int32_t& metaFlags);

// The routine tables of the four kinds.
const ScriptFieldKindRoutines& GetReadRoutines();
const ScriptFieldKindRoutines& GetWriteRoutines();
const ScriptFieldKindRoutines& GetTypeTreeRoutines();
const ScriptFieldKindRoutines& GetRemapRoutines();
