/*
 * Builds the native side's C++ text by appending to two strings while walking the declaration's
 * classes. The header receives the service and director classes and then the extern "C"
 * prototypes; the source receives the container operation aliases, the class members and the
 * wrapper bodies. Both halves get slot signatures from one helper and wrappers from BuildWrappers,
 * which keeps each declaration in step with its definition. A slot call travels from the service
 * class's virtual function to the director's override, and from there through an atomic function
 * pointer to the connected entry.
 */
#include "tools/BindingGenerator/NativeEmitter.h"

#include "tools/BindingGenerator/CodeText.h"
#include "tools/BindingGenerator/NativeTypes.h"
#include "tools/BindingGenerator/WrapperList.h"

namespace bindgen {

namespace {


// The qualifier is empty for a declaration inside a class and ends in "::" for a definition
// outside it. slot.byValue is read with the same index as slot.params, so it needs an entry for
// each parameter. Example: a bool slot OnDone with one Int32 parameter code and no declared handle
// type gives "bool OnDone(std::function<bool(int32_t)>* handle, int32_t code)".
std::string SlotSignature(const Slot& slot, const std::string& qualifier) {
    std::string text = SlotResultType(slot) + " " + qualifier + slot.name + "(" + SlotHandleType(slot) + " handle";
    for (std::size_t i = 0; i < slot.params.size(); ++i)
        text += ", " + SlotParamType(slot.params[i], slot.byValue[i]) + " " + slot.params[i].name;
    return text + ")";
}

void EmitServiceClass(const BoundClass& bound, std::string& out) {
    auto [nameSpace, name] = SplitQualifiedName(bound.native);
    const Service& service = bound.service;
    // The base order fixes the object's layout and the order in which the two parts are
    // constructed. EmitServiceMembers writes its initializers from the same flag, so change both
    // together.
    std::string bases = service.clientFirst ? "public " + service.clientType + ", public svc::Service"
                                            : "public svc::Service, public " + service.clientType;
    if (!nameSpace.empty()) out += "namespace " + nameSpace + " {\n\n";
    out += "// " + service.clientType + " with a name, a use count and the listener told when the count drops to zero";
    out += service.clientFirst ? " (the client part first).\n" : " (the svc::Service part first).\n";
    out += "class " + name + " : " + bases + " {\n";
    out += "public:\n";
    // constructParams is a ready-made parameter list. The comma is added only when the list has
    // text, which leaves the listener as a valid sole parameter otherwise.
    std::string params = service.constructParams.empty() ? "" : service.constructParams + ", ";
    out += "    " + name + "(" + params + "const std::weak_ptr<svc::ServiceListener>& listener);\n";
    out += "    ~" + name + "() override;\n";
    if (!bound.slots.empty()) {
        out += "\n    // Callback slots in slot order: empty here (false or \"\" where they answer); a director overrides them.\n";
        for (const Slot& slot : bound.slots) out += "    virtual " + SlotSignature(slot, "") + ";\n";
    }
    out += "};\n";
    if (!nameSpace.empty()) out += "\n}  // namespace " + nameSpace + "\n";
    out += "\n";
}

// The wire form of a slot parameter in its entry's signature, and the argument made from it.
std::string EntryParamType(const Param& param) { return WireType(WireOf(param.type.kind)); }

// Turns a slot parameter into the expression passed to the entry, in the type EntryParamType
// gives. The String case names a local, <name>Text, that EmitDirectorMembers declares before the
// call, so the two spellings must stay equal. A Value parameter is the slot's own copy, so its
// address is good only until the slot returns.
std::string EntryArgument(const Param& param) {
    const std::string& n = param.name;
    switch (param.type.kind) {
        case Kind::String: return n + "Text.get()";
        case Kind::Bool: return n + " ? 1 : 0";
        case Kind::Enum:
        case Kind::Byte: return "static_cast<int32_t>(" + n + ")";
        case Kind::Ref:
        case Kind::MutRef:
        case Kind::Value: return "svc::bind::address(&" + n + ")";
        default: return n;
    }
}

// These types go with the way EmitDirectorMembers handles the call: an int32_t is compared with 0,
// a char* goes to takeEntryText, and for other kinds the entry returns nothing.
std::string EntryResultType(const Slot& slot) {
    switch (slot.result.kind) {
        case Kind::Bool: return "int32_t";
        case Kind::String: return "char*";
        default: return "void";
    }
}

// Writes the director's declaration. Three generated names per slot are used again by
// EmitDirectorMembers: the alias Entry_<slot>, the connect parameter <slot> and the member
// m_<slot>. EmitNative calls this only for a class with slots, after the service class it derives
// from has been written.
void EmitDirectorClass(const BoundClass& bound, std::string& out) {
    const std::string director = SplitQualifiedName(DirectorName(bound)).second;
    out += "namespace svc::bind {\n\n";
    out += "// The director of " + bound.native + ": each slot calls its connected entry with the callback handle and\n";
    out += "// its arguments in their wire forms; a slot without an entry does what the base does.\n";
    out += "class " + director + " final : public " + bound.native + ", public svc::bind::Director {\n";
    out += "public:\n";
    out += "    // The entries, in slot order: (callback handle, the slot's arguments in their wire forms).\n";
    for (const Slot& slot : bound.slots) {
        out += "    using Entry_" + slot.name + " = " + EntryResultType(slot) + " (*)(void* handle";
        for (const Param& param : slot.params) out += ", " + EntryParamType(param) + " " + param.name;
        out += ");\n";
    }
    // Inherits the base's constructors, so the director is built with the same arguments. For a
    // native class a::B the line reads "using a::B::B;".
    out += "\n    using " + bound.native + "::" + SplitQualifiedName(bound.native).second + ";\n\n";
    if (bound.directorOwnSlots) out += "    // Its own slots: the base has none.\n";
    // With a virtual slot in the base, "override" makes the compiler check that both signatures
    // match. A slot the base doesn't have must go without it, or the generated class would not
    // compile.
    const std::string marker = bound.directorOwnSlots ? ";\n" : " override;\n";
    for (const Slot& slot : bound.slots) out += "    " + SlotSignature(slot, "") + marker;
    out += "\n    // Replaces every entry at once; a null entry gives its slot back to the base.\n";
    out += "    void connect(";
    for (std::size_t i = 0; i < bound.slots.size(); ++i)
        out += (i > 0 ? ", " : "") + std::string("Entry_") + bound.slots[i].name + " " + bound.slots[i].name;
    out += ");\n\n";
    out += "private:\n";
    // Atomic: every new bridge connects again while a service may be calling a slot on its thread.
    for (const Slot& slot : bound.slots) out += "    std::atomic<Entry_" + slot.name + "> m_" + slot.name + "{nullptr};\n";
    out += "};\n\n";
    out += "}  // namespace svc::bind\n\n";
}

// Writes one override per slot and then connect. For a void slot with a single String parameter
// msg, the generated body builds "svc::bind::EntryText msgText(msg);" and then calls
// "entry(svc::bind::handleAddress(handle), msgText.get());".
void EmitDirectorMembers(const BoundClass& bound, std::string& out) {
    const std::string q = DirectorName(bound);
    const std::string director = SplitQualifiedName(q).second;
    for (const Slot& slot : bound.slots) {
        std::string where = director + "::" + slot.name;
        // The answer of a slot that has no entry or whose entry failed: false, an empty string or
        // nothing. It equals what the base's own slot returns in EmitServiceMembers.
        std::string neutral = slot.result.kind == Kind::Bool     ? "return false;"
                              : slot.result.kind == Kind::String ? "return std::string();"
                                                                 : "return;";
        out += SlotSignature(slot, q + "::") + " {\n";
        // The pointer is loaded once into a local, so the null test and the call use the same
        // entry even if connect stores another in between.
        out += "    const Entry_" + slot.name + " entry = m_" + slot.name + ".load(std::memory_order_acquire);\n";
        out += "    if (entry == nullptr) " + neutral + "\n";
        out += "    try {\n";
        std::string args = "svc::bind::handleAddress(handle)";
        for (const Param& param : slot.params) {
            // The text locals are declared inside the try block: a conversion that throws is
            // caught like a failing call, and the texts live until the call has returned.
            if (param.type.kind == Kind::String) out += "        svc::bind::EntryText " + param.name + "Text(" + param.name + ");\n";
            args += ", " + EntryArgument(param);
        }
        std::string call = "entry(" + args + ")";
        if (slot.result.kind == Kind::Bool)
            out += "        return " + call + " != 0;\n";
        else if (slot.result.kind == Kind::String)
            out += "        return svc::bind::takeEntryText(" + call + ", " + Literal(where) + ");\n";
        else
            out += "        " + call + ";\n";
        // Catches everything, so an exception from the conversions or the call doesn't reach the
        // service that called the slot. It is reported under the name "<director>::<slot>".
        out += "    } catch (...) {\n";
        out += "        svc::bind::reportDirectorError(" + Literal(where) + ");\n";
        out += "    }\n";
        // The handler falls through after reporting, so a slot with a result still needs a return
        // here. A void slot simply ends.
        if (slot.result.kind != Kind::Void) out += "    " + neutral + "\n";
        out += "}\n\n";
    }
    out += "void " + q + "::connect(";
    for (std::size_t i = 0; i < bound.slots.size(); ++i)
        out += (i > 0 ? ", " : "") + std::string("Entry_") + bound.slots[i].name + " " + bound.slots[i].name;
    out += ") {\n";
    // Each release store pairs with the acquire load at the top of the slot, so a thread that sees
    // the new pointer also sees what was written before connect stored it.
    for (const Slot& slot : bound.slots) out += "    m_" + slot.name + ".store(" + slot.name + ", std::memory_order_release);\n";
    out += "}\n\n";
}

// Writes the constructor, the destructor and the empty slots of the class declared by
// EmitServiceClass. The construct parameters are passed on to the client base by name; with none,
// the initializer is just "<client type>()". The service base gets the service's name and the
// listener.
void EmitServiceMembers(const BoundClass& bound, std::string& out) {
    const Service& service = bound.service;
    const std::string& q = bound.native;
    std::string name = SplitQualifiedName(q).second;
    std::string params = service.constructParams.empty() ? "" : service.constructParams + ", ";
    std::string clientArgs;
    for (const std::string& argument : ParameterNames(service.constructParams))
        clientArgs += (clientArgs.empty() ? "" : ", ") + argument;
    std::string clientInit = service.clientType + "(" + clientArgs + ")";
    std::string serviceInit = "svc::Service(" + Literal(service.name) + ", listener)";
    out += q + "::" + name + "(" + params + "const std::weak_ptr<svc::ServiceListener>& listener)\n";
    // C++ constructs bases in the order the class lists them, whatever the initializer list says.
    // Writing them in that same order avoids the compiler's reorder warning.
    out += "    : " + (service.clientFirst ? clientInit + ", " + serviceInit : serviceInit + ", " + clientInit) + " {}\n\n";
    out += q + "::~" + name + "() = default;\n\n";
    for (const Slot& slot : bound.slots) {
        out += SlotSignature(slot, q + "::") + " {";
        if (slot.result.kind == Kind::Bool)
            out += " return false; }\n";
        else if (slot.result.kind == Kind::String)
            out += " return std::string(); }\n";
        else
            out += "}\n";
    }
    if (!bound.slots.empty()) out += "\n";
}

// The container operation set's element codec and texts, named after the binding.
void EmitOperationsPreamble(const BoundClass& bound, std::string& out) {
    const Operations& operations = bound.operations;
    // Picks the codec type that the operation templates use for one element, key or value. An
    // Int32 has two possible codecs, chosen by its permissionLevel flag, while enumerations and
    // objects name their C++ type as a template argument.
    auto codec = [](const ElementKind& element) -> std::string {
        switch (element.kind) {
            case Kind::String: return "svc::bind::TextElement";
            case Kind::Byte: return "svc::bind::ByteElement";
            case Kind::Int32: return element.permissionLevel ? "svc::bind::PermissionLevelElement" : "svc::bind::Int32Element";
            case Kind::Enum: return "svc::bind::EnumElement<" + element.cppType + ">";
            default: return "svc::bind::ObjectElement<" + element.cppType + ">";
        }
    };
    std::string selfType, elementText, containerText;
    std::string operationsType;
    // A map's texts are put together from its key and value, since the key's spelling appears
    // twice. A string key with Int32 values gives "std::map< std::string,int,std::less<
    // std::string > >". The spaces are part of the message text, so keep them.
    if (operations.set == OperationSet::Map) {
        std::string key = operations.key.kind == Kind::Enum ? "enum " + operations.key.display : "std::string";
        std::string value = operations.element.kind == Kind::String  ? "std::string"
                            : operations.element.kind == Kind::Int32 ? "int"
                                                                     : operations.element.display;
        selfType = "std::map< " + key + "," + value + ",std::less< " + key + " > >";
        containerText = selfType + " const & type is null";
        // A text for a null element is set only for strings and values. For other element kinds it
        // stays empty.
        if (operations.element.kind == Kind::String)
            elementText = "null string";
        else if (operations.element.kind == Kind::Value)
            elementText = "std::map< " + key + "," + value + " >::mapped_type const & type is null";
        operationsType = "svc::bind::MapOperations<" + bound.native + ", " + codec(operations.key) + ", " +
                         codec(operations.element) + ">";
    } else {
        selfType = bound.nativeDisplay;
        containerText = selfType + " const & type is null";
        if (operations.element.kind == Kind::String)
            elementText = "null string";
        else if (operations.element.kind == Kind::Value)
            elementText = operations.element.display + " const & type is null";
        operationsType = "svc::bind::VectorOperations<" + bound.native + ", " + codec(operations.element) + ">";
    }
    // The binding's name is part of both identifiers because the containers of one declaration
    // share a single unnamed namespace in the source.
    out += "using Operations_" + bound.binding + " = " + operationsType + ";\n";
    out += "const svc::bind::ContainerTexts kTexts_" + bound.binding + " = {" + Literal(selfType) + ", " + Literal(elementText) +
           ", " + Literal(containerText) + "};\n";
}

}  // namespace

GeneratedFiles EmitNative(const Declaration& declaration) {
    GeneratedFiles files;
    // These flags are collected before any text is written, because the includes they select come
    // ahead of the classes.
    bool anyService = false, anyVector = false, anyMap = false;
    for (const BoundClass& bound : declaration.classes) {
        anyService |= bound.hasService || bound.hasDirector;
        anyMap |= bound.operations.set == OperationSet::Map;
        anyVector |= bound.operations.set == OperationSet::Vector || bound.operations.set == OperationSet::SearchableVector;
    }

    std::string& h = files.header;
    h += GeneratedBanner(declaration);
    h += "#pragma once\n";
    h += "#include <cstddef>\n#include <cstdint>\n";
    if (anyService) {
        h += "#include <atomic>\n#include <functional>\n#include <memory>\n#include <string>\n#include <type_traits>\n#include <vector>\n\n";
        h += "#include \"Bindings/native/Director.h\"\n";
        h += "#include \"Bindings/native/Service.h\"\n";
        // A class with a service or director needs its includes in the header, where the generated
        // classes use the native types. The includes of the remaining classes go into the source,
        // by the opposite test further down.
        for (const BoundClass& bound : declaration.classes)
            if (bound.hasService || bound.hasDirector)
                for (const std::string& include : bound.includes) h += "#include \"" + include + "\"\n";
    }
    h += "\n";
    for (const BoundClass& bound : declaration.classes) {
        // The service class comes first because the director derives from it. A class without
        // slots gets no director.
        if (bound.hasService) EmitServiceClass(bound, h);
        if ((bound.hasService || bound.hasDirector) && !bound.slots.empty()) EmitDirectorClass(bound, h);
    }
    h += "extern \"C\" {\n";
    for (const BoundClass& bound : declaration.classes) {
        h += "\n// " + bound.native + "\n";
        // The source calls BuildWrappers again for the bodies, so each prototype here has a
        // definition with the same signature there.
        for (const Wrapper& wrapper : BuildWrappers(bound)) h += WrapperPrototype(wrapper) + ";\n";
    }
    h += "\n}  // extern \"C\"\n";

    std::string& s = files.source;
    s += GeneratedBanner(declaration);
    s += "#include \"" + declaration.includeRoot + "/native/" + declaration.stem + ".h\"\n\n";
    s += "#include <string>\n";
    if (anyVector) s += "#include <vector>\n";
    if (anyMap) s += "#include <map>\n";
    s += "\n";
    s += "#include \"Bindings/native/WrapperSupport.h\"\n";
    if (anyVector) s += "#include \"Bindings/native/VectorOperations.h\"\n";
    if (anyMap) s += "#include \"Bindings/native/MapOperations.h\"\n";
    for (const BoundClass& bound : declaration.classes)
        if (!bound.hasService && !bound.hasDirector)
            for (const std::string& include : bound.includes) s += "#include \"" + include + "\"\n";
    s += "\n";
    bool anyOperations = anyVector || anyMap;
    // The aliases and texts must stand before the wrapper bodies that can name them. The unnamed
    // namespace keeps them private to this source.
    if (anyOperations) {
        s += "namespace {\n\n";
        for (const BoundClass& bound : declaration.classes)
            if (bound.operations.set != OperationSet::None) EmitOperationsPreamble(bound, s);
        s += "\n}  // namespace\n\n";
    }
    for (const BoundClass& bound : declaration.classes) {
        if (bound.hasService) EmitServiceMembers(bound, s);
        if ((bound.hasService || bound.hasDirector) && !bound.slots.empty()) EmitDirectorMembers(bound, s);
    }
    s += "extern \"C\" {\n";
    for (const BoundClass& bound : declaration.classes) {
        for (const Wrapper& wrapper : BuildWrappers(bound)) {
            s += "\n" + WrapperPrototype(wrapper) + " {\n";
            // Body lines arrive without indentation or line ends; both are added here.
            for (const std::string& line : wrapper.body) s += "    " + line + "\n";
            s += "}\n";
        }
    }
    s += "\n}  // extern \"C\"\n";
    return files;
}

}  // namespace bindgen
