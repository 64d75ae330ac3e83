/*
 * Spells slot types as C++ text for the native side's signatures. The handle type is built from
 * the other two spellings, so a callback's function object takes and returns what its slot does,
 * unless the declaration names a handle type itself.
 */
#include "tools/BindingGenerator/NativeTypes.h"

namespace bindgen {

// byValue changes strings alone: "std::string" instead of a const reference. The kinds without a
// case of their own become pointers to the declared type.
std::string SlotParamType(const Param& param, bool byValue) {
    const std::string& t = param.type.cppType;
    switch (param.type.kind) {
        case Kind::String: return byValue ? "std::string" : "const std::string&";
        case Kind::Bool: return "bool";
        case Kind::Int32: return "int32_t";
        case Kind::UInt32: return "uint32_t";
        case Kind::Int64: return "int64_t";
        case Kind::Float: return "float";
        case Kind::Double: return "double";
        case Kind::Byte: return "unsigned char";
        case Kind::Enum: return t;
        case Kind::Ref: return "const " + t + "&";
        case Kind::MutRef: return t + "&";
        case Kind::Value: return t;
        default: return t + "*";
    }
}

std::string SlotResultType(const Slot& slot) {
    switch (slot.result.kind) {
        case Kind::Bool: return "bool";
        case Kind::String: return "std::string";
        default: return "void";
    }
}

std::string SlotHandleType(const Slot& slot) {
    // A function type is spelled through type_identity, so that it reads as one type-id everywhere.
    if (!slot.handleType.empty())
        return slot.handleType.find('(') == std::string::npos ? slot.handleType
                                                               : "std::type_identity_t<" + slot.handleType + ">";
    // Without a declared handle type, the callback's signature follows the slot. A bool slot with
    // an Int32 and a by-value String gives "std::function<bool(int32_t, std::string)>*".
    std::string parameters;
    for (std::size_t i = 0; i < slot.params.size(); ++i) {
        if (i > 0) parameters += ", ";
        parameters += SlotParamType(slot.params[i], slot.byValue[i]);
    }
    return "std::function<" + SlotResultType(slot) + "(" + parameters + ")>*";
}

}  // namespace bindgen
