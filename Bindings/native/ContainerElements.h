#pragma once
// How the elements, keys and values of the bound containers cross the boundary: each codec names
// the stored type, its wire forms in and out, the null test of an argument and the conversions.
#include <cstdint>
#include <string>

#include "Bindings/native/WrapperSupport.h"

namespace svc::bind {

// The texts of one container's reports: its own type (for a null container object), the null
// element or value text ("" where an element cannot be null) and the null container text.
struct ContainerTexts {
    const char* selfType;
    const char* element;
    const char* container;
};

// A UTF-8 text in; a string-callback copy out (a new copy for every read).
struct TextElement {
    using Stored = std::string;
    using In = const char*;
    using Out = char*;
    static bool isNull(In value) { return value == nullptr; }
    static Stored fromWire(In value) { return Stored(value); }
    static Out read(const Stored& stored) { return textResult(stored); }
    static Out copy(const Stored& stored) { return textResult(stored); }
};

// A 32-bit integer in, of which the low 8 bits are stored; 0 to 255 out.
struct ByteElement {
    using Stored = unsigned char;
    using In = int32_t;
    using Out = int32_t;
    static bool isNull(In) { return false; }
    static Stored fromWire(In value) { return static_cast<Stored>(value); }
    static Out read(Stored stored) { return stored; }
    static Out copy(Stored stored) { return stored; }
};

struct Int32Element {
    using Stored = int32_t;
    using In = int32_t;
    using Out = int32_t;
    static bool isNull(In) { return false; }
    static Stored fromWire(In value) { return value; }
    static Out read(Stored stored) { return stored; }
    static Out copy(Stored stored) { return stored; }
};

// An enumeration as its 32-bit value both ways.
template <class E>
struct EnumElement {
    using Stored = E;
    using In = int32_t;
    using Out = int32_t;
    static bool isNull(In) { return false; }
    static Stored fromWire(In value) { return static_cast<Stored>(value); }
    static Out read(Stored stored) { return static_cast<Out>(stored); }
    static Out copy(Stored stored) { return static_cast<Out>(stored); }
};

// A record by address: in, copied from the given object; out, the address of the stored one
// (borrowed) or a new copy (owned by the caller).
template <class T>
struct ObjectElement {
    using Stored = T;
    using In = void*;
    using Out = void*;
    static bool isNull(In value) { return value == nullptr; }
    static Stored fromWire(In value) { return Stored(*static_cast<const T*>(value)); }
    static Out read(const Stored& stored) { return address(&stored); }
    static Out copy(const Stored& stored) { return new T(stored); }
};

}  // namespace svc::bind
