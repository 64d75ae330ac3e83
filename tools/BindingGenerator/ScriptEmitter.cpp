/*
 * Builds the script side's C++ text: a stub for each flat wrapper, and above the stubs the proxy
 * classes, containers, enumerations and bridges that script code sees. A proxy member turns its
 * arguments into native addresses or callback handles, calls its stub, raises any pending
 * exception and wraps the result; the stub converts strings and truth values and calls the extern
 * "C" function. The header and source are written side by side, and their order matters because
 * later classes derive from or name earlier ones. Types are resolved through one ProxyTable, so a
 * missing mapping stops the run with a DeclarationError.
 */
#include "tools/BindingGenerator/ScriptEmitter.h"

#include <map>

#include "tools/BindingGenerator/BridgeWriter.h"
#include "tools/BindingGenerator/CodeText.h"
#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/ProxyTable.h"
#include "tools/BindingGenerator/WrapperList.h"

namespace bindgen {

namespace {

// Text and truth values get script-friendly types here; EmitStub converts these two on the way to
// the wrapper. Other wire types pass through unchanged.
std::string StubParamType(Wire wire) {
    switch (wire) {
        case Wire::Text: return std::string("const ") + kScriptString + "&";
        case Wire::Truth: return "bool";
        default: return WireType(wire);
    }
}

// The result side also narrows a Count to uint32_t, which EmitStub does with a cast. Keep each
// case in step with the switch there.
std::string StubResultType(Wire wire) {
    switch (wire) {
        case Wire::Text: return kScriptString;
        case Wire::Truth: return "bool";
        case Wire::Count: return "uint32_t";
        default: return WireType(wire);
    }
}

std::string StubSignature(const Wrapper& wrapper, const std::string& qualifier) {
    std::string text = StubResultType(wrapper.result) + " " + qualifier + wrapper.name + "(";
    for (std::size_t i = 0; i < wrapper.params.size(); ++i) {
        if (i > 0) text += ", ";
        text += StubParamType(wrapper.params[i].wire) + " " + wrapper.params[i].name;
    }
    return text + ")";
}

// Writes one stub, converting arguments in their declared order. For a Text parameter name, a
// Truth parameter on and a Count result, the body declares "Svc::Utf8Argument nameText(name);" and
// returns "static_cast<uint32_t>(f(nameText.Get(), on ? 1 : 0))", where f is the wrapper's
// exported name.
void EmitStub(const Wrapper& wrapper, std::string& out) {
    out += "\n" + StubSignature(wrapper, "SvcNative::") + " {\n";
    // First statement of each stub, so it has run before the native call whichever stub is used
    // first.
    out += "    Svc::EnsureBindingRegistered();\n";
    std::string args;
    for (const WireParam& param : wrapper.params) {
        if (!args.empty()) args += ", ";
        if (param.wire == Wire::Text) {
            // The converted text is a local of the stub, so it stays alive until the native call
            // has returned.
            out += "    Svc::Utf8Argument " + param.name + "Text(" + param.name + ");\n";
            args += param.name + "Text.Get()";
        } else if (param.wire == Wire::Truth) {
            args += param.name + " ? 1 : 0";
        } else {
            args += param.name;
        }
    }
    std::string call = ExportedName(wrapper) + "(" + args + ")";
    switch (wrapper.result) {
        case Wire::Void: out += "    " + call + ";\n"; break;
        case Wire::Text: out += "    return Svc::TakeNativeText(" + call + ");\n"; break;
        case Wire::Truth: out += "    return " + call + " != 0;\n"; break;
        case Wire::Count: out += "    return static_cast<uint32_t>(" + call + ");\n"; break;
        default: out += "    return " + call + ";\n"; break;
    }
    out += "}\n";
}

// The kinds that a script sees as a proxy object. Arguments unwraps them to a native address and
// Body wraps them in a new proxy, so a kind added here changes both directions.
bool IsObject(Kind kind) {
    return kind == Kind::Ref || kind == Kind::MutRef || kind == Kind::Value || kind == Kind::Ptr || kind == Kind::New ||
           kind == Kind::Borrowed || kind == Kind::Reference;
}

// One proxy member: its C++ declaration and definition, and its registration.
struct ProxyMember {
    bool isStatic = false;
    std::string name;
    std::string resultType;
    // Types and names run in parallel: Params pairs them by index, so add to both together. An
    // overload's registration uses the types alone.
    std::vector<std::string> paramTypes;
    std::vector<std::string> paramNames;
    // Statements without indentation; Source adds it.
    std::vector<std::string> body;
};

// Writes a plain, non-container proxy class. Declarations, definitions and registrations all come
// from Members, which is computed afresh on each call and so must give the same list every time.
// The class and the table are held by reference and must outlive the writer. Call Header before
// Source, because Header makes the checks that Source relies on.
class ProxyWriter {
public:
    ProxyWriter(const BoundClass& bound, const ProxyTable& proxies, bool bridged)
        : m_Bound(bound), m_Proxies(proxies), m_Bridged(bridged) {
        // Indexed by name because members find their wrappers by composed names. Those lookups use
        // at(), so a name that BuildWrappers didn't produce throws std::out_of_range.
        for (const Wrapper& wrapper : BuildWrappers(bound)) m_Wrappers[wrapper.name] = wrapper;
    }

    void Header(std::string& out) {
        const std::string& name = m_Bound.binding;
        out += "// Svc." + m_Bound.proxy + ": the script-level proxy of " + m_Bound.native + ".\n";
        // A proxy that a bridge or a derived record derives from is open; every other one is sealed.
        const std::string base = BaseProxy();
        out += "class " + name + (m_Bridged ? "" : " final") + " : public " + base + " {\n";
        out += "    MANAGED_CLASS(" + name + ", " + base + ")\n";
        out += "public:\n";
        out += "    " + name + "() = default;\n";
        out += "    // Wraps a native object; with `owns` the proxy deletes it when disposed.\n";
        // A derived proxy keeps two addresses of one object: the base part gets the upcast one and
        // m_DerivedPtr the full one. The two can differ in C++, for example with several bases, so
        // neither may stand in for the other.
        if (IsDerived()) {
            out += "    // The base part holds the address of the base record inside the object.\n";
            out += "    " + name + "(void* native, bool owns) : " + base + "(SvcNative::" + name +
                   "_upcast(native), owns), m_DerivedPtr(native) {}\n";
        } else {
            out += "    " + name + "(void* native, bool owns) : Proxy(native, owns) {}\n";
        }
        for (const Constructor& constructor : m_Bound.constructors) {
            // A parameterless native constructor becomes a separate Construct method, because the
            // class already has a default constructor and that one creates no native object.
            if (constructor.params.empty()) {
                out += "    // A new native object that this proxy owns.\n";
                out += "    void Construct();\n";
            } else {
                out += "    // A new native object that this proxy owns.\n";
                out += "    explicit " + name + "(" + ParamList(constructor.params, constructor.line, "constructor") + ");\n";
            }
        }
        out += "    // The native address of a live proxy; 0 for none and for a disposed one.\n";
        if (IsDerived()) {
            // Whether the proxy is alive is asked of the base part, but the address returned is
            // the derived one, which is what this class's own wrappers expect.
            out += "    static void* getNativePtr(const managed::Ref<" + name +
                   ">& proxy) { return NativePtrOf(proxy.Get()) == nullptr ? nullptr : proxy->m_DerivedPtr; }\n";
            out += "    // Deletes the object through this class's own delete stub when owned; the base part then only forgets it.\n";
            out += "    void Dispose() override;\n";
        } else {
            out += "    static void* getNativePtr(const managed::Ref<" + name + ">& proxy) { return NativePtrOf(proxy.Get()); }\n";
        }
        for (const ProxyMember& member : Members()) out += "    " + MemberDeclaration(member) + ";\n";
        if (!m_Bound.valueHash.empty()) ValueOperatorsHeader(out);
        if (IsDerived()) {
            out += "\nprivate:\n";
            // RequireNative is called for its check alone; its result is the base address, so the
            // derived one is returned instead.
            out += "    void* RequireDerived() const {\n";
            out += "        RequireNative();\n";
            out += "        return m_DerivedPtr;\n";
            out += "    }\n";
            out += "    void* m_DerivedPtr = nullptr;\n";
        } else if (m_Bound.hasDelete) {
            // A proxy without a base deletes through this hook. A derived one deletes in its
            // Dispose instead, so it gets no override.
            out += "\nprotected:\n";
            out += "    void DeleteNative(void* native) override;\n";
        }
        out += "};\n\n";
    }

    void Source(std::string& out) {
        const std::string& name = m_Bound.binding;
        for (const Constructor& constructor : m_Bound.constructors) {
            // Constructor wrappers are named "new_<binding><suffix>"; the suffix tells several
            // constructors of one class apart.
            const Wrapper& wrapper = m_Wrappers.at("new_" + name + constructor.suffix);
            std::string call = "SvcNative::" + wrapper.name + "(" + Arguments(constructor.params) + ")";
            if (constructor.params.empty() && IsDerived()) {
                out += "void Svc::" + name + "::Construct() {\n";
                // The full address is stored first because the upcast needs it. The base part then
                // adopts the upcast address, as in the wrapping constructor.
                out += "    m_DerivedPtr = " + call + ";\n";
                out += "    AdoptNew(SvcNative::" + name + "_upcast(m_DerivedPtr));\n";
            } else if (constructor.params.empty()) {
                out += "void Svc::" + name + "::Construct() {\n";
                out += "    AdoptNew(" + call + ");\n";
            } else {
                out += "Svc::" + name + "::" + name + "(" + ParamList(constructor.params, constructor.line, "constructor") +
                       ")\n";
                out += "    : Proxy(" + call + ", true) {\n";
            }
            // A native failure is left as a pending exception, so the generated code raises it
            // right after the object has been adopted.
            out += "    RaisePendingException();\n";
            out += "}\n\n";
        }
        for (const ProxyMember& member : Members()) {
            out += member.resultType + " Svc::" + name + "::" + member.name + "(" + Params(member) + ") {\n";
            for (const std::string& line : member.body) out += "    " + line + "\n";
            out += "}\n\n";
        }
        if (IsDerived()) {
            // The order inside Dispose matters. Ownership is cleared before the delete, so the
            // base's Dispose, called last, finds nothing left to delete, and the derived address
            // is cleared so that a second Dispose skips the block. The mutex is recursive, so the
            // base can take the same lock again on this thread.
            out += "void Svc::" + name + "::Dispose() {\n";
            out += "    std::lock_guard<std::recursive_mutex> lock(DisposalLock());\n";
            out += "    if (m_DerivedPtr != nullptr) {\n";
            out += "        if (m_OwnsNative) {\n";
            out += "            m_OwnsNative = false;\n";
            if (m_Bound.hasDelete) out += "            SvcNative::delete_" + name + "(m_DerivedPtr);\n";
            out += "        }\n";
            out += "        m_DerivedPtr = nullptr;\n";
            out += "    }\n";
            out += "    " + BaseProxy() + "::Dispose();\n";
            out += "}\n\n";
        } else if (m_Bound.hasDelete) {
            out += "void Svc::" + name + "::DeleteNative(void* native) { SvcNative::delete_" + name + "(native); }\n\n";
        }
        if (!m_Bound.valueHash.empty()) ValueOperatorsSource(out);
        out += "MANAGED_REGISTER(Svc::" + name + ", Svc::kSvcImage, \"Svc\", \"" + m_Bound.proxy + "\")\n{\n";
        // Goes with "final" in Header: the same flag decides both, so the registered class and the
        // C++ class agree on whether it can be derived from.
        if (!m_Bridged) out += "    builder.Sealed();\n";
        if (IsDerived()) {
            out += "    MANAGED_FIELD(m_DerivedPtr).Private();\n";
            out += "    MANAGED_METHOD(Dispose).Virtual();\n";
        }
        out += "    MANAGED_METHOD(getNativePtr);\n";
        // These names are not in Members, so they are registered by hand. They must match what
        // ValueOperatorsHeader declares.
        if (!m_Bound.valueHash.empty())
            for (const char* member : {"op_Equality", "op_Inequality", "op_LessThan", "op_LessThanOrEqual", "op_GreaterThan",
                                       "op_GreaterThanOrEqual", "Equals", "GetHashCode"})
                out += "    MANAGED_METHOD(" + std::string(member) + ");\n";
        // Names are counted first because a name that occurs more than once needs its full
        // signature to pick the overload.
        std::map<std::string, int> counts;
        for (const ProxyMember& member : Members()) ++counts[member.name];
        for (const ProxyMember& member : Members()) {
            if (counts[member.name] == 1) {
                out += "    MANAGED_METHOD(" + member.name + ");\n";
            } else {
                // The signature is left open here and closed together with the macro. A member
                // Find that takes and returns an int32_t gives "MANAGED_METHOD_OVERLOAD(Find,
                // int32_t (Self::*)(int32_t));". A static one uses a plain function pointer type
                // instead.
                std::string signature = member.resultType + (member.isStatic ? " (*)(" : " (Self::*)(");
                for (std::size_t i = 0; i < member.paramTypes.size(); ++i)
                    signature += (i > 0 ? ", " : "") + member.paramTypes[i];
                out += "    MANAGED_METHOD_OVERLOAD(" + member.name + ", " + signature + "));\n";
            }
        }
        out += "}\n";
    }

private:
    bool IsDerived() const { return !m_Bound.baseBinding.empty(); }
    std::string BaseProxy() const { return IsDerived() ? m_Bound.baseBinding : "Proxy"; }

    // The operators of a value type (value-operators): each ordering calls its static function,
    // which raises argument-null for a missing operand; == and != answer for missing operands
    // themselves (both missing are equal) and raise nothing then.
    void ValueOperatorsHeader(std::string& out) const {
        // Checked while the header is written, so the bodies in ValueOperatorsSource can call the
        // six functions by name.
        RequireComparisons();
        const std::string ref = "const managed::Ref<" + m_Bound.binding + ">&";
        for (const char* op : {"op_Equality", "op_Inequality", "op_LessThan", "op_LessThanOrEqual", "op_GreaterThan",
                               "op_GreaterThanOrEqual"})
            out += "    static bool " + std::string(op) + "(" + ref + " a, " + ref + " b);\n";
        out += "    // Through Equal: false for null, InvalidCastException for an object of another class.\n";
        out += "    bool Equals(managed::Object* other) override;\n";
        out += "    // From " + m_Bound.valueHash + "(), what equality compares: equal values hash alike.\n";
        out += "    int32_t GetHashCode() override;\n";
    }

    void ValueOperatorsSource(std::string& out) const {
        const std::string& name = m_Bound.binding;
        const std::string ref = "const managed::Ref<Svc::" + name + ">&";
        auto op = [&](const std::string& member, const std::string& body) {
            out += "bool Svc::" + name + "::" + member + "(" + ref + " a, " + ref + " b) {\n" + body + "}\n\n";
        };
        // With one operand missing the first line returns false, with both missing it returns
        // true, and Equal is reached only with two objects.
        op("op_Equality", "    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();\n    return Equal(a, b);\n");
        // Comparing the two null tests with != is an exclusive or: one missing operand gives true,
        // two give false.
        op("op_Inequality", "    if (a.IsNull() || b.IsNull()) return a.IsNull() != b.IsNull();\n    return NotEqual(a, b);\n");
        op("op_LessThan", "    return Less(a, b);\n");
        op("op_LessThanOrEqual", "    return LessEqual(a, b);\n");
        op("op_GreaterThan", "    return Greater(a, b);\n");
        op("op_GreaterThanOrEqual", "    return GreaterEqual(a, b);\n");
        out += "bool Svc::" + name + "::Equals(managed::Object* other) {\n";
        // Null is answered before the cast, so Equal always receives an object here.
        out += "    if (other == nullptr) return false;\n";
        out += "    return Equal(managed::Ref<Svc::" + name + ">(this), managed::Cast<Svc::" + name +
               ">(managed::Ref<managed::Object>(other)));\n}\n\n";
        out += "int32_t Svc::" + name + "::GetHashCode() {\n";
        out += "    const auto value = static_cast<uint64_t>(" + m_Bound.valueHash + "());\n";
        // Folds 64 bits into 32 by mixing the upper half into the lower, so both halves affect the
        // hash. For a value of 0x0000000100000002 the lower half becomes 2 ^ 1 = 3.
        out += "    return static_cast<int32_t>(static_cast<uint32_t>(value ^ (value >> 32)));\n}\n\n";
    }

    // Demands all six comparison functions by their proxy names, because the operators call them
    // under exactly those names. The first one missing stops the run with an error at the class's
    // line.
    void RequireComparisons() const {
        for (const char* wanted : {"Equal", "NotEqual", "Less", "LessEqual", "Greater", "GreaterEqual"}) {
            bool found = false;
            for (const Method& function : m_Bound.functions) found |= function.proxyName == wanted;
            if (!found)
                throw DeclarationError(m_Proxies.Path(), m_Bound.line,
                                       std::string("expected a function '... as ") + wanted + "' beside 'value-operators'");
        }
    }

    std::string ScriptParamType(const Param& param, int line, const std::string& member) const {
        // Bytes and enumerations travel as int32_t, so an enumeration parameter needs no proxy
        // lookup here. A kind without its own case is taken as an object and must be in the proxy
        // table; otherwise Find reports the given line and member.
        switch (param.type.kind) {
            case Kind::String: return std::string("const ") + kScriptString + "&";
            case Kind::Bool: return "bool";
            case Kind::Int32:
            case Kind::Byte:
            case Kind::Enum: return "int32_t";
            case Kind::UInt32: return "uint32_t";
            case Kind::Int64: return "int64_t";
            case Kind::Float: return "float";
            case Kind::Double: return "double";
            case Kind::Callback: return "const managed::Ref<Svc::" + HandlerTypeName(param.type.service, param.type.event) + ">&";
            default: return "const managed::Ref<Svc::" + m_Proxies.Find(param.type.cppType, line, member).binding + ">&";
        }
    }

    std::string ScriptResultType(const TypeUse& result, int line, const std::string& member) const {
        // Follows ScriptParamType but returns strings and proxies by value, and adds the kinds
        // that occur as results: Void, and Size as uint32_t.
        switch (result.kind) {
            case Kind::Void: return "void";
            case Kind::String: return kScriptString;
            case Kind::Bool: return "bool";
            case Kind::Int32:
            case Kind::Byte:
            case Kind::Enum: return "int32_t";
            case Kind::UInt32:
            case Kind::Size: return "uint32_t";
            case Kind::Int64: return "int64_t";
            case Kind::Float: return "float";
            case Kind::Double: return "double";
            default: return "managed::Ref<Svc::" + m_Proxies.Find(result.cppType, line, member).binding + ">";
        }
    }

    std::string ParamList(const std::vector<Param>& params, int line, const std::string& member) const {
        std::string text;
        for (const Param& param : params)
            text += (text.empty() ? "" : ", ") + ScriptParamType(param, line, member) + " " + param.name;
        return text;
    }

    std::string Arguments(const std::vector<Param>& params) const {
        std::string text;
        for (const Param& param : params) {
            if (param.type.kind == Kind::Absent) continue;
            if (!text.empty()) text += ", ";
            if (IsObject(param.type.kind))
                text += "Svc::" + m_Proxies.Find(param.type.cppType, 0, param.name).binding + "::getNativePtr(" + param.name + ")";
            else if (param.type.kind == Kind::Callback || param.type.kind == Kind::Keep)
                text += param.name + "Handle";
            else
                text += param.name;
        }
        return text;
    }

    static std::string MemberDeclaration(const ProxyMember& member) {
        return std::string(member.isStatic ? "static " : "") + member.resultType + " " + member.name + "(" + Params(member) +
               ")";
    }
    static std::string Params(const ProxyMember& member) {
        std::string text;
        for (std::size_t i = 0; i < member.paramTypes.size(); ++i)
            text += (i > 0 ? ", " : "") + member.paramTypes[i] + " " + member.paramNames[i];
        return text;
    }

    // The statements of a member over a wrapper: the call through its stub with the proxy's own
    // native object first, the pending check, the result. Every member checks: besides its
    // argument checks, any wrapper turns a native error into a pending exception, and with
    // nothing pending the check is one atomic read.
    std::vector<std::string> Body(const Wrapper& wrapper, const std::string& arguments, const TypeUse& result, int line,
                                  const std::string& member, const std::vector<Param>& params = {},
                                  bool isStatic = false) const {
        std::vector<std::string> body;
        // The check for a live native object is written as the first argument of the call, so an
        // instance member without callbacks needs no separate statement for it.
        std::string self = IsDerived() ? "RequireDerived()" : "RequireNative()";
        bool anyCallback = false;
        for (const Param& param : params) anyCallback |= param.type.kind == Kind::Callback || param.type.kind == Kind::Keep;
        if (anyCallback) {
            // One strong handle per delegate, after the disposal check; the native function
            // objects that hold them free them when they go.
            body.push_back("void* self = RequireNative();");
            self = "self";
            for (const Param& param : params)
                if (param.type.kind == Kind::Callback)
                    body.push_back("void* " + param.name + "Handle = Svc::NewCallbackHandle(" + param.name + ");");
                else if (param.type.kind == Kind::Keep)
                    body.push_back("void* " + param.name + "Handle = Svc::NewCallbackHandle(" + param.type.kept + ");");
        }
        // A static function has no object, so its arguments stand alone. Otherwise the object
        // comes first, with a comma only if more arguments follow.
        std::string call = "SvcNative::" + wrapper.name + "(" +
                           (isStatic ? arguments : self + (arguments.empty() ? "" : ", " + arguments)) + ")";
        if (result.kind == Kind::Void) {
            body.push_back(call + ";");
            body.push_back("RaisePendingException();");
            return body;
        }
        if (IsObject(result.kind)) {
            std::string proxy = "Svc::" + m_Proxies.Find(result.cppType, line, member).binding;
            // The pending check comes before the null test. A failed call can then raise its error
            // instead of looking like an empty result.
            body.push_back("void* native = " + call + ";");
            body.push_back("RaisePendingException();");
            // A null address is no proxy; a new object belongs to the proxy made for it.
            std::string owns = result.kind == Kind::New ? "true" : "false";
            body.push_back("if (native == nullptr) return {};");
            body.push_back("return managed::New<" + proxy + ">(native, " + owns + ");");
            return body;
        }
        // The result waits in a local because the pending check has to run between the call and
        // the return.
        body.push_back(ScriptResultType(result, line, member) + " result = " + call + ";");
        body.push_back("RaisePendingException();");
        body.push_back("return result;");
        return body;
    }

    // Lists fields first, then methods, then static functions, each in declaration order. For a
    // binding B, a field x uses the wrappers B_x_get and B_x_set, a method m uses B_m, and a
    // function uses its bare name.
    std::vector<ProxyMember> Members() const {
        std::vector<ProxyMember> members;
        const std::string& b = m_Bound.binding;
        for (const Field& field : m_Bound.fields) {
            Param value{field.type, "value"};
            const Wrapper& getter = m_Wrappers.at(b + "_" + field.name + "_get");
            const Wrapper& setter = m_Wrappers.at(b + "_" + field.name + "_set");
            ProxyMember get{false, "get_" + field.name, ScriptResultType(field.type, field.line, field.name), {}, {}, {}};
            // A getter takes no arguments beyond the object, and its result follows the same rules
            // as a method's, including the proxy made for an object field.
            get.body = Body(getter, "", field.type, field.line, field.name);
            members.push_back(std::move(get));
            ProxyMember set{false, "set_" + field.name, "void", {ScriptParamType(value, field.line, field.name)}, {"value"}, {}};
            set.body = Body(setter, Arguments({value}), TypeUse{}, field.line, field.name);
            members.push_back(std::move(set));
        }
        for (const Method& method : m_Bound.methods) {
            // A method left out of the proxy still has its stub, since stubs are written from the
            // wrappers.
            if (!method.inProxy) continue;
            const Wrapper& wrapper = m_Wrappers.at(b + "_" + method.name);
            // A proxy name replaces the native one on the script side only; the wrapper lookup
            // above keeps the native name. Two methods may share a proxy name and become
            // overloads.
            std::string name = method.proxyName.empty() ? method.name : method.proxyName;
            ProxyMember member{false, name, ScriptResultType(method.result, method.line, name), {}, {}, {}};
            for (const Param& param : method.params) {
                // A keep handle is made by the member; an absent callback is not passed at all.
                if (param.type.kind == Kind::Keep || param.type.kind == Kind::Absent) continue;
                member.paramTypes.push_back(ScriptParamType(param, method.line, name));
                member.paramNames.push_back(param.name);
            }
            member.body = Body(wrapper, Arguments(method.params), method.result, method.line, name, method.params);
            members.push_back(std::move(member));
        }
        for (const Method& function : m_Bound.functions) {
            // Functions appear in the proxy only if the declaration gives them a proxy name.
            if (function.proxyName.empty()) continue;
            const Wrapper& wrapper = m_Wrappers.at(function.name);
            ProxyMember member{true, function.proxyName, ScriptResultType(function.result, function.line, function.proxyName), {}, {}, {}};
            member.isStatic = true;
            for (const Param& param : function.params) {
                member.paramTypes.push_back(ScriptParamType(param, function.line, function.proxyName));
                member.paramNames.push_back(param.name);
            }
            member.body = Body(wrapper, Arguments(function.params), function.result, function.line, function.proxyName,
                               function.params, true);
            members.push_back(std::move(member));
        }
        return members;
    }

    const BoundClass& m_Bound;
    const ProxyTable& m_Proxies;
    bool m_Bridged;
    // Holds copies, so the references taken in Members and Source stay good for the writer's
    // lifetime.
    std::map<std::string, Wrapper> m_Wrappers;
};

// A container with a proxy: a small class over the list or map pattern (ListProxy.h,
// DictProxy.h) with its item kinds, its stub table and its enumerator class.
class ContainerWriter {
public:
    ContainerWriter(const BoundClass& bound, const ProxyTable& proxies) : m_Bound(bound), m_Proxies(proxies) {}

    void Header(std::string& out) const {
        const std::string& name = m_Bound.binding;
        const std::string enumerator = name + "Enumerator";
        bool map = IsMap();
        out += "// Svc." + m_Bound.proxy + ": the script-level " + (map ? "dictionary" : "list") + " over " + m_Bound.native +
               " (" + (map ? "DictProxy.h" : "ListProxy.h") + ").\n";
        out += "class " + name + " final : public " + Pattern() + " {\n";
        out += "    MANAGED_CLASS(" + name + ", Proxy)\n";
        out += "public:\n";
        // Inherits the pattern's constructors, so the generated class adds none of its own.
        out += "    using " + PatternName() + "::" + PatternName() + ";\n";
        // The enumerator class is defined further down; the forward declaration from EmitScript is
        // enough for this alias.
        out += "    using EnumeratorType = " + enumerator + ";\n";
        out += "    static const StubTable& Stubs();\n";
        if (IsSearchable()) out += "    static const SearchTable& SearchStubs();\n";
        out += "    // The native address of a live " + std::string(map ? "dictionary" : "list") +
               "; 0 for none and for a disposed one.\n";
        out += "    static void* getNativePtr(const managed::Ref<" + name + ">& proxy) { return NativePtrOf(proxy.Get()); }\n";
        out += "\nprotected:\n";
        out += "    void DeleteNative(void* native) override;\n";
        out += "};\n\n";
        out += "// The walk of Svc." + m_Bound.proxy + ".\n";
        out += "class " + enumerator + " final : public " + EnumeratorPattern() + " {\n";
        out += "    MANAGED_CLASS(" + enumerator + ", managed::Object)\n";
        out += "public:\n";
        out += "    using " + EnumeratorName() + "::" + EnumeratorName() + ";\n";
        out += "};\n\n";
        // Tells other sources not to instantiate these templates themselves. Source writes the
        // matching definitions from the same Instances list, and a mismatch would show up as a
        // link error.
        for (const std::string& instance : Instances()) out += "extern template class " + instance + ";\n";
        out += "\n";
    }

    void Source(std::string& out) const {
        const std::string& name = m_Bound.binding;
        const std::string enumerator = name + "Enumerator";
        const std::vector<Wrapper> wrappers = BuildWrappers(m_Bound);
        out += "\nnamespace Svc {\n";
        for (const std::string& instance : Instances()) out += "template class " + instance + ";\n";
        out += "}  // namespace Svc\n\n";
        // Splits the stubs between the two tables. For a searchable list L, L_Contains, L_IndexOf,
        // L_LastIndexOf and L_Remove go to the search table and the rest to the main one; other
        // containers put everything in the main one. Both keep the order of BuildWrappers, and
        // since the tables are filled by position, that order must match their members.
        std::vector<std::string> stubs, searches;
        for (const Wrapper& wrapper : wrappers) {
            bool search = IsSearchable() && (wrapper.name == name + "_Contains" || wrapper.name == name + "_IndexOf" ||
                                              wrapper.name == name + "_LastIndexOf" || wrapper.name == name + "_Remove");
            (search ? searches : stubs).push_back("&SvcNative::" + wrapper.name);
        }
        out += "const Svc::" + name + "::StubTable& Svc::" + name + "::Stubs() {\n";
        // A constexpr static local is filled at compile time, so calling Stubs costs no set-up and
        // the returned reference stays valid for the whole run.
        out += "    static constexpr StubTable s_Stubs = {\n" + Joined(stubs) + "};\n";
        out += "    return s_Stubs;\n}\n\n";
        if (IsSearchable()) {
            out += "const Svc::" + name + "::SearchTable& Svc::" + name + "::SearchStubs() {\n";
            out += "    static constexpr SearchTable s_Stubs = {\n" + Joined(searches) + "};\n";
            out += "    return s_Stubs;\n}\n\n";
        }
        out += "void Svc::" + name + "::DeleteNative(void* native) { SvcNative::delete_" + name + "(native); }\n\n";
        out += "MANAGED_REGISTER(Svc::" + name + ", Svc::kSvcImage, \"Svc\", \"" + m_Bound.proxy + "\")\n{\n";
        out += "    builder.Sealed();\n";
        // The registration helper must suit the pattern chosen in PatternName, because both depend
        // on the same two tests.
        out += std::string("    ") + (IsMap() ? "RegisterDictMembers" : IsSearchable() ? "RegisterSearchableListMembers" : "RegisterListMembers") +
               "(builder);\n}\n\n";
        // The enumerator is registered under the container's name, a slash and its own name, as a
        // type nested in the container.
        out += "MANAGED_REGISTER(Svc::" + enumerator + ", Svc::kSvcImage, \"Svc\", \"" + m_Bound.proxy + "/" + enumerator + "\")\n{\n";
        out += "    builder.Sealed();\n";
        out += "    RegisterEnumeratorMembers(builder);\n}\n";
    }

private:
    bool IsMap() const { return m_Bound.operations.set == OperationSet::Map; }
    bool IsSearchable() const { return m_Bound.operations.set == OperationSet::SearchableVector; }

    static std::string Joined(const std::vector<std::string>& items) {
        std::string text;
        // The comma after the last item is allowed in a braced initializer, so it needs no special
        // case.
        for (const std::string& item : items) text += "        " + item + ",\n";
        return text;
    }

    // The item kind of an element, key or value (ContainerItems.h).
    std::string ItemKind(const ElementKind& element) const {
        // Enumerations and objects name their proxy class as a template argument. A type without a
        // mapping is reported at the line of the container's operations.
        switch (element.kind) {
            case Kind::String: return "TextItem";
            case Kind::Byte: return "ByteItem";
            case Kind::Int32: return "Int32Item";
            case Kind::Enum: return "EnumItem<" + m_Proxies.Find(element.cppType, m_Bound.operations.line, m_Bound.binding).binding + ">";
            default: return "ObjectItem<" + m_Proxies.Find(element.cppType, m_Bound.operations.line, m_Bound.binding).binding + ">";
        }
    }
    std::string PatternName() const { return IsMap() ? "DictProxy" : IsSearchable() ? "SearchableListProxy" : "ListProxy"; }
    // The container passes itself as the first template argument, so the pattern can reach its
    // static members such as Stubs. A map M from strings to Int32 becomes "DictProxy<M, TextItem,
    // Int32Item>".
    std::string Pattern() const {
        if (IsMap())
            return "DictProxy<" + m_Bound.binding + ", " + ItemKind(m_Bound.operations.key) + ", " +
                   ItemKind(m_Bound.operations.element) + ">";
        return PatternName() + "<" + m_Bound.binding + ", " + ItemKind(m_Bound.operations.element) + ">";
    }
    std::string EnumeratorName() const { return IsMap() ? "DictEnumerator" : "ListEnumerator"; }
    std::string EnumeratorPattern() const { return EnumeratorName() + "<" + m_Bound.binding + "Enumerator, " + m_Bound.binding + ">"; }
    // The class template instances a container's source defines once.
    std::vector<std::string> Instances() const {
        // A searchable list lists its plain ListProxy instance as well as its own pattern, and the
        // plain one comes first.
        std::vector<std::string> instances;
        if (IsSearchable())
            instances.push_back("ListProxy<" + m_Bound.binding + ", " + ItemKind(m_Bound.operations.element) + ">");
        instances.push_back(Pattern());
        instances.push_back(EnumeratorPattern());
        return instances;
    }

    const BoundClass& m_Bound;
    const ProxyTable& m_Proxies;
};

// A container without a proxy name is not counted: it gets its stubs but no class.
bool IsContainerProxy(const BoundClass& bound) { return !bound.proxy.empty() && bound.operations.set != OperationSet::None; }

void EmitEnumHeader(const ScriptEnum& scriptEnum, std::string& out) {
    out += "// Svc." + scriptEnum.proxy + ": the values of " + scriptEnum.native + ".\n";
    // The underlying type is fixed to int32_t, the type in which proxy members pass enumerations.
    // Each value is written out, so the numbers don't depend on the order of the list.
    out += "enum class " + scriptEnum.binding + " : int32_t {\n";
    for (const EnumValue& value : scriptEnum.values) out += "    " + value.name + " = " + std::to_string(value.value) + ",\n";
    out += "};\n";
    out += "MANAGED_ENUM_DECL(" + scriptEnum.binding + ")\n\n";
}

}  // namespace

// Collects flags, writes the includes and stubs, then the Svc namespace. That namespace goes from
// forward declarations through enumerations, delegate types and proxies to bridges, so a name is
// declared before it is used. The source text grows in a local beside the header and is moved into
// the result at the end.
GeneratedFiles EmitScript(const Declaration& declaration) {
    ProxyTable proxies(declaration);
    bool anyProxy = !declaration.enums.empty();
    bool anyList = false, anyDict = false, anyBridge = false;
    for (const BoundClass& bound : declaration.classes) {
        anyBridge |= bound.hasService && !bound.service.bridgeBase.empty();
        anyProxy |= !bound.proxy.empty();
        // List and dictionary support is included only for containers that have a proxy; both list
        // kinds count as lists.
        anyDict |= IsContainerProxy(bound) && bound.operations.set == OperationSet::Map;
        anyList |= IsContainerProxy(bound) && bound.operations.set != OperationSet::Map;
    }

    GeneratedFiles files;
    std::string& h = files.header;
    h += GeneratedBanner(declaration);
    h += "#pragma once\n";
    h += "#include <cstddef>\n#include <cstdint>\n\n";
    h += "#include \"Platform/Managed/String.h\"\n";
    if (anyBridge) h += "#include \"Platform/Managed/Delegate.h\"\n";
    if (anyProxy) {
        h += "#include \"Bindings/script/Proxy.h\"\n";
        if (anyList) h += "#include \"Bindings/script/ListProxy.h\"\n";
        if (anyDict) h += "#include \"Bindings/script/DictProxy.h\"\n";
        // A container needs its item's class and a bridge its delegates' enumerations: their files
        // come first. Plain proxies only name other classes, so their header declares them and
        // the source includes them: two record files may then name each other.
        if (anyList || anyDict || anyBridge)
            for (const std::string& stem : proxies.OtherStems()) h += "#include \"" + declaration.includeRoot + "/script/" + stem + ".h\"\n";
    }
    h += "\n// The call stubs: one per flat wrapper, named after it.\nnamespace SvcNative {\n";
    for (const BoundClass& bound : declaration.classes) {
        h += "\n// " + bound.native + "\n";
        for (const Wrapper& wrapper : BuildWrappers(bound)) h += StubSignature(wrapper, "") + ";\n";
    }
    h += "\n}  // namespace SvcNative\n";

    std::string s;
    s += GeneratedBanner(declaration);
    s += "#include \"" + declaration.includeRoot + "/script/" + declaration.stem + ".h\"\n\n";
    s += "#include \"Bindings/script/StubSupport.h\"\n";
    if (anyBridge) s += "#include \"Bindings/script/BridgeSupport.h\"\n";
    if (anyList) s += "#include \"Bindings/script/ListProxyMembers.h\"\n";
    if (anyDict) s += "#include \"Bindings/script/DictProxyMembers.h\"\n";
    // The opposite case of the includes in the header: the other stems are included in one of the
    // two files, never in both.
    if (anyProxy && !(anyList || anyDict || anyBridge))
        for (const std::string& stem : proxies.OtherStems()) s += "#include \"" + declaration.includeRoot + "/script/" + stem + ".h\"\n";
    for (const BoundClass& bound : declaration.classes) {
        // Equals casts its argument strictly.
        if (!bound.valueHash.empty()) s += "#include \"Platform/Managed/Exception.h\"\n";
        for (const std::string& include : bound.scriptIncludes) s += "#include \"" + include + "\"\n";
    }
    s += "\n";
    s += "extern \"C\" {\n";
    // The prototypes are written out from the same wrapper list that the native side uses, so this
    // source needs no native header. The linker joins the two sides by the exported names.
    for (const BoundClass& bound : declaration.classes)
        for (const Wrapper& wrapper : BuildWrappers(bound)) s += WrapperPrototype(wrapper) + ";\n";
    s += "}  // extern \"C\"\n";
    for (const BoundClass& bound : declaration.classes)
        for (const Wrapper& wrapper : BuildWrappers(bound)) EmitStub(wrapper, s);

    if (anyProxy) {
        h += "\nnamespace Svc {\n\n";
        // Declared ahead of everything else so that classes can name each other in any order, and
        // so that a container can name its enumerator before that is defined.
        for (const BoundClass& bound : declaration.classes) {
            if (!bound.proxy.empty()) h += "class " + bound.binding + ";\n";
            if (IsContainerProxy(bound)) h += "class " + bound.binding + "Enumerator;\n";
        }
        // Runs only when the other stems' headers were not included above. Plain proxies pass
        // other classes by reference, so a declaration is enough for the header.
        if (!(anyList || anyDict || anyBridge))
            for (const ProxyUse& use : declaration.uses)
                if (use.stem != declaration.stem) h += "class " + use.binding + ";\n";
        h += "\n";
        // Enumerations come before the delegate types and classes, which may use them by value or
        // as template arguments.
        for (const ScriptEnum& scriptEnum : declaration.enums) {
            EmitEnumHeader(scriptEnum, h);
            s += "\nnamespace Svc {\nMANAGED_ENUM(" + scriptEnum.binding + ", kSvcImage, \"Svc\", \"" + scriptEnum.proxy +
                 "\")\n}  // namespace Svc\n";
        }
        // Delegate types come before the proxies because a member that takes a callback names its
        // handler type.
        for (const BoundClass& bound : declaration.classes)
            if (bound.hasService && !bound.service.bridgeBase.empty()) EmitBridgeDelegateTypes(bound, proxies, h);
        for (const BoundClass& bound : declaration.classes) {
            if (bound.proxy.empty()) continue;
            if (IsContainerProxy(bound)) {
                ContainerWriter writer(bound, proxies);
                writer.Header(h);
                writer.Source(s);
                continue;
            }
            // A proxy stays open if a service in this declaration uses it as its bridge base, or
            // another class here derives from it. The whole list is searched because the deriving
            // class may come later.
            bool bridged = false;
            for (const BoundClass& other : declaration.classes)
                bridged |= (other.hasService && other.service.bridgeBase == bound.binding) || other.baseBinding == bound.binding;
            ProxyWriter writer(bound, proxies, bridged);
            writer.Header(h);
            s += "\n";
            writer.Source(s);
        }
        // Bridges are written last because they derive from proxies, and a base class must be
        // complete at that point.
        for (const BoundClass& bound : declaration.classes) {
            if (!bound.hasService || bound.service.bridgeBase.empty()) continue;
            EmitBridge(bound, proxies, h, s);
        }
        h += "}  // namespace Svc\n";
    }
    files.source = std::move(s);
    return files;
}

}  // namespace bindgen
