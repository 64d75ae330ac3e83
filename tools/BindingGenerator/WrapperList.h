#pragma once
// Every flat wrapper of a bound class with its signature as it crosses the boundary and, for the
// native side, its body. Both emitters read this one list, so a wrapper's name and signature are
// written once: the native side defines the wrappers, the script side declares them and binds a
// stub to each.
#include <string>
#include <vector>

#include "tools/BindingGenerator/Declaration.h"

namespace bindgen {

// A value's form on the wire between a stub and its wrapper.
enum class Wire {
    Void,
    Text,     // const char*: a UTF-8 argument, or a string-callback copy as a result
    Truth,    // int32_t 0 or 1; bool at script level
    Int32,
    UInt32,
    Int64,
    Float,
    Double,
    Address,  // void*: a native object, a container, an iterator or a callback handle
    Count,    // size_t result; uint32_t at script level
};

struct WireParam {
    Wire wire;
    std::string name;
};

struct Wrapper {
    std::string name;                // without the "svcbind_" prefix
    std::vector<WireParam> params;
    Wire result = Wire::Void;
    std::vector<std::string> body;   // native statements, one per line, without indentation
};

// The C type of a wire form as a parameter ("const char*", "int32_t", ...) and as a result
// (a text result is the string callback's char* copy, which the receiver frees).
const char* WireType(Wire wire);
const char* ResultWireType(Wire wire);
// The wrapper's exported name: "svcbind_" followed by the name.
std::string ExportedName(const Wrapper& wrapper);

std::vector<Wrapper> BuildWrappers(const BoundClass& bound);

// The director class of a binding service with slots: svc::bind::Director_<binding>.
std::string DirectorName(const BoundClass& bound);

// The wire form of a declared kind (results included).
Wire WireOf(Kind kind);

}  // namespace bindgen
