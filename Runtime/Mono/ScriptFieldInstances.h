#pragma once
// What the commands of every transfer kind share: reaching nested instances, array element
// storage, new default instances, wrapped engine values and the serialization callbacks.

#include <cstdint>

#include "Platform/Managed/Ref.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingFieldAccess.h"

// The holder of the fields the context's commands address.
ScriptingFieldHolder ContextFieldHolder(const CommandRunContext& context);

// The value a nested-class command runs against: a struct's data inside the current instance, or
// the object a class-typed field refers to (a null field gets a new default instance, stored).
// No data when there is no current instance or no object could be made.
ScriptingFieldHolder GetNestedFieldInstance(const ScriptFieldCommand& command, const CommandRunContext& context);

// Runs a nested-class field's commands against its value; they are skipped when it has none.
void RunNestedClassField(const ScriptFieldCommand& command, CommandRunContext& context);

// Runs an array command's element routine with the holder as the context's array.
void RunArrayElementRoutine(const ScriptFieldCommand& command, CommandRunContext& context, ScriptArrayHolder& holder);

// Runs the commands [first, last) against each of the holder's elements, skipping those that
// could not be made.
void RunNestedArrayElements(const ScriptFieldCommand* first, const ScriptFieldCommand* last,
                            CommandRunContext& context, const ScriptArrayHolder& holder, managed::Class* elementClass);

// A new object of the class with its parameterless constructor run; null when none can be made.
managed::Ref<managed::Object> CreateDefaultInstance(managed::Class* klass);

// Element i of an array of nested values: the element's data for value types; for classes the
// referenced object, a null element being replaced by a new default instance stored into the array.
ScriptingFieldHolder GetNestedArrayElement(managed::ArrayBase* array, int32_t index, managed::Class* elementClass);

// A new array of count elements replaces the holder's when the counts differ.
void ResizeScriptArray(ScriptArrayHolder& holder, managed::Class* elementClass, int32_t count);

// The native record of a wrapped engine value: the pointer right after the object header.
void* GetWrappedNativeRecord(managed::Object* wrapper);

// The reference slot of a class-typed field.
managed::Ref<managed::Object>& ReferenceSlotAt(void* address);

// Runs the ISerializationCallbackReceiver command when this kind wants it.
void RunScriptFieldCallback(const ScriptFieldCommand& command, CommandRunContext& context);
