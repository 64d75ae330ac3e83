/*
 * Turns one bound service class into C++ text for its script-level listener bridge, appending to
 * strings the caller owns. The delegate types come out in a first, separate call; the class
 * declaration and its definitions follow in a second. In the generated code a callback runs from
 * the director into a static entry, on to a handler that finds the game's delegate from the
 * callback handle, and then to an invoker that calls it. The declaration, definition and
 * registration passes each walk the same slot list and build names from the slot's event, so a
 * change to one pass usually needs its match in the others.
 */
#include "tools/BindingGenerator/BridgeWriter.h"

#include "tools/BindingGenerator/CodeText.h"
#include "tools/BindingGenerator/ProxyTable.h"
#include "tools/BindingGenerator/WrapperList.h"

namespace bindgen {

// The service prefix keeps two bridges with the same event apart at namespace level: ServiceTime
// and GetSucceeded give ServiceTime_GetSucceededHandler.
std::string HandlerTypeName(const std::string& service, const std::string& event) {
    return service + "_" + event + "Handler";
}

namespace {

// Holds no output of its own: each public method appends to the string it is given, so the order
// of calls is the order of the generated text.
class BridgeWriter {
public:
    BridgeWriter(const BoundClass& bound, const ProxyTable& proxies) : m_Bound(bound), m_Proxies(proxies) {}

    // The delegate types, before the proxies whose members take them.
    void DelegateTypes(std::string& out) const {
        // Each slot gets a tag struct next to its delegate type. The tag carries the script name,
        // which joins the parts with a slash (ServiceTime/GetSucceededHandler), while the C++ type
        // uses an underscore because a slash cannot stand in an identifier.
        for (const Slot& slot : m_Bound.slots) {
            std::string type = HandlerTypeName(m_Bound.binding, slot.event);
            out += "struct " + type + "Name {\n";
            out += "    static constexpr const char* kImage = kSvcImage;\n";
            out += "    static constexpr const char* kNamespace = \"Svc\";\n";
            out += "    static constexpr const char* kName = \"" + m_Bound.binding + "/" + slot.event + "Handler\";\n";
            out += "};\n";
            out += "// Svc." + m_Bound.binding + "/" + slot.event + "Handler: what the game passes for " + m_Bound.native +
                   "::" + slot.name + ".\n";
            // The tag is also a template argument, so two events with equal signatures still
            // become different C++ types.
            out += "using " + type + " = managed::Delegate<" + GameSignature(slot) + ", " + type + "Name>;\n\n";
        }
    }

    void Header(std::string& out) const {
        const std::string& name = m_Bound.binding;
        // Pasted in as the public base and called again from the constructor and Dispose, so it
        // has to name a proxy class; an empty one means that the service has no bridge.
        const std::string& base = m_Bound.service.bridgeBase;
        out += "// Svc." + name + ": the listener bridge of " + m_Bound.native + " over Svc." + base +
               ". Its construction connects the director's\n";
        out += "// entries and takes one use of the service; the callbacks find the game's delegate by the callback handle.\n";
        out += "class " + name + " final : public " + base + " {\n";
        out += "    MANAGED_CLASS(" + name + ", " + base + ")\n";
        out += "public:\n";
        // The nested alias lets the members below say GetSucceededHandler without the service
        // prefix. It needs the namespace-level type to be declared earlier in the header.
        for (const Slot& slot : m_Bound.slots)
            out += "    using " + slot.event + "Handler = " + HandlerTypeName(name, slot.event) + ";\n";
        out += "\n    " + name + "() = default;\n";
        out += "    // Wraps the service (the manager's getters pass owns false: a bridge never owns it).\n";
        out += "    " + name + "(void* service, bool owns);\n";
        out += "    // The bridge's service pointer (not the proxy's); 0 for none and after Dispose.\n";
        out += "    static void* getNativePtr(const managed::Ref<" + name + ">& bridge);\n";
        out += "    // Forgets the service; the director keeps its entries and the service its use.\n";
        out += "    void Dispose() override;\n\n";
        out += "private:\n";
        out += "    void ListenerConnect();\n";
        out += "    void retain();\n";
        // The three functions are static: a callback reaches the game's delegate through its
        // handle alone and needs no bridge object.
        for (const Slot& slot : m_Bound.slots) {
            out += "    static " + EntryResult(slot) + " Entry" + slot.event + "(" + EntryParams(slot) + ");\n";
            out += "    static " + GameResult(slot) + " On" + slot.event + "(" + HandlerParams(slot) + ");\n";
            out += "    static " + GameResult(slot) + " Invoke" + slot.event + "(" + InvokerParams(slot) + ");\n";
        }
        out += "\n    void* m_ServicePtr = nullptr;\n";
        // The entry delegates are fields, not temporaries, because the director is given their
        // function pointers; the bridge keeps a reference to each one after the connect has
        // returned.
        for (const Slot& slot : m_Bound.slots)
            out += "    managed::Ref<managed::Delegate<" + EntrySignature(slot) + ">> m_" + slot.event + "Entry;\n";
        out += "};\n\n";
    }

    void Source(std::string& out) const {
        const std::string& name = m_Bound.binding;
        const std::string& base = m_Bound.service.bridgeBase;
        // The definitions are written with full qualification, so this text does not rely on an
        // open Svc namespace.
        const std::string q = "Svc::" + name + "::";
        out += "\n" + q + name + "(void* service, bool owns)\n";
        // The proxy base receives the upcast pointer and m_ServicePtr the pointer as passed. A
        // service joins a client class with svc::Service, so the two addresses can differ; connect
        // and retain take the unconverted one.
        out += "    : " + base + "(SvcNative::" + name + "_upcast(service), owns), m_ServicePtr(service) {\n";
        out += "    ListenerConnect();\n";
        out += "    retain();\n";
        out += "    // A null service reaches no native object: the retain's report is raised here, not left pending.\n";
        out += "    RaisePendingException();\n";
        out += "}\n\n";
        out += "void* " + q + "getNativePtr(const managed::Ref<" + name + ">& bridge) {\n";
        out += "    return bridge.IsNull() ? nullptr : bridge->m_ServicePtr;\n";
        out += "}\n\n";
        out += "void " + q + "Dispose() {\n";
        // The generated Dispose holds the lock over both the clearing and the base's Dispose. The
        // mutex is recursive, so the same thread may take it again further in.
        out += "    std::lock_guard<std::recursive_mutex> lock(DisposalLock());\n";
        out += "    m_ServicePtr = nullptr;\n";
        out += "    " + base + "::Dispose();\n";
        out += "}\n\n";
        out += "void " + q + "ListenerConnect() {\n";
        // A service without callbacks has no director to connect.
        if (m_Bound.slots.empty()) out += "    static_cast<void>(m_ServicePtr);\n";
        // Collects the trailing arguments of the connect call in slot order. Each piece starts
        // with its own comma because it follows m_ServicePtr; reordering the slots reorders the
        // arguments.
        std::string entries;
        for (const Slot& slot : m_Bound.slots) {
            out += "    m_" + slot.event + "Entry = managed::Delegate<" + EntrySignature(slot) + ">::FromFunction(&Entry" +
                   slot.event + ");\n";
            entries += ", Svc::EntryAddress(m_" + slot.event + "Entry->GetFunctionPointer())";
        }
        // A service without callbacks has no director: there is nothing to connect.
        if (m_Bound.slots.empty())
            out += "    static_cast<void>(m_ServicePtr);\n";
        else
            out += "    SvcNative::" + name + "_director_connect(m_ServicePtr" + entries + ");\n";
        out += "}\n\n";
        out += "void " + q + "retain() { SvcNative::" + name + "_retain(m_ServicePtr); }\n\n";
        for (const Slot& slot : m_Bound.slots) EmitCallback(slot, q, out);
        out += "MANAGED_REGISTER(Svc::" + name + ", Svc::kSvcImage, \"Svc\", \"" + name + "\")\n{\n";
        out += "    builder.Sealed();\n";
        out += "    MANAGED_FIELD(m_ServicePtr).Private();\n";
        for (const Slot& slot : m_Bound.slots) out += "    MANAGED_FIELD(m_" + slot.event + "Entry).Private();\n";
        out += "    MANAGED_METHOD(getNativePtr);\n";
        out += "    MANAGED_METHOD(Dispose).Virtual();\n";
        // The entries are not registered here, unlike the handlers and invokers: they are reached
        // only through the delegates that ListenerConnect builds.
        for (const Slot& slot : m_Bound.slots) {
            out += "    MANAGED_METHOD(On" + slot.event + ").Private();\n";
            out += "    MANAGED_METHOD(Invoke" + slot.event + ").Private();\n";
        }
        out += "}\n";
    }

private:
    static bool IsText(const Param& param) { return param.type.kind == Kind::String; }
    // These are the kinds that EmitCallback lends with LendForCall. The two lists must stay equal,
    // or a lent record would get no EndOfLoan and might skip the pending check.
    static bool IsRecord(const Param& param) {
        return param.type.kind == Kind::Ref || param.type.kind == Kind::MutRef || param.type.kind == Kind::Value;
    }

    // A callback parameter as the game's delegate receives it.
    std::string GameType(const Param& param) const {
        switch (param.type.kind) {
            case Kind::String: return kScriptString;
            case Kind::Bool: return "bool";
            case Kind::Int32: return "int32_t";
            case Kind::UInt32: return "uint32_t";
            case Kind::Int64: return "int64_t";
            case Kind::Float: return "float";
            case Kind::Double: return "double";
            case Kind::Byte: return "int32_t";
            case Kind::Enum: return "Svc::" + m_Proxies.Find(param.type.cppType, m_Bound.line, param.name).binding;
            default: return "managed::Ref<Svc::" + m_Proxies.Find(param.type.cppType, m_Bound.line, param.name).binding + ">";
        }
    }
    // Pairs with EntryResult and with the return conversion in EmitCallback. A Bool slot is bool
    // here, int32_t at the entry, and "? 1 : 0" joins them; a new result kind needs all three.
    static std::string GameResult(const Slot& slot) {
        switch (slot.result.kind) {
            case Kind::Bool: return "bool";
            case Kind::String: return kScriptString;
            default: return "void";
        }
    }
    // The handle is left out, since the game never sees it: a void slot taking a String and an
    // Int32 gives void(managed::Ref<managed::String>, int32_t).
    std::string GameSignature(const Slot& slot) const {
        std::string text = GameResult(slot) + "(";
        for (std::size_t i = 0; i < slot.params.size(); ++i) text += (i > 0 ? ", " : "") + GameType(slot.params[i]);
        return text + ")";
    }
    static std::string EntryResult(const Slot& slot) {
        switch (slot.result.kind) {
            case Kind::Bool: return "int32_t";
            case Kind::String: return "char*";
            default: return "void";
        }
    }
    // Must describe the same function as EntryResult and EntryParams, because FromFunction is
    // given the address of that entry. A Bool slot without parameters gives int32_t(void*).
    static std::string EntrySignature(const Slot& slot) {
        std::string text = EntryResult(slot) + "(void*";
        for (const Param& param : slot.params) text += std::string(", ") + WireType(WireOf(param.type.kind));
        return text + ")";
    }
    // Parameter names are copied from the declaration as they are, so none may equal a name the
    // generated bodies use themselves: handle, handler or thread.
    static std::string EntryParams(const Slot& slot) {
        std::string text = "void* handle";
        for (const Param& param : slot.params) text += std::string(", ") + WireType(WireOf(param.type.kind)) + " " + param.name;
        return text;
    }
    std::string HandlerParams(const Slot& slot) const {
        std::string text = "void* handle";
        for (const Param& param : slot.params) text += ", " + GameType(param) + " " + param.name;
        return text;
    }
    // The short handler name resolves in the source too, because a parameter list after a
    // qualified function name is looked up in class scope.
    std::string InvokerParams(const Slot& slot) const {
        std::string text = "const managed::Ref<" + slot.event + "Handler>& handler";
        for (const Param& param : slot.params) text += ", " + GameType(param) + " " + param.name;
        return text;
    }

    // The entry converts the wire forms, the handler finds the delegate and lends the records, the
    // invoker checks and calls.
    void EmitCallback(const Slot& slot, const std::string& q, std::string& out) const {
        const std::string result = GameResult(slot);
        // The leading comma lets the list follow "handler" directly, also when it is empty.
        std::string names;
        for (const Param& param : slot.params) names += ", " + param.name;
        // Entry.
        out += EntryResult(slot) + " " + q + "Entry" + slot.event + "(" + EntryParams(slot) + ") {\n";
        // Declared first, so the scope covers the argument conversions, the call and the
        // conversion of the result, and ends last.
        out += "    Svc::NativeThreadScope thread;\n";
        // Builds the argument list for the handler. A String msg and a Bool ok give "handle,
        // Svc::EntryString(msg), ok != 0"; plain numbers pass through unchanged.
        std::string converted = "handle";
        for (const Param& param : slot.params) {
            switch (param.type.kind) {
                case Kind::String: converted += ", Svc::EntryString(" + param.name + ")"; break;
                case Kind::Bool: converted += ", " + param.name + " != 0"; break;
                case Kind::Enum: converted += ", static_cast<" + GameType(param) + ">(" + param.name + ")"; break;
                case Kind::Ref:
                case Kind::MutRef:
                case Kind::Value:
                    converted += ", Svc::LendForCall<" + m_Proxies.Find(param.type.cppType, slot.line, param.name).binding + ">(" +
                                 param.name + ")";
                    break;
                default: converted += ", " + param.name; break;
            }
        }
        std::string call = "On" + slot.event + "(" + converted + ")";
        if (slot.result.kind == Kind::Bool)
            out += "    return " + call + " ? 1 : 0;\n";
        else if (slot.result.kind == Kind::String)
            out += "    return Svc::EntryResultText(" + call + ");\n";
        else
            out += "    " + call + ";\n";
        out += "}\n\n";
        // Static handler.
        out += result + " " + q + "On" + slot.event + "(" + HandlerParams(slot) + ") {\n";
        // The loan objects stand before the lookup and the call, so their scope ends on a normal
        // return and also when either of those throws.
        for (const Param& param : slot.params)
            if (IsRecord(param)) out += "    Svc::EndOfLoan " + param.name + "Loan(" + param.name + ");\n";
        out += "    managed::Ref<" + slot.event + "Handler> handler = Svc::HandlerOfCallbackHandle<" + slot.event +
               "Handler>(handle);\n";
        out += "    " + std::string(result == "void" ? "" : "return ") + "Invoke" + slot.event + "(handler" + names + ");\n";
        out += "}\n\n";
        // Invoker.
        bool checksPending = false;
        // Only texts and records go through a conversion that can leave an exception pending; a
        // callback with just numbers, flags or enumerations gets no check.
        for (const Param& param : slot.params) checksPending |= IsText(param) || IsRecord(param);
        out += result + " " + q + "Invoke" + slot.event + "(" + InvokerParams(slot) + ") {\n";
        // The pending exception is raised before the handler is checked, so a failed conversion is
        // reported ahead of a missing delegate, and the game is not called with its result.
        if (checksPending) out += "    RaisePendingException();\n";
        out += "    Svc::RequireHandler(handler);\n";
        out += "    " + std::string(result == "void" ? "" : "return ") + "handler->Invoke(";
        for (std::size_t i = 0; i < slot.params.size(); ++i) out += (i > 0 ? ", " : "") + slot.params[i].name;
        out += ");\n";
        out += "}\n\n";
    }

    // Held by reference: both must outlive the writer, which the functions below create only for
    // the length of one call.
    const BoundClass& m_Bound;
    const ProxyTable& m_Proxies;
};

}  // namespace

// Has to run before EmitBridge for the same class, whose nested aliases refer to these types.
void EmitBridgeDelegateTypes(const BoundClass& bound, const ProxyTable& proxies, std::string& header) {
    BridgeWriter(bound, proxies).DelegateTypes(header);
}

void EmitBridge(const BoundClass& bound, const ProxyTable& proxies, std::string& header, std::string& source) {
    BridgeWriter writer(bound, proxies);
    writer.Header(header);
    writer.Source(source);
}

}  // namespace bindgen
