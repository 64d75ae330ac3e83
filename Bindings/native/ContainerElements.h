#pragma once
// How the elements, keys and values of the bound containers cross the boundary: each codec names
// the stored type, its wire forms in and out, the null test of an argument and the conversions.
#include <cstdint>
#include <stdexcept>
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
    static constexpr bool kKeepsStored = false;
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
    static constexpr bool kKeepsStored = false;
    static bool isNull(In) { return false; }
    static Stored fromWire(In value) { return static_cast<Stored>(value); }
    static Out read(Stored stored) { return stored; }
    static Out copy(Stored stored) { return stored; }
};

struct Int32Element {
    using Stored = int32_t;
    using In = int32_t;
    using Out = int32_t;
    static constexpr bool kKeepsStored = false;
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
    static constexpr bool kKeepsStored = false;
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
    static constexpr bool kKeepsStored = false;
    static bool isNull(In value) { return value == nullptr; }
    static Stored fromWire(In value) { return Stored(*static_cast<const T*>(value)); }
    static Out read(const Stored& stored) { return address(&stored); }
    static Out copy(const Stored& stored) { return new T(stored); }
};

// An actor permission level, 0 (none) to 3 (read and write). A key that has a level keeps it, as
// the permissions' own setter does: a map over permissions cannot be given a level the server
// would refuse, nor change one behind the setter's back.
struct PermissionLevelElement {
    using Stored = int32_t;
    using In = int32_t;
    using Out = int32_t;
    static constexpr bool kKeepsStored = true;
    static bool isNull(In) { return false; }
    static Stored fromWire(In value) {
        if (value < 0 || value > 3) throw std::invalid_argument("A permission level is 0 to 3.");
        return value;
    }
    static Out read(Stored stored) { return stored; }
    static Out copy(Stored stored) { return stored; }
};

}  // namespace svc::bind
