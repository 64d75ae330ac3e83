#pragma once
// Objects, strings and arrays of the managed runtime.
// New objects come back as counted references; everything else is borrowed (raw pointers).
#include <cstddef>
#include <string>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "Runtime/Mono/ScriptingTypes.h"

// ---- Objects ----
// A new, zero-filled instance (value types: boxed) with no constructor run; null when the
// runtime fails to make one (abstract classes, interfaces, a throwing class initialiser).
managed::Ref<managed::Object> ScriptingObjectNew(managed::Class* klass);
// Runs the parameterless script constructor; null does nothing. An exception is logged through
// LogScriptingException with instance ID 0 and goes no further.
void ScriptingRunDefaultConstructor(managed::Object* object);

// ---- Strings ----
// UTF-8 of a managed string, converted leniently (lone surrogates keep their three-byte form);
// null gives the empty string.
std::string ScriptingStringToCpp(managed::String* string);
std::string ScriptingStringToCpp(managed::Object* string);  // must be a string or null
// The same for the string a field (or an argument slot) holds: `fieldAddress` points at the reference.
std::string ScriptingStringFieldToCpp(const void* fieldAddress);
// A new managed string of a UTF-8 text; the text ends at its first NUL byte (null: empty).
managed::Ref<managed::String> CreateScriptingString(const char* text);
managed::Ref<managed::String> CreateScriptingString(const std::string& text);
managed::Ref<managed::String> CreateScriptingStringWithLength(const char* bytes, std::size_t length);

// ---- Arrays ----
// A new one-dimensional array of `length` zeroed elements; the class decides the element size,
// so `elementSize` is not used. Null for a negative length or a class that has no arrays.
managed::Ref<managed::ArrayBase> CreateScriptingArray(managed::Class* elementClass, int elementSize, int length);
managed::Class* ScriptingArrayClass(managed::Class* elementClass);  // T -> T[]
// The element size of an array class (the element's inline size).
int ScriptingArrayElementSize(managed::Class* arrayClass);
int ScriptingArrayLength(managed::ArrayBase* array);  // 0 for null
// Address of element `index`: the array's 32-byte header plus index times the element size.
void* ScriptingArrayElementPtr(managed::ArrayBase* array, int index, int elementSize);
// Address of the reference in element `index` of a reference array (8-byte slots).
managed::Object** ScriptingArrayObjectElementPtr(managed::ArrayBase* array, int index);
// The reference in element `index` of a reference array (not counted: the array keeps it).
managed::Object* ScriptingArrayGetObject(managed::ArrayBase* array, int index);
managed::Object* ScriptingArrayGetElement(managed::ArrayBase* array, int index);
// Stores a reference into element `index` of a reference array, counting it.
void ScriptingArraySetObject(managed::ArrayBase* array, int index, managed::Object* object);

// ---- Reference fields ----
// Stores a reference into the reference slot at `slot` (a field of a managed object), counting it.
void ScriptingSetReferenceField(void* slot, managed::Object* object);
