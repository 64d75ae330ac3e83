#pragma once
// Class, field, method and type queries of the managed runtime, as the engine asks them.
// Classes and methods are never null unless a line says otherwise.
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

// ---- Images and class lookup ----
managed::Image* GetCorlibImage();
// The engine assembly: the first script image loaded, home of namespace "ZelvoEngine".
managed::Image* GetEngineImage();
// Null when the image is null or has no such class.
managed::Class* ScriptingClassFromName(managed::Image* image, const char* nameSpace, const char* name);

// ---- Classes ----
const char* ScriptingClassGetName(managed::Class* klass);
const char* ScriptingClassGetNamespace(managed::Class* klass);  // may be empty
managed::Class* ScriptingClassGetParent(managed::Class* klass);  // null at the root
managed::Image* ScriptingClassGetImage(managed::Class* klass);
// Derives from or implements other; a class counts as its own subclass. Null on either side: false.
bool ScriptingClassIsSubclassOf(managed::Class* klass, managed::Class* other);
// Attribute flags: interface 0x20, abstract 0x80, serializable 0x2000.
uint32_t ScriptingClassGetFlags(managed::Class* klass);
bool ScriptingClassIsAbstract(managed::Class* klass);
bool ScriptingClassIsInterface(managed::Class* klass);
bool ScriptingClassIsEnum(managed::Class* klass);
bool ScriptingClassIsValueType(managed::Class* klass);
// The type record of an enum's underlying integer type; null for other classes.
const managed::Type* ScriptingClassEnumBaseType(managed::Class* klass);
// Array classes: the element class; enums: the underlying type's class; others null.
managed::Class* ScriptingClassGetElementClass(managed::Class* klass);
// The class named "List`1" of the core library image.
bool ScriptingClassIsGenericList(managed::Class* klass);
// For a generic list class, its second declared field (the items array); null for other classes.
const managed::Field* GetGenericListItemsField(managed::Class* klass);
bool ScriptingClassHasAttribute(managed::Class* klass, managed::Class* attributeClass);
// Size of one value of the class where it is stored inline (references: 8).
int ScriptingClassValueSize(managed::Class* klass);

// Appends what the class itself declares, in declaration order (static fields included).
void ScriptingClassGetFields(managed::Class* klass, std::vector<const managed::Field*>& output);
void ScriptingClassGetMethods(managed::Class* klass, std::vector<const managed::Method*>& output);
// A declared field by name, or null.
const managed::Field* ScriptingClassGetField(managed::Class* klass, const char* name);

// ---- Types ----
const managed::Type* ScriptingClassGetType(managed::Class* klass);
managed::Class* ScriptingTypeToClass(const managed::Type* type);
// The ECMA-335 element type code (ScriptingTypeCode).
int ScriptingTypeGetKind(const managed::Type* type);
int ScriptingFieldGetType(const managed::Type* type);  // the same code, under the field walk's name
// For array types the element class; for other types the type's own class.
managed::Class* ScriptingTypeGetElementClass(const managed::Type* type);
// "Namespace.Name" of the type's class.
std::string ScriptingTypeGetName(const managed::Type* type);
// The System.Type object of a class (null for null) and back (null for null or a non-type).
managed::Object* ScriptingClassGetSystemType(managed::Class* klass);
managed::Class* ScriptingClassFromSystemType(managed::Object* systemType);

// ---- Fields ----
const char* ScriptingFieldGetName(const managed::Field* field);
uint32_t ScriptingFieldGetFlags(const managed::Field* field);  // ECMA-335 field attributes
managed::Class* ScriptingFieldGetParent(const managed::Field* field);  // the declaring class
// Byte offset from the start of an object, the 16-byte object header included.
int ScriptingFieldGetOffset(const managed::Field* field);
const managed::Type* ScriptingFieldGetTypeRecord(const managed::Field* field);
bool ScriptingFieldHasAttribute(const managed::Field* field, managed::Class* attributeClass);
// The names the field was stored under before renames (one per FormerlySerializedAs attribute, in
// the order they were attached); empty when it carries none.
std::vector<std::string> ScriptingFieldFormerNames(const managed::Field* field);
// The low four bits of the field attributes say public (6).
bool IsPublicFieldAccess(uint32_t fieldFlags);
// "Unsupported enum type '%s' used for field '%s' in class '%s'": the field type's full name,
// the field name and the declaring class's name.
std::string ReportUnsupportedEnumType(const managed::Field* field);

// ---- Methods ----
const char* ScriptingMethodGetName(const managed::Method* method);
int ScriptingMethodGetParameterCount(const managed::Method* method);
const managed::Type* ScriptingMethodGetParameterType(const managed::Method* method, int index);  // null past the last
const managed::Type* ScriptingMethodGetReturnType(const managed::Method* method);
bool ScriptingMethodIsInstance(const managed::Method* method);
managed::Class* ScriptingMethodGetClass(const managed::Method* method);
bool ScriptingMethodHasAttribute(const managed::Method* method, managed::Class* attributeClass);

// Filter flags of method lookups by name.
enum ScriptingMethodFilter
{
    kScriptingMethodInstanceOnly = 1,  // rejects static methods
    kScriptingMethodStaticOnly = 2,    // rejects instance methods
    kScriptingMethodNoArguments = 4,   // rejects methods with parameters
    kScriptingMethodDeclaredOnly = 8,  // does not search the base classes
};

// The first method of that name in declaration order (argument count -1: any) that passes the
// filter, declared by the class or (without kScriptingMethodDeclaredOnly) by a base; open generic
// definitions never match. Null reference when nothing matches or the class is null.
ScriptingMethodRef ScriptingFindMethod(managed::Class* klass, const char* name, int argumentCount, int filterFlags);
ScriptingMethodRef ScriptingFindMethodByName(managed::Class* klass, const char* name, int argumentCount);
// Any argument count, with filter flags; null when nothing matches.
const managed::Method* FindScriptMethodByName(managed::Class* klass, const char* name, int filterFlags);

// ---- Objects' classes and overrides ----
managed::Class* ScriptingObjectGetClass(managed::Object* object);  // null for null
// The method the object's class uses for `method`: the nearest override of a virtual method;
// non-virtual methods (and overrides not registered as such) come back unchanged.
const managed::Method* ScriptingObjectGetVirtualMethod(managed::Object* object, const managed::Method* method);
ScriptingMethodRef ScriptingObjectGetVirtualMethod(managed::Object* object, ScriptingMethodRef method);
