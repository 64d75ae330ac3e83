#pragma once
// A registered method of a script-level class.
#include <cstdint>
#include <vector>

#include "Platform/Managed/Ref.h"

namespace managed {

class Class;
struct Type;

// Calls the method on a receiver (null for static methods) with an argument block: one pointer
// per parameter, the address of the value for value types and the object itself for references.
// A script-level exception leaves it as a C++ ManagedException; Invoke() catches it.
using MethodInvoker = Ref<Object> (*)(Object* self, void** arguments);
// The same call for a method that returns nothing, without the (null) result: Invoke() uses it
// when present, so that the member is reached with a tail call.
using VoidMethodInvoker = void (*)(Object* self, void** arguments);

enum MethodFlags : uint32_t {
    kMethodAccessMask = 0x0007,  // 0 (registered without access) counts as public
    kMethodPrivate = 0x0001,
    kMethodPublic = 0x0006,
    kMethodStatic = 0x0010,
    kMethodVirtual = 0x0040,
    // A constructor with parameters (".ctor"): its invoker returns the new object and takes as
    // `self` the System.Type of the class being built. Never matched by name lookups.
    kMethodConstructor = 0x1800,
    kMethodGenericDefinition = 0x10000,  // open generic method: never matched by name lookups
};

struct Method {
    const char* name = "";
    Class* klass = nullptr;  // the declaring class
    std::vector<const Type*> parameters;
    const Type* returnType = nullptr;
    uint32_t flags = 0;
    MethodInvoker invoker = nullptr;
    VoidMethodInvoker voidInvoker = nullptr;  // only for void methods; invoker is always set
    std::vector<Ref<Object>> customAttributes;

    bool IsStatic() const { return (flags & kMethodStatic) != 0; }
    bool IsVirtual() const { return (flags & kMethodVirtual) != 0; }
    bool IsPublic() const { return (flags & kMethodAccessMask) == 0 || (flags & kMethodAccessMask) == kMethodPublic; }
    bool IsConstructor() const { return (flags & kMethodConstructor) == kMethodConstructor; }
    int GetParameterCount() const { return static_cast<int>(parameters.size()); }
    bool HasAttribute(const Class* attributeClass) const;
};

}  // namespace managed
