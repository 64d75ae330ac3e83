#pragma once
// A registered field of a script-level class.
#include <cstdint>
#include <vector>

#include "Platform/Managed/Ref.h"

namespace managed {

class Class;
struct Type;

// Field attribute bits of the runtime's metadata.
enum FieldAttributes : uint16_t {
    kFieldAccessMask = 0x0007,
    kFieldPrivate = 0x0001,
    kFieldFamily = 0x0004,
    kFieldPublic = 0x0006,
    kFieldStatic = 0x0010,
    kFieldInitOnly = 0x0020,
    kFieldNotSerialized = 0x0080,
};

struct Field {
    const char* name = "";
    const Type* type = nullptr;
    Class* parent = nullptr;        // the declaring class
    uint32_t offset = 0;            // from the object's start, 16-byte header included
    uint16_t attributes = kFieldPublic;
    void* staticAddress = nullptr;  // static fields only
    std::vector<Ref<Object>> customAttributes;

    bool IsStatic() const { return (attributes & kFieldStatic) != 0; }
    bool HasAttribute(const Class* attributeClass) const;
};

}  // namespace managed
