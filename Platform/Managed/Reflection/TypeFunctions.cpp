/*
 * Answers reflection queries on System.Type objects by translating each one to its runtime Class
 * and searching that class's fields, methods and attributes. Member searches start at the class
 * itself and climb the parent chain, so a derived member is met before a base member of the same
 * name; with DeclaredOnly the flag-driven ones stop after the first class. Results are wrapped in
 * new info objects, and a search that finds nothing gives null, while invoking or creating throws
 * instead. RegisterReflectionLibrary binds these functions to their script names and has to run
 * before scripts can reach them.
 */
#include "Platform/Managed/Reflection/TypeFunctions.h"

#include "Platform/Managed/Image.h"
#include "Platform/Managed/Reflection/GenericTypes.h"
#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/Text/ClassExtension.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Text/TextLibrary.h"

namespace managed {

MANAGED_ENUM(BindingFlags, kCorlibImageName, "System.Reflection", "BindingFlags")
MANAGED_ENUM_NAMES(BindingFlags, {"Default", BindingFlags::Default}, {"IgnoreCase", BindingFlags::IgnoreCase},
                   {"DeclaredOnly", BindingFlags::DeclaredOnly}, {"Instance", BindingFlags::Instance},
                   {"Static", BindingFlags::Static}, {"Public", BindingFlags::Public}, {"NonPublic", BindingFlags::NonPublic},
                   {"InvokeMethod", BindingFlags::InvokeMethod})

class Activator final : public Object {
    // Has no state of its own: it is a holder for the static CreateInstance that
    // RegisterReflectionLibrary attaches.
    MANAGED_CLASS(Activator, Object)
};

namespace {
// Default is 0, so asking for it gives false whatever the flags are.
bool Has(BindingFlags flags, BindingFlags bit) { return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) != 0; }

// The gate the functions below use to turn a System.Type into a Class. The null test comes first
// so that a missing type and an object of some other kind raise different exceptions; callers use
// the result without testing it again.
Class* ClassOfType(Object* type) {
    if (type == nullptr) Throw<NullReferenceException>("Object reference not set to an instance of an object");
    Class* klass = Class::FromSystemType(type);
    if (klass == nullptr) Throw<ArgumentException>("The object is not a System.Type.");
    return klass;
}

// A null name is an error here, unlike in GetTypeByName, which answers null for it. The result is
// a copy, so it does not depend on the managed string afterwards.
std::string NameOf(const Ref<String>& name) {
    if (name.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: name");
    return name->ToUtf8();
}

// Case folding covers A to Z alone: 'G' (71) becomes 71 + 32 = 103, 'g'. Bytes of non-ASCII UTF-8
// characters are compared unchanged, so an accented capital does not match its small letter. The
// size test must precede std::equal, which is given no end for b and would read past a shorter
// one.
bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// Scope and access must each be granted by a flag. Public | Instance is 20, which lacks Static
// (8), so a public static member fails; Public alone matches nothing, because neither scope bit is
// set.
bool Matches(bool isStatic, bool isPublic, BindingFlags flags) {
    bool scope = isStatic ? Has(flags, BindingFlags::Static) : Has(flags, BindingFlags::Instance);
    bool access = isPublic ? Has(flags, BindingFlags::Public) : Has(flags, BindingFlags::NonPublic);
    return scope && access;
}

// Splits at the last dot, since namespaces contain dots themselves:
// "System.Reflection.BindingFlags" becomes "System.Reflection" and "BindingFlags". Without a dot
// the namespace is empty. A null image counts as a miss, which lets GetTypeByName pass on an
// assembly lookup that failed.
Class* FindInImage(Image* image, std::string_view fullName) {
    if (image == nullptr) return nullptr;
    std::size_t point = fullName.rfind('.');
    if (point == std::string_view::npos) return image->FindClass("", fullName);
    return image->FindClass(fullName.substr(0, point), fullName.substr(point + 1));
}

// Finds a property's getter or setter by its method name, so "Health" is searched as "get_Health"
// or "set_Health". With ignoreCase the prefix is folded too.
const Method* FindAccessor(Class* klass, const std::string& name, bool ignoreCase, bool getter, BindingFlags flags) {
    std::string accessor = (getter ? "get_" : "set_") + name;
    for (Class* current = klass; current != nullptr; current = current->GetParent()) {
        for (const Method* method : current->GetMethods()) {
            // Accessors are treated as public whatever their own access, so the flags must include
            // Public for a property to be found.
            if (!SameName(method->name, accessor, ignoreCase) || !Matches(method->IsStatic(), true, flags)) continue;
            // The count separates plain accessors from methods that merely share the name: a
            // getter takes nothing and a setter takes one value, so an accessor with index
            // parameters is passed over.
            if (method->GetParameterCount() == (getter ? 0 : 1)) return method;
        }
        if (Has(flags, BindingFlags::DeclaredOnly)) break;
    }
    return nullptr;
}
}  // namespace

// The search order decides which class wins when several images hold the same full name. The last
// loop may ask an image a second time, which cannot change the answer because it has already
// missed.
Class* FindClassByName(std::string_view fullName, Image* image) {
    if (Class* found = FindInImage(image, fullName)) return found;
    if (Class* found = FindInImage(GetCorlibImage(), fullName)) return found;
    for (Image* other : Image::GetAll())
        if (Class* found = FindInImage(other, fullName)) return found;
    return nullptr;
}

namespace {
// Strips spaces but not tabs or line breaks. The result is a view into the caller's text and must
// not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Tries the name as given before adding the suffix: "Game" is looked up as "Game", then as
// "Game.dll". An empty name stops early, otherwise the second attempt would look for ".dll".
Image* FindAssemblyImage(std::string_view simpleName) {
    if (simpleName.empty()) return nullptr;
    if (Image* image = Image::Find(simpleName)) return image;
    return Image::Find(std::string(simpleName) + ".dll");
}
}  // namespace

Object* GetTypeByName(const Ref<String>& fullName) {
    if (fullName.IsNull()) return nullptr;
    std::string text = fullName->ToUtf8();
    // A view into text, as are the pieces cut from it below, so text has to stay in scope and
    // unchanged until the lookup is done.
    std::string_view name = text;
    std::size_t comma = name.find(',');
    Class* klass = nullptr;
    if (comma == std::string_view::npos) {
        klass = FindClassByName(Trimmed(name));
    } else {
        std::string_view assembly = Trimmed(name.substr(comma + 1));
        assembly = Trimmed(assembly.substr(0, assembly.find(',')));
        // There is no fallback to other images: an unknown assembly yields a null image and so a
        // null result, even if another image has a class of that name.
        klass = FindInImage(FindAssemblyImage(assembly), Trimmed(name.substr(0, comma)));
    }
    return klass == nullptr ? nullptr : klass->GetSystemType();
}

std::string GetAssemblyDisplayName(const Image* image) {
    std::string name = image->GetName();
    // The size test keeps size() - 4 from wrapping below zero and leaves a name that is just
    // ".dll" as it is. "Game.dll" has 8 characters and is cut to 4, "Game". The comparison is
    // case-sensitive.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0) name.resize(name.size() - 4);
    return name + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

// Produces the form that GetTypeByName takes apart: the full name up to the first comma, then the
// assembly, with the version and the rest ignored.
Ref<String> GetAssemblyQualifiedName(Object* type) {
    Class* klass = ClassOfType(type);
    return String::FromUtf8(klass->GetFullName() + ", " + GetAssemblyDisplayName(klass->GetImage()));
}

bool IsPrimitive(Object* type) {
    switch (ClassOfType(type)->GetType().code) {
    case TypeCode::Boolean:
    case TypeCode::Char:
    case TypeCode::SByte:
    case TypeCode::Byte:
    case TypeCode::Int16:
    case TypeCode::UInt16:
    case TypeCode::Int32:
    case TypeCode::UInt32:
    case TypeCode::Int64:
    case TypeCode::UInt64:
    case TypeCode::Single:
    case TypeCode::Double:
    case TypeCode::IntPtr:
        return true;
    // A type code missing from the list above counts as not primitive, so a new numeric code has
    // to be added there.
    default:
        return false;
    }
}

Ref<FieldInfo> GetField(Object* type, const Ref<String>& name, BindingFlags flags) {
    Class* klass = ClassOfType(type);
    std::string wanted = NameOf(name);
    bool ignoreCase = Has(flags, BindingFlags::IgnoreCase);
    for (Class* current = klass; current != nullptr; current = current->GetParent()) {
        for (const Field* field : current->GetFields()) {
            // The mask isolates the access bits, and anything other than exactly public is matched
            // against NonPublic, so protected and internal fields need that flag as well.
            bool isPublic = (field->attributes & kFieldAccessMask) == kFieldPublic;
            // Skips private fields once the walk has left the starting class. Without this a
            // NonPublic lookup would return private fields of bases; protected ones are still
            // found.
            if (current != klass && (field->attributes & kFieldAccessMask) == kFieldPrivate) continue;
            if (SameName(field->name, wanted, ignoreCase) && Matches(field->IsStatic(), isPublic, flags))
                return New<FieldInfo>(field);
        }
        if (Has(flags, BindingFlags::DeclaredOnly)) break;
    }
    return {};
}

// The two accessors are searched separately and may come from different classes: if a derived
// class declares just the getter, the setter is still taken from a base unless DeclaredOnly is
// set.
Ref<PropertyInfo> GetProperty(Object* type, const Ref<String>& name, BindingFlags flags) {
    Class* klass = ClassOfType(type);
    std::string wanted = NameOf(name);
    bool ignoreCase = Has(flags, BindingFlags::IgnoreCase);
    const Method* getter = FindAccessor(klass, wanted, ignoreCase, true, flags);
    const Method* setter = FindAccessor(klass, wanted, ignoreCase, false, flags);
    // One accessor is enough. The other is passed on as null, which is how a read-only or
    // write-only property is represented.
    if (getter == nullptr && setter == nullptr) return {};
    // The name comes from the registered method, not from the caller, so an IgnoreCase search for
    // "health" still reports "Health". Skipping 4 characters works for either accessor because
    // both prefixes have that length.
    std::string declared = (getter != nullptr ? getter->name : setter->name) + 4;  // without "get_"
    return New<PropertyInfo>(String::FromUtf8(declared), getter, setter);
}

// Takes no flags or signature, so which overload is returned is left to Class::FindMethod.
Ref<MethodInfo> GetMethod(Object* type, const Ref<String>& name) {
    Class* klass = ClassOfType(type);
    const Method* method = klass->FindMethod(NameOf(name));
    return method == nullptr ? Ref<MethodInfo>() : New<MethodInfo>(method);
}

// Looks at methods of any access, static or not, since there are no flags to filter by. An empty
// type array asks for a method without parameters; a null array is an error.
Ref<MethodInfo> GetMethod(Object* type, const Ref<String>& name, const Ref<Array<Ref<Object>>>& parameterTypes) {
    if (parameterTypes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: types");
    Class* klass = ClassOfType(type);
    std::string wanted = NameOf(name);
    for (Class* current = klass; current != nullptr; current = current->GetParent()) {
        for (const Method* method : current->GetMethods()) {
            // The count must be compared before the types, because the loop below indexes
            // method->parameters by the length of parameterTypes.
            if (wanted != method->name || method->GetParameterCount() != parameterTypes->GetLength()) continue;
            bool same = true;
            // Types must be the identical class: a parameter of a base class or a wider number
            // does not match. The loop ends at the first difference.
            for (int32_t i = 0; i < parameterTypes->GetLength() && same; ++i)
                same = method->parameters[static_cast<std::size_t>(i)]->klass == Class::FromSystemType(parameterTypes->Data()[i].Get());
            if (same) return New<MethodInfo>(method);
        }
    }
    return {};
}

Ref<MethodInfo> GetMethod(Object* type, const Ref<String>& name, BindingFlags flags, Object* binder,
                          const Ref<Array<Ref<Object>>>& parameterTypes, Object* modifiers) {
    if (parameterTypes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: types");
    // Refused with an exception rather than ignored, so that a caller relying on a custom binder
    // does not silently get the result of the exact match.
    if (binder != nullptr || modifiers != nullptr) Throw<NotSupportedException>("Binders and modifiers are not supported.");
    Class* klass = ClassOfType(type);
    std::string wanted = NameOf(name);
    bool ignoreCase = Has(flags, BindingFlags::IgnoreCase);
    for (Class* current = klass; current != nullptr; current = current->GetParent()) {
        for (const Method* method : current->GetMethods()) {
            // Generic definitions and constructors are left out here, while the overload without
            // flags does not filter them.
            if ((method->flags & kMethodGenericDefinition) != 0 || method->IsConstructor()) continue;
            if (!SameName(method->name, wanted, ignoreCase) || method->GetParameterCount() != parameterTypes->GetLength()) continue;
            if (!Matches(method->IsStatic(), method->IsPublic(), flags)) continue;
            // The test is for not being public, so protected methods of bases are dropped too,
            // whereas GetField drops private ones alone.
            if (current != klass && !method->IsPublic()) continue;  // private members of bases are not seen
            bool same = true;
            for (int32_t i = 0; i < parameterTypes->GetLength() && same; ++i)
                same = method->parameters[static_cast<std::size_t>(i)]->klass == Class::FromSystemType(parameterTypes->Data()[i].Get());
            if (same) return New<MethodInfo>(method);
        }
        if (Has(flags, BindingFlags::DeclaredOnly)) break;
    }
    return {};
}

namespace {
// The class whose constructors an instance of a shared generic body offers: the body's.
std::vector<const Method*> RegisteredConstructors(Class* klass) {
    std::vector<const Method*> constructors;
    for (const Method* method : GetSharedBody(klass)->GetMethods())
        if (method->IsConstructor()) constructors.push_back(method);
    return constructors;
}
}  // namespace

// The parameterless constructor, when there is one, is always at index 0; CreateInstance depends
// on that.
Ref<Array<Ref<ConstructorInfo>>> GetConstructors(Object* type) {
    Class* klass = ClassOfType(type);
    // Whether a class can be created is found out by creating an object and dropping it. The two
    // cheaper tests come first so that no creation is tried for value types and abstract classes.
    bool creatable = !klass->IsValueType() && !klass->IsAbstract() && !klass->CreateInstance().IsNull();
    std::vector<const Method*> registered = RegisteredConstructors(klass);
    // Must equal the number of entries written below: a creatable class with two registered
    // constructors gives 3, with indexes 1 and 2 for the registered ones.
    int32_t count = static_cast<int32_t>(registered.size()) + (creatable ? 1 : 0);
    Ref<Array<Ref<ConstructorInfo>>> constructors = Array<Ref<ConstructorInfo>>::New(count);
    int32_t next = 0;
    if (creatable) constructors->Data()[next++] = New<ConstructorInfo>(klass);
    // The class is passed along with the method because the method may belong to a shared generic
    // body, whose class is not the one asked for.
    for (const Method* method : registered) constructors->Data()[next++] = New<ConstructorInfo>(klass, method);
    return constructors;
}

// Searches the list built by GetConstructors, so both functions agree on what exists. Matching is
// by identical class, and an empty type array asks for the parameterless constructor.
Ref<ConstructorInfo> GetConstructor(Object* type, const Ref<Array<Ref<Object>>>& parameterTypes) {
    if (parameterTypes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: types");
    Ref<Array<Ref<ConstructorInfo>>> constructors = GetConstructors(type);
    for (const Ref<ConstructorInfo>& constructor : *constructors) {
        std::vector<Class*> classes = constructor->GetParameterClasses();
        if (static_cast<int32_t>(classes.size()) != parameterTypes->GetLength()) continue;
        bool same = true;
        for (int32_t i = 0; i < parameterTypes->GetLength() && same; ++i)
            same = classes[static_cast<std::size_t>(i)] == Class::FromSystemType(parameterTypes->Data()[i].Get());
        if (same) return constructor;
    }
    return {};
}

Ref<String> GetTypeName(Object* type) { return String::FromUtf8(ClassOfType(type)->GetName()); }
Ref<String> GetTypeFullName(Object* type) { return String::FromUtf8(ClassOfType(type)->GetFullName()); }
bool IsValueType(Object* type) { return ClassOfType(type)->IsValueType(); }

bool IsAssignableFrom(Object* type, Object* other) {
    // Answered before type is looked at, so a null other gives false even when type is null too.
    if (other == nullptr) return false;
    // The direction is the reverse of the argument order: other has to derive from type.
    return ClassOfType(other)->IsSubclassOf(ClassOfType(type));
}

Object* GetBaseType(Object* type) {
    Class* parent = ClassOfType(type)->GetParent();
    return parent == nullptr ? nullptr : parent->GetSystemType();
}

Ref<Array<Ref<Object>>> GetCustomAttributes(Object* type, Object* attributeType, bool inherit) {
    Class* klass = ClassOfType(type);
    if (attributeType == nullptr) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: attributeType");
    Class* attributeClass = ClassOfType(attributeType);
    // These pointers own nothing; the attributes must be kept alive by their classes until the
    // array below takes references. They are gathered first because the array needs its length
    // when it is made.
    std::vector<Object*> found;
    // Without inherit the step sets current to null, so the loop runs once, for the class itself.
    for (Class* current = klass; current != nullptr; current = inherit ? current->GetParent() : nullptr)
        for (const Ref<Object>& attribute : current->GetCustomAttributes())
            if (attribute->IsInstanceOf(attributeClass)) found.push_back(attribute.Get());
    Ref<Array<Ref<Object>>> attributes = Array<Ref<Object>>::New(static_cast<int32_t>(found.size()));
    for (std::size_t i = 0; i < found.size(); ++i) attributes->Data()[i] = Ref<Object>(found[i]);
    return attributes;
}

namespace {
// Whether an argument can be passed to a parameter of that class as it is (a value type's box,
// or null for its zero value; an object of the class).
bool Accepts(const Class* parameter, Object* argument) {
    if (argument == nullptr) return true;
    // The box must hold exactly the parameter's class. No number is widened, so a boxed 32-bit
    // integer does not fit a 64-bit parameter.
    if (parameter->IsValueType()) return argument->GetClass() == parameter;
    return argument->IsInstanceOf(parameter);
}

// Returns the first method that fits, not the closest match. As null fits any parameter, a null
// argument picks whichever overload comes first in the nearest class that has one.
const Method* FindInvocable(Class* klass, const std::string& name, BindingFlags flags, const Ref<Array<Ref<Object>>>& args) {
    // A null args means no arguments. The count is then 0 and the loop that reads args is not
    // entered.
    int32_t count = args.IsNull() ? 0 : args->GetLength();
    bool ignoreCase = Has(flags, BindingFlags::IgnoreCase);
    for (Class* current = klass; current != nullptr; current = current->GetParent()) {
        for (const Method* method : current->GetMethods()) {
            if ((method->flags & kMethodGenericDefinition) != 0 || !SameName(method->name, name, ignoreCase)) continue;
            // Methods are matched as public here, so the flags need Public as well as Instance or
            // Static.
            if (!Matches(method->IsStatic(), true, flags) || method->GetParameterCount() != count) continue;
            bool fits = true;
            for (int32_t i = 0; i < count && fits; ++i)
                fits = Accepts(method->parameters[static_cast<std::size_t>(i)]->klass, args->Data()[i].Get());
            if (fits) return method;
        }
        if (Has(flags, BindingFlags::DeclaredOnly)) break;
    }
    return nullptr;
}
}  // namespace

Ref<Object> InvokeMember(Object* type, const Ref<String>& name, BindingFlags flags, Object* binder, Object* target,
                         const Ref<Array<Ref<Object>>>& args, Object* modifiers, Object* culture, Object* namedParameters) {
    Class* klass = ClassOfType(type);
    std::string wanted = NameOf(name);
    if (!Has(flags, BindingFlags::InvokeMethod))
        Throw<ArgumentException>("Must specify binding flags describing the invoke operation required.");
    if (binder != nullptr || modifiers != nullptr || culture != nullptr || namedParameters != nullptr)
        Throw<NotSupportedException>("Binders, modifiers, cultures and named parameters are not supported.");
    const Method* method = FindInvocable(klass, wanted, flags, args);
    if (method == nullptr) Throw<MissingMethodException>("Method '" + klass->GetFullName() + "." + wanted + "' not found.");
    // This can be checked only after the lookup, since the chosen method decides whether a target
    // is needed.
    if (!method->IsStatic()) {
        if (target == nullptr) Throw<TargetException>("Non-static method requires a target.");
        // The target is compared with the class that declares the method, which may be a base of
        // type. The check must precede the call, which hands target over as the method's own
        // object.
        if (!target->IsInstanceOf(method->klass)) Throw<TargetException>("Object does not match target type.");
    }
    // The slots borrow the argument objects, which args keeps alive during the call. Null
    // arguments stay null, as Accepts allows.
    std::vector<void*> slots;
    if (!args.IsNull())
        for (const Ref<Object>& argument : *args) slots.push_back(argument.Get());
    // A target given for a static method is dropped, not rejected.
    return InvokeWrapped(method, method->IsStatic() ? nullptr : target, slots.data());
}

Ref<Object> CreateInstance(Object* type) {
    Class* klass = ClassOfType(type);
    // Has to come before the constructor lookup, because GetConstructors offers no parameterless
    // constructor for value types.
    if (klass->IsValueType()) return klass->CreateInstance();  // a boxed zero
    Ref<Array<Ref<ConstructorInfo>>> constructors = GetConstructors(type);
    if (constructors->GetLength() == 0)
        Throw<MissingMethodException>("Cannot create an instance of '" + klass->GetFullName() + "'.");
    // For a creatable class, entry 0 is the parameterless constructor, so reordering
    // GetConstructors would change what runs here.
    return constructors->Data()[0]->Invoke({});
}

namespace {
using O = Object*;
using S = const Ref<String>&;
using Types = const Ref<Array<Ref<Object>>>&;
// Default arguments are not part of a function pointer's type, so the form without flags needs a
// function of its own to be bound; PropertyByName exists for the same reason.
Ref<FieldInfo> FieldByName(O type, S name) { return GetField(type, name); }
Ref<PropertyInfo> PropertyByName(O type, S name) { return GetProperty(type, name); }
Ref<Object> InvokeMemberOfType(O type, S name, BindingFlags flags, O binder, O target, Types args, O modifiers, O culture,
                               O namedParameters) {
    return InvokeMember(type, name, flags, binder, target, args, modifiers, culture, namedParameters);
}
}  // namespace

const std::vector<Class*>& RegisterReflectionLibrary() {
    // A function-local static: its initializer runs once, on the first call, and later calls
    // return the same vector.
    static const std::vector<Class*> s_Classes = [] {
        RegisterTextLibrary();
        // The casts below pick one overload each, since the bare name of an overloaded function
        // cannot serve as a template argument. Entries sharing a script name differ in their
        // parameters.
        ClassExtension(RuntimeType::StaticClass())
            .Static<&GetTypeByName>("GetType")
            .Instance<&FieldByName>("GetField")
            .Instance<static_cast<Ref<FieldInfo> (*)(O, S, BindingFlags)>(&GetField)>("GetField")
            .Instance<&PropertyByName>("GetProperty")
            .Instance<static_cast<Ref<PropertyInfo> (*)(O, S, BindingFlags)>(&GetProperty)>("GetProperty")
            .Instance<static_cast<Ref<MethodInfo> (*)(O, S)>(&GetMethod)>("GetMethod")
            .Instance<static_cast<Ref<MethodInfo> (*)(O, S, Types)>(&GetMethod)>("GetMethod")
            .Instance<static_cast<Ref<MethodInfo> (*)(O, S, BindingFlags, O, Types, O)>(&GetMethod)>("GetMethod")
            .Instance<&MakeGenericType>("MakeGenericType")
            .Instance<&IsPrimitive>("get_IsPrimitive")
            .Instance<&GetAssemblyQualifiedName>("get_AssemblyQualifiedName")
            .Instance<&GetConstructors>("GetConstructors")
            .Instance<&GetConstructor>("GetConstructor")
            .Instance<&GetTypeName>("get_Name")
            .Instance<&GetTypeFullName>("get_FullName")
            .Instance<&IsValueType>("get_IsValueType")
            .Instance<&IsAssignableFrom>("IsAssignableFrom")
            .Instance<&GetBaseType>("get_BaseType")
            .Instance<&GetCustomAttributes>("GetCustomAttributes")
            .Instance<&InvokeMemberOfType>("InvokeMember");
        ClassExtension(Activator::StaticClass()).Static<&CreateInstance>("CreateInstance");
        // Lists the classes this library contributes. RuntimeType is absent because it is merely
        // extended above.
        return std::vector<Class*>{
            ClassOf<BindingFlags>(),         TargetException::StaticClass(),      TargetInvocationException::StaticClass(),
            MissingMethodException::StaticClass(), FieldAccessException::StaticClass(), FieldInfo::StaticClass(),
            PropertyInfo::StaticClass(),     MethodInfo::StaticClass(),           ConstructorInfo::StaticClass(),
            Activator::StaticClass(),
        };
    }();
    return s_Classes;
}

}  // namespace managed

// Abstract and sealed together are how the platform marks a static class: it can be neither
// instantiated nor derived from.
MANAGED_REGISTER(managed::Activator, ::managed::kCorlibImageName, "System", "Activator") { builder.Abstract().Sealed(); }
