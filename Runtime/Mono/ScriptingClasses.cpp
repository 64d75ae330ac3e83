/*
 * Answers the engine's questions about managed classes, types, fields and methods from the
 * runtime's own records, in many cases by forwarding a single call. Three parts have logic of
 * their own: method lookup by name, which climbs from a class through its bases and puts
 * candidates through one filter; override resolution, which climbs from an object's class and
 * compares signatures; and the reading of former field names out of attribute objects. No state is
 * kept here. Many accessors dereference their argument unchecked, so callers must respect the
 * non-null rule.
 */
#include "Runtime/Mono/ScriptingClasses.h"

#include <cstring>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"

// ---- Images and class lookup ----

managed::Image* GetCorlibImage()
{
    return managed::GetCorlibImage();
}

managed::Image* GetEngineImage()
{
    return managed::Image::Find(kEngineAssemblyName);
}

managed::Class* ScriptingClassFromName(managed::Image* image, const char* nameSpace, const char* name)
{
    // Only null pointers are refused. An empty namespace string is a valid key and goes on to the
    // lookup.
    if (image == nullptr || nameSpace == nullptr || name == nullptr)
        return nullptr;
    return image->FindClass(nameSpace, name);
}

// ---- Classes ----

const char* ScriptingClassGetName(managed::Class* klass)
{
    return klass->GetName();
}

const char* ScriptingClassGetNamespace(managed::Class* klass)
{
    return klass->GetNamespace();
}

managed::Class* ScriptingClassGetParent(managed::Class* klass)
{
    return klass->GetParent();
}

managed::Image* ScriptingClassGetImage(managed::Class* klass)
{
    return klass->GetImage();
}

bool ScriptingClassIsSubclassOf(managed::Class* klass, managed::Class* other)
{
    // Only klass is checked because only klass is dereferenced here; other is handed to
    // IsSubclassOf as it is.
    return klass != nullptr && klass->IsSubclassOf(other);
}

uint32_t ScriptingClassGetFlags(managed::Class* klass)
{
    return klass->GetFlags();
}

bool ScriptingClassIsAbstract(managed::Class* klass)
{
    return klass->IsAbstract();
}

bool ScriptingClassIsInterface(managed::Class* klass)
{
    return klass->IsInterface();
}

bool ScriptingClassIsEnum(managed::Class* klass)
{
    return klass->IsEnum();
}

bool ScriptingClassIsValueType(managed::Class* klass)
{
    return klass->IsValueType();
}

const managed::Type* ScriptingClassEnumBaseType(managed::Class* klass)
{
    return klass->GetEnumBaseType();
}

managed::Class* ScriptingClassGetElementClass(managed::Class* klass)
{
    return klass->GetElementClass();
}

bool ScriptingClassIsGenericList(managed::Class* klass)
{
    // The suffix `1 is the runtime's mark for one type parameter. The name alone would also match
    // a class List`1 declared in another assembly, hence the image comparison.
    return klass != nullptr && std::strcmp(klass->GetName(), "List`1") == 0 && klass->GetImage() == GetCorlibImage();
}

const managed::Field* GetGenericListItemsField(managed::Class* klass)
{
    // The items field is taken by position, index 1, not by name. The result therefore depends on
    // the order in which the list class declares its fields, and the size test keeps the index in
    // range.
    if (!ScriptingClassIsGenericList(klass) || klass->GetFields().size() < 2)
        return nullptr;
    return klass->GetFields()[1];
}

bool ScriptingClassHasAttribute(managed::Class* klass, managed::Class* attributeClass)
{
    return klass->HasAttribute(attributeClass);
}

int ScriptingClassValueSize(managed::Class* klass)
{
    return static_cast<int>(klass->GetValueSize());
}

void ScriptingClassGetFields(managed::Class* klass, std::vector<const managed::Field*>& output)
{
    // Appends without clearing, so a caller can collect a whole hierarchy in one vector by calling
    // this for one class after another.
    for (const managed::Field* field : klass->GetFields())
        output.push_back(field);
}

void ScriptingClassGetMethods(managed::Class* klass, std::vector<const managed::Method*>& output)
{
    for (const managed::Method* method : klass->GetMethods())
        output.push_back(method);
}

const managed::Field* ScriptingClassGetField(managed::Class* klass, const char* name)
{
    return klass->FindField(name);
}

// ---- Types ----

const managed::Type* ScriptingClassGetType(managed::Class* klass)
{
    return &klass->GetType();
}

managed::Class* ScriptingTypeToClass(const managed::Type* type)
{
    return type->klass;
}

int ScriptingTypeGetKind(const managed::Type* type)
{
    return static_cast<int>(type->code);
}

int ScriptingFieldGetType(const managed::Type* type)
{
    return ScriptingTypeGetKind(type);
}

managed::Class* ScriptingTypeGetElementClass(const managed::Type* type)
{
    // Only the one-dimensional, zero-based array code is unwrapped: int[] gives the class of int,
    // while List<int> gives the list class itself.
    if (type->code == managed::TypeCode::SzArray)
        return type->klass->GetElementClass();
    return type->klass;
}

std::string ScriptingTypeGetName(const managed::Type* type)
{
    return type->klass->GetFullName();
}

managed::Object* ScriptingClassGetSystemType(managed::Class* klass)
{
    return klass != nullptr ? klass->GetSystemType() : nullptr;
}

managed::Class* ScriptingClassFromSystemType(managed::Object* systemType)
{
    return managed::Class::FromSystemType(systemType);
}

// ---- Fields ----

const char* ScriptingFieldGetName(const managed::Field* field)
{
    return field->name;
}

uint32_t ScriptingFieldGetFlags(const managed::Field* field)
{
    return field->attributes;
}

managed::Class* ScriptingFieldGetParent(const managed::Field* field)
{
    return field->parent;
}

int ScriptingFieldGetOffset(const managed::Field* field)
{
    return static_cast<int>(field->offset);
}

const managed::Type* ScriptingFieldGetTypeRecord(const managed::Field* field)
{
    return field->type;
}

bool ScriptingFieldHasAttribute(const managed::Field* field, managed::Class* attributeClass)
{
    return field->HasAttribute(attributeClass);
}

std::vector<std::string> ScriptingFieldFormerNames(const managed::Field* field)
{
    std::vector<std::string> names;
    // Without the attribute class there is nothing to compare attributes with, so the field counts
    // as never renamed.
    managed::Class* formerName = GetCommonScriptingClasses().formerlySerializedAs;
    if (formerName == nullptr)
        return names;
    // Looked up once before the loop, because the offset is the same for all attributes of this
    // class.
    const managed::Field* oldName = formerName->FindField("m_oldName");
    if (oldName == nullptr)
        return names;
    for (const managed::Ref<managed::Object>& attribute : field->customAttributes)
    {
        // Compares for the exact class, not for a subclass, so the object read below has the
        // layout in which the offset was found.
        if (attribute.IsNull() || attribute->GetClass() != formerName)
            continue;
        // The offset counts from the start of the object with its header included, so it is added
        // to the object's address in bytes. An offset of 16 is the first position behind the
        // 16-byte header. Binding by reference reads the field in place.
        const auto& text = *reinterpret_cast<const managed::Ref<managed::String>*>(
            reinterpret_cast<const char*>(attribute.Get()) + oldName->offset);
        // An attribute without a string is left out, so the result can be shorter than the number
        // of attributes.
        if (!text.IsNull())
            names.push_back(text->ToUtf8());
    }
    return names;
}

bool IsPublicFieldAccess(uint32_t fieldFlags)
{
    // The access level is a number in the low four bits, not a set of flags, so it is compared as
    // a whole. Public static, 0x16, gives 6 and passes; 5 shares a bit with 6 but fails.
    return (fieldFlags & 0xF) == managed::kFieldPublic;
}

std::string ReportUnsupportedEnumType(const managed::Field* field)
{
    return "Unsupported enum type '" + field->type->klass->GetFullName() + "' used for field '" + field->name +
           "' in class '" + field->parent->GetName() + "'";
}

// ---- Methods ----

const char* ScriptingMethodGetName(const managed::Method* method)
{
    return method->name;
}

int ScriptingMethodGetParameterCount(const managed::Method* method)
{
    return method->GetParameterCount();
}

const managed::Type* ScriptingMethodGetParameterType(const managed::Method* method, int index)
{
    // With two parameters, indices 0 and 1 are answered; -1 and 2 give null. The check also makes
    // the cast to size_t below harmless for negative values.
    if (index < 0 || index >= method->GetParameterCount())
        return nullptr;
    return method->parameters[static_cast<size_t>(index)];
}

const managed::Type* ScriptingMethodGetReturnType(const managed::Method* method)
{
    return method->returnType;
}

bool ScriptingMethodIsInstance(const managed::Method* method)
{
    return !method->IsStatic();
}

managed::Class* ScriptingMethodGetClass(const managed::Method* method)
{
    return method->klass;
}

bool ScriptingMethodHasAttribute(const managed::Method* method, managed::Class* attributeClass)
{
    return method->HasAttribute(attributeClass);
}

namespace scriptingclasses_detail
{
// The tests are combined, so each one can only narrow the result. Asking for instance only and
// static only together (1 + 2 = 3) matches nothing, and so does kScriptingMethodNoArguments with
// an argument count of 2.
bool MethodPassesLookup(const managed::Method* method, const char* name, int argumentCount, int filterFlags)
{
    if (std::strcmp(method->name, name) != 0)
        return false;
    if (argumentCount != -1 && argumentCount != method->GetParameterCount())
        return false;
    // An open generic definition has no type arguments yet and cannot be invoked as it stands.
    if ((method->flags & managed::kMethodGenericDefinition) != 0)
        return false;
    if ((filterFlags & kScriptingMethodInstanceOnly) != 0 && method->IsStatic())
        return false;
    if ((filterFlags & kScriptingMethodStaticOnly) != 0 && !method->IsStatic())
        return false;
    if ((filterFlags & kScriptingMethodNoArguments) != 0 && method->GetParameterCount() > 0)
        return false;
    return true;
}

// An override has a method record of its own, so it cannot be recognised by pointer. Name,
// parameter count and parameter classes decide: Hit(int) and Hit(float) differ. Return types are
// not compared.
bool SameSignature(const managed::Method* a, const managed::Method* b)
{
    if (std::strcmp(a->name, b->name) != 0 || a->parameters.size() != b->parameters.size())
        return false;
    for (size_t i = 0; i < a->parameters.size(); ++i)
        if (a->parameters[i]->klass != b->parameters[i]->klass)
            return false;
    return true;
}
}  // namespace scriptingclasses_detail

ScriptingMethodRef ScriptingFindMethod(managed::Class* klass, const char* name, int argumentCount, int filterFlags)
{
    if (name == nullptr)
        return {};
    // Derived classes come first, so a redeclared method wins over the base's. A rejected overload
    // does not end the search: if Enemy declares Start(int) and its base declares Start(), a
    // lookup with argument count 0 finds the base's method.
    for (; klass != nullptr; klass = klass->GetParent())
    {
        for (const managed::Method* method : klass->GetMethods())
            if (scriptingclasses_detail::MethodPassesLookup(method, name, argumentCount, filterFlags))
                return {method, 0};
        // Tested after the class's own methods have been searched, so the flag limits the walk to
        // exactly one class.
        if ((filterFlags & kScriptingMethodDeclaredOnly) != 0)
            break;
    }
    return {};
}

ScriptingMethodRef ScriptingFindMethodByName(managed::Class* klass, const char* name, int argumentCount)
{
    return ScriptingFindMethod(klass, name, argumentCount, 0);
}

const managed::Method* FindScriptMethodByName(managed::Class* klass, const char* name, int filterFlags)
{
    // The -1 switches the argument count test off; the flags can still demand a method without
    // parameters.
    return ScriptingFindMethod(klass, name, -1, filterFlags).method;
}

// ---- Objects' classes and overrides ----

managed::Class* ScriptingObjectGetClass(managed::Object* object)
{
    return object != nullptr ? object->GetClass() : nullptr;
}

const managed::Method* ScriptingObjectGetVirtualMethod(managed::Object* object, const managed::Method* method)
{
    // Without an object there is no class to resolve against, so the method is returned as given;
    // a null method stays null.
    if (object == nullptr || method == nullptr)
        return method;
    // Interfaces are not on the parent chain that the walk below climbs, so the class is asked for
    // its implementation instead. If it has none, the interface method itself is returned.
    if (method->klass->IsInterface())
    {
        const managed::Method* implementation = object->GetClass()->FindInterfaceImplementation(method);
        return implementation != nullptr ? implementation : method;
    }
    // A derived method with the same signature hides a non-virtual one but does not override it,
    // so the walk must not run for it.
    if (!method->IsVirtual())
        return method;
    // The nearest class of the object's hierarchy that declares the method with this signature.
    for (managed::Class* klass = object->GetClass(); klass != nullptr && klass != method->klass; klass = klass->GetParent())
        for (const managed::Method* candidate : klass->GetMethods())
            if (!candidate->IsStatic() && scriptingclasses_detail::SameSignature(candidate, method))
                return candidate;
    // Reached when no class below the declaring one redeclares the method; the declaration itself
    // is then the one in use.
    return method;
}

ScriptingMethodRef ScriptingObjectGetVirtualMethod(managed::Object* object, ScriptingMethodRef method)
{
    // Only the method part is resolved; extra is carried over unchanged.
    return {ScriptingObjectGetVirtualMethod(object, method.method), method.extra};
}
