#pragma once
// Type records: what kind of value a field, parameter or result holds.
#include <cstdint>

namespace managed {

class Class;

// Element type codes of the runtime's type system; the scripting bridge compares against them.
enum class TypeCode : uint8_t {
    Void = 1,
    Boolean = 2,
    Char = 3,
    SByte = 4,
    Byte = 5,
    Int16 = 6,
    UInt16 = 7,
    Int32 = 8,
    UInt32 = 9,
    Int64 = 10,
    UInt64 = 11,
    Single = 12,
    Double = 13,
    String = 14,
    ValueType = 17,
    Class = 18,
    GenericInstance = 21,
    IntPtr = 24,
    Object = 28,
    SzArray = 29,
};

// One record per class, owned by the class: the class of an array type is the array class.
struct Type {
    TypeCode code;
    Class* klass;
};

}  // namespace managed
