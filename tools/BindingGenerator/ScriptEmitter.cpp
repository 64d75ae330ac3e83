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

bool IsObject(Kind kind) {
    return kind == Kind::Ref || kind == Kind::MutRef || kind == Kind::Value || kind == Kind::Ptr || kind == Kind::New ||
           kind == Kind::Borrowed || kind == Kind::Reference;
}

// One proxy member: its C++ declaration and definition, and its registration.
struct ProxyMember {
    std::string name;
    std::string resultType;
    std::vector<std::string> paramTypes;
    std::vector<std::string> paramNames;
    std::vector<std::string> body;
};

class ProxyWriter {
public:
    ProxyWriter(const BoundClass& bound, const ProxyTable& proxies) : m_Bound(bound), m_Proxies(proxies) {
        for (const Wrapper& wrapper : BuildWrappers(bound)) m_Wrappers[wrapper.name] = wrapper;
    }

    void Header(std::string& out) {
        const std::string& name = m_Bound.binding;
        out += "// Svc." + m_Bound.proxy + ": the script-level proxy of " + m_Bound.native + ".\n";
        out += "class " + name + " final : public Proxy {\n";
        out += "    MANAGED_CLASS(" + name + ", Proxy)\n";
        out += "public:\n";
        out += "    " + name + "() = default;\n";
        out += "    // Wraps a native object; with `owns` the proxy deletes it when disposed.\n";
        out += "    " + name + "(void* native, bool owns) : Proxy(native, owns) {}\n";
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
        out += "    static void* getNativePtr(const managed::Ref<" + name + ">& proxy) { return NativePtrOf(proxy.Get()); }\n";
        for (const ProxyMember& member : Members()) out += "    " + MemberDeclaration(member) + ";\n";
        if (m_Bound.hasDelete) {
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
            if (constructor.params.empty()) {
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
        if (m_Bound.hasDelete) {
            out += "void Svc::" + name + "::DeleteNative(void* native) { SvcNative::delete_" + name + "(native); }\n\n";
        }
        out += "MANAGED_REGISTER(Svc::" + name + ", Svc::kSvcImage, \"Svc\", \"" + m_Bound.proxy + "\")\n{\n";
        out += "    builder.Sealed();\n";
        out += "    MANAGED_METHOD(getNativePtr);\n";
        std::map<std::string, int> counts;
        for (const ProxyMember& member : Members()) ++counts[member.name];
        for (const ProxyMember& member : Members()) {
            if (counts[member.name] == 1) {
                out += "    MANAGED_METHOD(" + member.name + ");\n";
            } else {
                std::string signature = member.resultType + " (Self::*)(";
                for (std::size_t i = 0; i < member.paramTypes.size(); ++i)
                    signature += (i > 0 ? ", " : "") + member.paramTypes[i];
                out += "    MANAGED_METHOD_OVERLOAD(" + member.name + ", " + signature + "));\n";
            }
        }
        out += "}\n";
    }

private:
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
            if (!text.empty()) text += ", ";
            if (IsObject(param.type.kind))
                text += "Svc::" + m_Proxies.Find(param.type.cppType, 0, param.name).binding + "::getNativePtr(" + param.name + ")";
            else
                text += param.name;
        }
        return text;
    }

    static std::string MemberDeclaration(const ProxyMember& member) {
        return member.resultType + " " + member.name + "(" + Params(member) + ")";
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
                                  const std::string& member) const {
        std::vector<std::string> body;
        std::string call = "SvcNative::" + wrapper.name + "(RequireNative()" + (arguments.empty() ? "" : ", " + arguments) + ")";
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
            ProxyMember get{"get_" + field.name, ScriptResultType(field.type, field.line, field.name), {}, {}, {}};
            get.body = Body(getter, "", field.type, field.line, field.name);
            members.push_back(std::move(get));
            ProxyMember set{"set_" + field.name, "void", {ScriptParamType(value, field.line, field.name)}, {"value"}, {}};
            set.body = Body(setter, Arguments({value}), TypeUse{}, field.line, field.name);
            members.push_back(std::move(set));
        }
        for (const Method& method : m_Bound.methods) {
            if (!method.inProxy) continue;
            const Wrapper& wrapper = m_Wrappers.at(b + "_" + method.name);
            std::string name = method.proxyName.empty() ? method.name : method.proxyName;
            ProxyMember member{name, ScriptResultType(method.result, method.line, name), {}, {}, {}};
            for (const Param& param : method.params) {
                member.paramTypes.push_back(ScriptParamType(param, method.line, name));
                member.paramNames.push_back(param.name);
            }
            member.body = Body(wrapper, Arguments(method.params), method.result, method.line, name);
            members.push_back(std::move(member));
        }
        return members;
    }

    const BoundClass& m_Bound;
    const ProxyTable& m_Proxies;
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
    bool anyList = false, anyDict = false;
    for (const BoundClass& bound : declaration.classes) {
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
    if (anyProxy) {
        h += "#include \"Bindings/script/Proxy.h\"\n";
        if (anyList) h += "#include \"Bindings/script/ListProxy.h\"\n";
        if (anyDict) h += "#include \"Bindings/script/DictProxy.h\"\n";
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
    if (anyList) s += "#include \"Bindings/script/ListProxyMembers.h\"\n";
    if (anyDict) s += "#include \"Bindings/script/DictProxyMembers.h\"\n";
    for (const BoundClass& bound : declaration.classes)
        for (const std::string& include : bound.scriptIncludes) s += "#include \"" + include + "\"\n";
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
        h += "\n";
        for (const ScriptEnum& scriptEnum : declaration.enums) {
            EmitEnumHeader(scriptEnum, h);
            s += "\nnamespace Svc {\nMANAGED_ENUM(" + scriptEnum.binding + ", kSvcImage, \"Svc\", \"" + scriptEnum.proxy +
                 "\")\n}  // namespace Svc\n";
        }
        for (const BoundClass& bound : declaration.classes) {
            if (bound.proxy.empty()) continue;
            if (IsContainerProxy(bound)) {
                ContainerWriter writer(bound, proxies);
                writer.Header(h);
                writer.Source(s);
                continue;
            }
            ProxyWriter writer(bound, proxies);
            writer.Header(h);
            s += "\n";
            writer.Source(s);
        }
        h += "}  // namespace Svc\n";
    }
    files.source = std::move(s);
    return files;
}

}  // namespace bindgen
