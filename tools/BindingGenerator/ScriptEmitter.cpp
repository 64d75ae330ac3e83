#include "tools/BindingGenerator/ScriptEmitter.h"

#include <map>
#include <set>

#include "tools/BindingGenerator/CodeText.h"
#include "tools/BindingGenerator/DeclarationParser.h"
#include "tools/BindingGenerator/WrapperList.h"

namespace bindgen {

namespace {

const char* kString = "managed::Ref<managed::String>";

std::string StubParamType(Wire wire) {
    switch (wire) {
        case Wire::Text: return std::string("const ") + kString + "&";
        case Wire::Truth: return "bool";
        default: return WireType(wire);
    }
}

std::string StubResultType(Wire wire) {
    switch (wire) {
        case Wire::Text: return kString;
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

void EmitStub(const Wrapper& wrapper, std::string& out) {
    out += "\n" + StubSignature(wrapper, "SvcNative::") + " {\n";
    out += "    Svc::EnsureBindingRegistered();\n";
    std::string args;
    for (const WireParam& param : wrapper.params) {
        if (!args.empty()) args += ", ";
        if (param.wire == Wire::Text) {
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

// Which proxy class stands for a native type: the declaration's own proxied classes and its
// 'uses' lines.
class ProxyTable {
public:
    explicit ProxyTable(const Declaration& declaration) : m_Declaration(declaration) {
        for (const BoundClass& bound : declaration.classes)
            if (!bound.proxy.empty()) m_Proxies[bound.native] = {bound.native, bound.binding, declaration.stem};
        for (const ScriptEnum& scriptEnum : declaration.enums)
            m_Proxies[scriptEnum.native] = {scriptEnum.native, scriptEnum.binding, declaration.stem};
        for (const ProxyUse& use : declaration.uses) m_Proxies[use.cppType] = use;
    }

    const ProxyUse& Find(const std::string& cppType, int line, const std::string& member) const {
        auto found = m_Proxies.find(cppType);
        if (found == m_Proxies.end())
            throw DeclarationError(m_Declaration.path, line,
                                   "expected a 'uses " + cppType + " <binding>' line: the proxy member " + member +
                                       " takes or gives it (or mark the member 'noproxy')");
        return found->second;
    }

    const std::string& Path() const { return m_Declaration.path; }

    std::set<std::string> OtherStems() const {
        std::set<std::string> stems;
        for (const auto& [type, use] : m_Proxies)
            if (use.stem != m_Declaration.stem) stems.insert(use.stem);
        return stems;
    }

private:
    const Declaration& m_Declaration;
    std::map<std::string, ProxyUse> m_Proxies;
};

// The namespace-level name of a bridge's game-facing delegate type (ServiceTime_GetSucceededHandler),
// which the bridge also names as its nested GetSucceededHandler.
std::string HandlerTypeName(const std::string& service, const std::string& event) {
    return service + "_" + event + "Handler";
}

bool IsObject(Kind kind) {
    return kind == Kind::Ref || kind == Kind::MutRef || kind == Kind::Value || kind == Kind::Ptr || kind == Kind::New ||
           kind == Kind::Borrowed || kind == Kind::Reference;
}

// One proxy member: its C++ declaration and definition, and its registration.
struct ProxyMember {
    bool isStatic = false;
    std::string name;
    std::string resultType;
    std::vector<std::string> paramTypes;
    std::vector<std::string> paramNames;
    std::vector<std::string> body;
};

class ProxyWriter {
public:
    ProxyWriter(const BoundClass& bound, const ProxyTable& proxies, bool bridged)
        : m_Bound(bound), m_Proxies(proxies), m_Bridged(bridged) {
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
        if (IsDerived()) {
            out += "    // The base part holds the address of the base record inside the object.\n";
            out += "    " + name + "(void* native, bool owns) : " + base + "(SvcNative::" + name +
                   "_upcast(native), owns), m_DerivedPtr(native) {}\n";
        } else {
            out += "    " + name + "(void* native, bool owns) : Proxy(native, owns) {}\n";
        }
        for (const Constructor& constructor : m_Bound.constructors) {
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
            out += "    void* RequireDerived() const {\n";
            out += "        RequireNative();\n";
            out += "        return m_DerivedPtr;\n";
            out += "    }\n";
            out += "    void* m_DerivedPtr = nullptr;\n";
        } else if (m_Bound.hasDelete) {
            out += "\nprotected:\n";
            out += "    void DeleteNative(void* native) override;\n";
        }
        out += "};\n\n";
    }

    void Source(std::string& out) {
        const std::string& name = m_Bound.binding;
        for (const Constructor& constructor : m_Bound.constructors) {
            const Wrapper& wrapper = m_Wrappers.at("new_" + name + constructor.suffix);
            std::string call = "SvcNative::" + wrapper.name + "(" + Arguments(constructor.params) + ")";
            if (constructor.params.empty() && IsDerived()) {
                out += "void Svc::" + name + "::Construct() {\n";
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
            out += "    RaisePendingException();\n";
            out += "}\n\n";
        }
        for (const ProxyMember& member : Members()) {
            out += member.resultType + " Svc::" + name + "::" + member.name + "(" + Params(member) + ") {\n";
            for (const std::string& line : member.body) out += "    " + line + "\n";
            out += "}\n\n";
        }
        if (IsDerived()) {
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
        if (!m_Bridged) out += "    builder.Sealed();\n";
        if (IsDerived()) {
            out += "    MANAGED_FIELD(m_DerivedPtr).Private();\n";
            out += "    MANAGED_METHOD(Dispose).Virtual();\n";
        }
        out += "    MANAGED_METHOD(getNativePtr);\n";
        if (!m_Bound.valueHash.empty())
            for (const char* member : {"op_Equality", "op_Inequality", "op_LessThan", "op_LessThanOrEqual", "op_GreaterThan",
                                       "op_GreaterThanOrEqual", "Equals", "GetHashCode"})
                out += "    MANAGED_METHOD(" + std::string(member) + ");\n";
        std::map<std::string, int> counts;
        for (const ProxyMember& member : Members()) ++counts[member.name];
        for (const ProxyMember& member : Members()) {
            if (counts[member.name] == 1) {
                out += "    MANAGED_METHOD(" + member.name + ");\n";
            } else {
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
        op("op_Equality", "    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();\n    return Equal(a, b);\n");
        op("op_Inequality", "    if (a.IsNull() || b.IsNull()) return a.IsNull() != b.IsNull();\n    return NotEqual(a, b);\n");
        op("op_LessThan", "    return Less(a, b);\n");
        op("op_LessThanOrEqual", "    return LessEqual(a, b);\n");
        op("op_GreaterThan", "    return Greater(a, b);\n");
        op("op_GreaterThanOrEqual", "    return GreaterEqual(a, b);\n");
        out += "bool Svc::" + name + "::Equals(managed::Object* other) {\n";
        out += "    if (other == nullptr) return false;\n";
        out += "    return Equal(managed::Ref<Svc::" + name + ">(this), managed::Cast<Svc::" + name +
               ">(managed::Ref<managed::Object>(other)));\n}\n\n";
        out += "int32_t Svc::" + name + "::GetHashCode() {\n";
        out += "    const auto value = static_cast<uint64_t>(" + m_Bound.valueHash + "());\n";
        out += "    return static_cast<int32_t>(static_cast<uint32_t>(value ^ (value >> 32)));\n}\n\n";
    }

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
        switch (param.type.kind) {
            case Kind::String: return std::string("const ") + kString + "&";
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
        switch (result.kind) {
            case Kind::Void: return "void";
            case Kind::String: return kString;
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
        std::string call = "SvcNative::" + wrapper.name + "(" +
                           (isStatic ? arguments : self + (arguments.empty() ? "" : ", " + arguments)) + ")";
        if (result.kind == Kind::Void) {
            body.push_back(call + ";");
            body.push_back("RaisePendingException();");
            return body;
        }
        if (IsObject(result.kind)) {
            std::string proxy = "Svc::" + m_Proxies.Find(result.cppType, line, member).binding;
            body.push_back("void* native = " + call + ";");
            body.push_back("RaisePendingException();");
            // A null address is no proxy; a new object belongs to the proxy made for it.
            std::string owns = result.kind == Kind::New ? "true" : "false";
            body.push_back("if (native == nullptr) return {};");
            body.push_back("return managed::New<" + proxy + ">(native, " + owns + ");");
            return body;
        }
        body.push_back(ScriptResultType(result, line, member) + " result = " + call + ";");
        body.push_back("RaisePendingException();");
        body.push_back("return result;");
        return body;
    }

    std::vector<ProxyMember> Members() const {
        std::vector<ProxyMember> members;
        const std::string& b = m_Bound.binding;
        for (const Field& field : m_Bound.fields) {
            Param value{field.type, "value"};
            const Wrapper& getter = m_Wrappers.at(b + "_" + field.name + "_get");
            const Wrapper& setter = m_Wrappers.at(b + "_" + field.name + "_set");
            ProxyMember get{false, "get_" + field.name, ScriptResultType(field.type, field.line, field.name), {}, {}, {}};
            get.body = Body(getter, "", field.type, field.line, field.name);
            members.push_back(std::move(get));
            ProxyMember set{false, "set_" + field.name, "void", {ScriptParamType(value, field.line, field.name)}, {"value"}, {}};
            set.body = Body(setter, Arguments({value}), TypeUse{}, field.line, field.name);
            members.push_back(std::move(set));
        }
        for (const Method& method : m_Bound.methods) {
            if (!method.inProxy) continue;
            const Wrapper& wrapper = m_Wrappers.at(b + "_" + method.name);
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
        out += "    using " + PatternName() + "::" + PatternName() + ";\n";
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
        std::vector<std::string> stubs, searches;
        for (const Wrapper& wrapper : wrappers) {
            bool search = IsSearchable() && (wrapper.name == name + "_Contains" || wrapper.name == name + "_IndexOf" ||
                                              wrapper.name == name + "_LastIndexOf" || wrapper.name == name + "_Remove");
            (search ? searches : stubs).push_back("&SvcNative::" + wrapper.name);
        }
        out += "const Svc::" + name + "::StubTable& Svc::" + name + "::Stubs() {\n";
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
        out += std::string("    ") + (IsMap() ? "RegisterDictMembers" : IsSearchable() ? "RegisterSearchableListMembers" : "RegisterListMembers") +
               "(builder);\n}\n\n";
        out += "MANAGED_REGISTER(Svc::" + enumerator + ", Svc::kSvcImage, \"Svc\", \"" + m_Bound.proxy + "/" + enumerator + "\")\n{\n";
        out += "    builder.Sealed();\n";
        out += "    RegisterEnumeratorMembers(builder);\n}\n";
    }

private:
    bool IsMap() const { return m_Bound.operations.set == OperationSet::Map; }
    bool IsSearchable() const { return m_Bound.operations.set == OperationSet::SearchableVector; }

    static std::string Joined(const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) text += "        " + item + ",\n";
        return text;
    }

    // The item kind of an element, key or value (ContainerItems.h).
    std::string ItemKind(const ElementKind& element) const {
        switch (element.kind) {
            case Kind::String: return "TextItem";
            case Kind::Byte: return "ByteItem";
            case Kind::Int32: return "Int32Item";
            case Kind::Enum: return "EnumItem<" + m_Proxies.Find(element.cppType, m_Bound.operations.line, m_Bound.binding).binding + ">";
            default: return "ObjectItem<" + m_Proxies.Find(element.cppType, m_Bound.operations.line, m_Bound.binding).binding + ">";
        }
    }
    std::string PatternName() const { return IsMap() ? "DictProxy" : IsSearchable() ? "SearchableListProxy" : "ListProxy"; }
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

// A listener bridge Svc.<Service> over its proxy base: the game-facing delegate types, the native
// entries, static handlers and invokers of its callbacks, and the connect of the director.
class BridgeWriter {
public:
    BridgeWriter(const BoundClass& bound, const ProxyTable& proxies) : m_Bound(bound), m_Proxies(proxies) {}

    // The delegate types, before the proxies whose members take them.
    void DelegateTypes(std::string& out) const {
        for (const Slot& slot : m_Bound.slots) {
            std::string type = HandlerTypeName(m_Bound.binding, slot.event);
            out += "struct " + type + "Name {\n";
            out += "    static constexpr const char* kImage = kSvcImage;\n";
            out += "    static constexpr const char* kNamespace = \"Svc\";\n";
            out += "    static constexpr const char* kName = \"" + m_Bound.binding + "/" + slot.event + "Handler\";\n";
            out += "};\n";
            out += "// Svc." + m_Bound.binding + "/" + slot.event + "Handler: what the game passes for " + m_Bound.native +
                   "::" + slot.name + ".\n";
            out += "using " + type + " = managed::Delegate<" + GameSignature(slot) + ", " + type + "Name>;\n\n";
        }
    }

    void Header(std::string& out) const {
        const std::string& name = m_Bound.binding;
        const std::string& base = m_Bound.service.bridgeBase;
        out += "// Svc." + name + ": the listener bridge of " + m_Bound.native + " over Svc." + base +
               ". Its construction connects the director's\n";
        out += "// entries and takes one use of the service; the callbacks find the game's delegate by the callback handle.\n";
        out += "class " + name + " final : public " + base + " {\n";
        out += "    MANAGED_CLASS(" + name + ", " + base + ")\n";
        out += "public:\n";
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
        for (const Slot& slot : m_Bound.slots) {
            out += "    static " + EntryResult(slot) + " Entry" + slot.event + "(" + EntryParams(slot) + ");\n";
            out += "    static " + GameResult(slot) + " On" + slot.event + "(" + HandlerParams(slot) + ");\n";
            out += "    static " + GameResult(slot) + " Invoke" + slot.event + "(" + InvokerParams(slot) + ");\n";
        }
        out += "\n    void* m_ServicePtr = nullptr;\n";
        for (const Slot& slot : m_Bound.slots)
            out += "    managed::Ref<managed::Delegate<" + EntrySignature(slot) + ">> m_" + slot.event + "Entry;\n";
        out += "};\n\n";
    }

    void Source(std::string& out) const {
        const std::string& name = m_Bound.binding;
        const std::string& base = m_Bound.service.bridgeBase;
        const std::string q = "Svc::" + name + "::";
        out += "\n" + q + name + "(void* service, bool owns)\n";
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
        out += "    std::lock_guard<std::recursive_mutex> lock(DisposalLock());\n";
        out += "    m_ServicePtr = nullptr;\n";
        out += "    " + base + "::Dispose();\n";
        out += "}\n\n";
        out += "void " + q + "ListenerConnect() {\n";
        // A service without callbacks has no director to connect.
        if (m_Bound.slots.empty()) out += "    static_cast<void>(m_ServicePtr);\n";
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
        for (const Slot& slot : m_Bound.slots) {
            out += "    MANAGED_METHOD(On" + slot.event + ").Private();\n";
            out += "    MANAGED_METHOD(Invoke" + slot.event + ").Private();\n";
        }
        out += "}\n";
    }

private:
    static bool IsText(const Param& param) { return param.type.kind == Kind::String; }
    static bool IsRecord(const Param& param) {
        return param.type.kind == Kind::Ref || param.type.kind == Kind::MutRef || param.type.kind == Kind::Value;
    }

    // A callback parameter as the game's delegate receives it.
    std::string GameType(const Param& param) const {
        switch (param.type.kind) {
            case Kind::String: return kString;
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
    static std::string GameResult(const Slot& slot) {
        switch (slot.result.kind) {
            case Kind::Bool: return "bool";
            case Kind::String: return kString;
            default: return "void";
        }
    }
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
    static std::string EntrySignature(const Slot& slot) {
        std::string text = EntryResult(slot) + "(void*";
        for (const Param& param : slot.params) text += std::string(", ") + WireType(WireOf(param.type.kind));
        return text + ")";
    }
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
    std::string InvokerParams(const Slot& slot) const {
        std::string text = "const managed::Ref<" + slot.event + "Handler>& handler";
        for (const Param& param : slot.params) text += ", " + GameType(param) + " " + param.name;
        return text;
    }

    // The entry converts the wire forms, the handler finds the delegate and lends the records, the
    // invoker checks and calls.
    void EmitCallback(const Slot& slot, const std::string& q, std::string& out) const {
        const std::string result = GameResult(slot);
        std::string names;
        for (const Param& param : slot.params) names += ", " + param.name;
        // Entry.
        out += EntryResult(slot) + " " + q + "Entry" + slot.event + "(" + EntryParams(slot) + ") {\n";
        out += "    Svc::NativeThreadScope thread;\n";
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
        for (const Param& param : slot.params)
            if (IsRecord(param)) out += "    Svc::EndOfLoan " + param.name + "Loan(" + param.name + ");\n";
        out += "    managed::Ref<" + slot.event + "Handler> handler = Svc::HandlerOfCallbackHandle<" + slot.event +
               "Handler>(handle);\n";
        out += "    " + std::string(result == "void" ? "" : "return ") + "Invoke" + slot.event + "(handler" + names + ");\n";
        out += "}\n\n";
        // Invoker.
        bool checksPending = false;
        for (const Param& param : slot.params) checksPending |= IsText(param) || IsRecord(param);
        out += result + " " + q + "Invoke" + slot.event + "(" + InvokerParams(slot) + ") {\n";
        if (checksPending) out += "    RaisePendingException();\n";
        out += "    Svc::RequireHandler(handler);\n";
        out += "    " + std::string(result == "void" ? "" : "return ") + "handler->Invoke(";
        for (std::size_t i = 0; i < slot.params.size(); ++i) out += (i > 0 ? ", " : "") + slot.params[i].name;
        out += ");\n";
        out += "}\n\n";
    }

    const BoundClass& m_Bound;
    const ProxyTable& m_Proxies;
};

bool IsContainerProxy(const BoundClass& bound) { return !bound.proxy.empty() && bound.operations.set != OperationSet::None; }

void EmitEnumHeader(const ScriptEnum& scriptEnum, std::string& out) {
    out += "// Svc." + scriptEnum.proxy + ": the values of " + scriptEnum.native + ".\n";
    out += "enum class " + scriptEnum.binding + " : int32_t {\n";
    for (const EnumValue& value : scriptEnum.values) out += "    " + value.name + " = " + std::to_string(value.value) + ",\n";
    out += "};\n";
    out += "MANAGED_ENUM_DECL(" + scriptEnum.binding + ")\n\n";
}

}  // namespace

GeneratedFiles EmitScript(const Declaration& declaration) {
    ProxyTable proxies(declaration);
    bool anyProxy = !declaration.enums.empty();
    bool anyList = false, anyDict = false, anyBridge = false;
    for (const BoundClass& bound : declaration.classes) {
        anyBridge |= bound.hasService && !bound.service.bridgeBase.empty();
        anyProxy |= !bound.proxy.empty();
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
    if (anyProxy && !(anyList || anyDict || anyBridge))
        for (const std::string& stem : proxies.OtherStems()) s += "#include \"" + declaration.includeRoot + "/script/" + stem + ".h\"\n";
    for (const BoundClass& bound : declaration.classes) {
        // Equals casts its argument strictly.
        if (!bound.valueHash.empty()) s += "#include \"Platform/Managed/Exception.h\"\n";
        for (const std::string& include : bound.scriptIncludes) s += "#include \"" + include + "\"\n";
    }
    s += "\n";
    s += "extern \"C\" {\n";
    for (const BoundClass& bound : declaration.classes)
        for (const Wrapper& wrapper : BuildWrappers(bound)) s += WrapperPrototype(wrapper) + ";\n";
    s += "}  // extern \"C\"\n";
    for (const BoundClass& bound : declaration.classes)
        for (const Wrapper& wrapper : BuildWrappers(bound)) EmitStub(wrapper, s);

    if (anyProxy) {
        h += "\nnamespace Svc {\n\n";
        for (const BoundClass& bound : declaration.classes) {
            if (!bound.proxy.empty()) h += "class " + bound.binding + ";\n";
            if (IsContainerProxy(bound)) h += "class " + bound.binding + "Enumerator;\n";
        }
        if (!(anyList || anyDict || anyBridge))
            for (const ProxyUse& use : declaration.uses)
                if (use.stem != declaration.stem) h += "class " + use.binding + ";\n";
        h += "\n";
        for (const ScriptEnum& scriptEnum : declaration.enums) {
            EmitEnumHeader(scriptEnum, h);
            s += "\nnamespace Svc {\nMANAGED_ENUM(" + scriptEnum.binding + ", kSvcImage, \"Svc\", \"" + scriptEnum.proxy +
                 "\")\n}  // namespace Svc\n";
        }
        for (const BoundClass& bound : declaration.classes)
            if (bound.hasService && !bound.service.bridgeBase.empty()) BridgeWriter(bound, proxies).DelegateTypes(h);
        for (const BoundClass& bound : declaration.classes) {
            if (bound.proxy.empty()) continue;
            if (IsContainerProxy(bound)) {
                ContainerWriter writer(bound, proxies);
                writer.Header(h);
                writer.Source(s);
                continue;
            }
            bool bridged = false;
            for (const BoundClass& other : declaration.classes)
                bridged |= (other.hasService && other.service.bridgeBase == bound.binding) || other.baseBinding == bound.binding;
            ProxyWriter writer(bound, proxies, bridged);
            writer.Header(h);
            s += "\n";
            writer.Source(s);
        }
        for (const BoundClass& bound : declaration.classes) {
            if (!bound.hasService || bound.service.bridgeBase.empty()) continue;
            BridgeWriter writer(bound, proxies);
            writer.Header(h);
            writer.Source(s);
        }
        h += "}  // namespace Svc\n";
    }
    files.source = std::move(s);
    return files;
}

}  // namespace bindgen
