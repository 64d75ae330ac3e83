#include "tools/BindingGenerator/WrapperList.h"

#include "tools/BindingGenerator/CodeText.h"
#include "tools/BindingGenerator/NativeTypes.h"

namespace bindgen {

const char* WireType(Wire wire) {
    switch (wire) {
        case Wire::Void: return "void";
        case Wire::Text: return "const char*";
        case Wire::Truth: return "int32_t";
        case Wire::Int32: return "int32_t";
        case Wire::UInt32: return "uint32_t";
        case Wire::Int64: return "int64_t";
        case Wire::Float: return "float";
        case Wire::Double: return "double";
        case Wire::Address: return "void*";
        case Wire::Count: return "std::size_t";
    }
    return "void";
}

const char* ResultWireType(Wire wire) { return wire == Wire::Text ? "char*" : WireType(wire); }

std::string ExportedName(const Wrapper& wrapper) { return "svcbind_" + wrapper.name; }

Wire WireOf(Kind kind) {
    switch (kind) {
        case Kind::Void: return Wire::Void;
        case Kind::String: return Wire::Text;
        case Kind::Bool: return Wire::Truth;
        case Kind::Int32:
        case Kind::Byte:
        case Kind::Enum: return Wire::Int32;
        case Kind::UInt32: return Wire::UInt32;
        case Kind::Int64: return Wire::Int64;
        case Kind::Float: return Wire::Float;
        case Kind::Double: return Wire::Double;
        case Kind::Size: return Wire::Count;
        case Kind::Ref:
        case Kind::MutRef:
        case Kind::Value:
        case Kind::Ptr:
        case Kind::New:
        case Kind::Borrowed:
        case Kind::Reference:
        case Kind::Callback:
        case Kind::Keep: return Wire::Address;
        case Kind::Absent: return Wire::Void;
    }
    return Wire::Void;
}

namespace {


std::string Neutral(Wire wire) {
    switch (wire) {
        case Wire::Void: return "return;";
        case Wire::Text:
        case Wire::Address: return "return nullptr;";
        default: return "return 0;";
    }
}

// The pending exception a null argument of this kind raises; empty for kinds without the check.
std::string NullCheck(const Param& param) {
    switch (param.type.kind) {
        case Kind::String: return "svc::bind::raiseNullString();";
        case Kind::Ref: return "svc::bind::raiseNullArgument(" + Literal(param.type.display + " const & type is null") + ");";
        case Kind::MutRef: return "svc::bind::raiseNullArgument(" + Literal(param.type.display + " & type is null") + ");";
        case Kind::Value:
            return "svc::bind::raiseNullArgument(" + Literal("Attempt to dereference null " + param.type.display) + ");";
        default: return "";
    }
}

// The native argument made from a checked wire argument.
std::string NativeArgument(const Param& param) {
    const std::string& n = param.name;
    const std::string& t = param.type.cppType;
    switch (param.type.kind) {
        case Kind::String: return "std::string(" + n + ")";
        case Kind::Bool: return n + " != 0";
        case Kind::Byte: return "static_cast<unsigned char>(" + n + ")";
        case Kind::Enum: return "static_cast<" + t + ">(" + n + ")";
        case Kind::Ref:
        case Kind::Value: return "*static_cast<const " + t + "*>(" + n + ")";
        case Kind::MutRef: return "*static_cast<" + t + "*>(" + n + ")";
        case Kind::Ptr: return "static_cast<" + t + "*>(" + n + ")";
        case Kind::Absent: return param.type.keptBy.empty() ? "nullptr" : "svc::bind::KeepOnly{" + param.type.keptBy + "Token}";
        case Kind::Callback:
            if (!param.type.keptBy.empty())
                return "svc::bind::bindKeptSlot(static_cast<" + param.type.serviceNative + "*>(static_cast<" + t + "*>(self)), &" +
                       param.type.serviceNative + "::" + param.type.slot + ", " + param.type.keptBy + "Token, " + n + "Token)";
            // The wrapper's self is the client part of the binding service: the fixed base
            // adjustment finds the service.
            {
                std::string bound = "svc::bind::bindSlot(static_cast<" + param.type.serviceNative + "*>(static_cast<" + t +
                                    "*>(self)), &" + param.type.serviceNative + "::" + param.type.slot + ", " + n + "Token)";
                return param.type.relayed ? "svc::bind::onCallingThread(" + bound + ")" : bound;
            }
        default: return n;
    }
}

std::string Arguments(const std::vector<Param>& params) {
    std::string text;
    for (const Param& param : params) {
        if (param.type.kind == Kind::Keep) continue;  // held by the callbacks, not passed
        if (!text.empty()) text += ", ";
        text += NativeArgument(param);
    }
    return text;
}

// The statement that returns the native result `call` in its wire form.
std::string ReturnResult(const TypeUse& result, const std::string& call) {
    switch (result.kind) {
        case Kind::Void: return call + ";";
        case Kind::String: return "return svc::bind::textResult(" + call + ");";
        case Kind::Bool: return "return (" + call + ") ? 1 : 0;";
        case Kind::Byte:
        case Kind::Enum: return "return static_cast<int32_t>(" + call + ");";
        case Kind::Size: return "return static_cast<std::size_t>(" + call + ");";
        case Kind::New: return "return new " + result.cppType + "(" + call + ");";
        case Kind::Borrowed: return "return svc::bind::address(" + call + ");";
        case Kind::Reference: return "return svc::bind::address(&(" + call + "));";
        default: return "return " + call + ";";
    }
}

std::vector<WireParam> WireParams(const std::vector<Param>& params) {
    std::vector<WireParam> wires;
    for (const Param& param : params)
        if (param.type.kind != Kind::Absent) wires.push_back({WireOf(param.type.kind), param.name});
    return wires;
}

class Builder {
public:
    explicit Builder(const BoundClass& bound) : m_Bound(bound) {}

    std::vector<Wrapper> Build() {
        for (const Constructor& constructor : m_Bound.constructors) AddConstructor(constructor);
        if (m_Bound.hasDelete) AddDelete();
        if (!m_Bound.baseBinding.empty()) AddBaseUpcast();
        for (const Field& field : m_Bound.fields) AddField(field);
        for (const Method& method : m_Bound.methods) AddMethod(method);
        for (const Method& function : m_Bound.functions) AddFunction(function);
        if (m_Bound.hasService) AddService();
        if (m_Bound.hasDirector) AddDirector();
        if (m_Bound.operations.set == OperationSet::Map)
            AddMapOperations();
        else if (m_Bound.operations.set != OperationSet::None)
            AddVectorOperations();
        return std::move(m_Wrappers);
    }

private:
    std::string Self() const { return "static_cast<" + m_Bound.native + "*>(self)"; }
    std::string SelfCheck(Wire result) const {
        return "if (self == nullptr) { svc::bind::raiseNullSelf(" + Literal(m_Bound.nativeDisplay) + "); " + Neutral(result) +
               " }";
    }

    // Checks in parameter order, then the call inside the guard that turns every native error
    // into a pending exception with the neutral result.
    void Guarded(Wrapper& wrapper, const std::vector<Param>& params, const std::string& statement) {
        for (const Param& param : params) {
            std::string check = NullCheck(param);
            if (!check.empty()) wrapper.body.push_back("if (" + param.name + " == nullptr) { " + check + " " + Neutral(wrapper.result) + " }");
        }
        wrapper.body.push_back("try {");
        wrapper.body.push_back("    " + statement);
        wrapper.body.push_back("} catch (...) {");
        wrapper.body.push_back("    svc::bind::reportCurrentException();");
        wrapper.body.push_back("}");
        if (wrapper.result != Wire::Void) wrapper.body.push_back(Neutral(wrapper.result));
    }

    void AddConstructor(const Constructor& constructor) {
        Wrapper wrapper;
        wrapper.name = "new_" + m_Bound.binding + constructor.suffix;
        wrapper.params = WireParams(constructor.params);
        wrapper.result = Wire::Address;
        std::string made = constructor.calls.empty() ? "new " + m_Bound.native + "(" + Arguments(constructor.params) + ")"
                                                     : constructor.calls;
        Guarded(wrapper, constructor.params, "return " + made + ";");
        m_Wrappers.push_back(std::move(wrapper));
    }

    void AddDelete() {
        Wrapper wrapper;
        wrapper.name = "delete_" + m_Bound.binding;
        wrapper.params = {{Wire::Address, "self"}};
        Guarded(wrapper, {}, "delete " + Self() + ";");
        m_Wrappers.push_back(std::move(wrapper));
    }

    // A derived record's address as its base record's (null stays null).
    void AddBaseUpcast() {
        Wrapper upcast;
        upcast.name = m_Bound.binding + "_upcast";
        upcast.params = {{Wire::Address, "self"}};
        upcast.result = Wire::Address;
        upcast.body.push_back("return static_cast<void*>(static_cast<" + m_Bound.baseNative + "*>(" + Self() + "));");
        m_Wrappers.push_back(std::move(upcast));
    }

    // A record or container field (`ref`) is set by copying the given object, whose null address is
    // an argument error, and read as the field's own address.
    void AddField(const Field& field) {
        Param value{field.type, "value"};
        Wrapper setter;
        setter.name = m_Bound.binding + "_" + field.name + "_set";
        setter.params = {{Wire::Address, "self"}, {WireOf(field.type.kind), "value"}};
        std::string check = NullCheck(value);
        if (!check.empty()) setter.body.push_back("if (value == nullptr) { " + check + " return; }");
        // A null record skips the store without an error.
        setter.body.push_back("if (self == nullptr) return;");
        const std::string& member = field.member.empty() ? field.name : field.member;
        Guarded(setter, {}, Self() + "->" + member + " = " + NativeArgument(value) + ";");
        m_Wrappers.push_back(std::move(setter));

        Wrapper getter;
        getter.name = m_Bound.binding + "_" + field.name + "_get";
        getter.params = {{Wire::Address, "self"}};
        getter.result = WireOf(field.type.kind);
        getter.body.push_back(SelfCheck(getter.result));
        TypeUse read = field.type;
        if (read.kind == Kind::Ref) read.kind = Kind::Reference;
        Guarded(getter, {}, ReturnResult(read, Self() + "->" + member));
        m_Wrappers.push_back(std::move(getter));
    }

    void AddMethod(const Method& method) {
        Wrapper wrapper;
        wrapper.name = m_Bound.binding + "_" + method.name;
        wrapper.params = {{Wire::Address, "self"}};
        for (const WireParam& wire : WireParams(method.params)) wrapper.params.push_back(wire);
        wrapper.result = WireOf(method.result.kind);
        // Callback handles are taken over first, so that one is freed also when the call does not
        // happen: the function objects made from a token own it.
        for (const Param& param : method.params)
            if (param.type.kind == Kind::Callback || param.type.kind == Kind::Keep)
                wrapper.body.push_back("auto " + param.name + "Token = std::make_shared<const svc::bind::CallbackHandleToken>(" +
                                       param.name + ");");
        wrapper.body.push_back(SelfCheck(wrapper.result));
        std::vector<Param> params = method.params;
        for (Param& param : params)
            if (param.type.kind == Kind::Callback) param.type.cppType = m_Bound.native;
        std::string call;
        if (method.calls.empty())
            call = Self() + "->" + method.name + "(" + Arguments(params) + ")";
        else if (method.calls.find('(') != std::string::npos)
            call = Self() + "->" + method.calls;
        else
            call = Self() + "->" + method.calls + "(" + Arguments(params) + ")";
        Guarded(wrapper, method.params, ReturnResult(method.result, call));
        m_Wrappers.push_back(std::move(wrapper));
    }

    void AddFunction(const Method& function) {
        Wrapper wrapper;
        wrapper.name = function.name;
        wrapper.params = WireParams(function.params);
        wrapper.result = WireOf(function.result.kind);
        std::string call = function.calls.find('(') != std::string::npos || function.params.empty()
                               ? function.calls
                               : function.calls + "(" + Arguments(function.params) + ")";
        Guarded(wrapper, function.params, ReturnResult(function.result, call));
        m_Wrappers.push_back(std::move(wrapper));
    }

    void AddService() {
        const std::string& b = m_Bound.binding;
        Wrapper retain;
        retain.name = b + "_retain";
        retain.params = {{Wire::Address, "self"}};
        retain.body.push_back(SelfCheck(Wire::Void));
        Guarded(retain, {}, Self() + "->retain();");
        m_Wrappers.push_back(std::move(retain));

        Wrapper release;
        release.name = b + "_release";
        release.params = {{Wire::Address, "self"}};
        if (m_Bound.service.releaseIgnored) {
            release.body.push_back("// This service's use count only grows: nothing is released through here.");
            release.body.push_back("static_cast<void>(self);");
        } else {
            release.body.push_back(SelfCheck(Wire::Void));
            Guarded(release, {}, Self() + "->release();");
        }
        m_Wrappers.push_back(std::move(release));

        Wrapper upcast;
        upcast.name = b + "_upcast";
        upcast.params = {{Wire::Address, "self"}};
        upcast.result = Wire::Address;
        upcast.body.push_back("// Null stays null; otherwise the address of the client part inside the service.");
        upcast.body.push_back("return static_cast<void*>(static_cast<" + m_Bound.service.clientType + "*>(" + Self() + "));");
        m_Wrappers.push_back(std::move(upcast));

        for (const Slot& slot : m_Bound.slots) {
            AddSlotCall(slot, false);
            AddSlotCall(slot, true);
        }
        if (!m_Bound.slots.empty()) AddDirectorConnect();
    }

    // A class that declares its slots itself: the two wrappers of each slot and the connection.
    void AddDirector() {
        for (const Slot& slot : m_Bound.slots) {
            AddSlotCall(slot, false);
            AddSlotCall(slot, true);
        }
        AddDirectorConnect();
    }

    // Stores one entry per slot, in slot order, when the object is this class's director (a
    // run-time type test); otherwise, and for null, nothing changes and nothing is reported.
    void AddDirectorConnect() {
        const std::string director = DirectorName(m_Bound);
        Wrapper wrapper;
        wrapper.name = m_Bound.binding + "_director_connect";
        wrapper.params = {{Wire::Address, "self"}};
        std::string entries;
        for (const Slot& slot : m_Bound.slots) {
            wrapper.params.push_back({Wire::Address, slot.name});
            entries += (entries.empty() ? "" : ", ") + std::string("reinterpret_cast<") + director + "::Entry_" + slot.name +
                       ">(" + slot.name + ")";
        }
        wrapper.body.push_back("auto* director = dynamic_cast<" + director + "*>(" + Self() + ");");
        wrapper.body.push_back("if (director == nullptr) return;");
        wrapper.body.push_back("director->connect(" + entries + ");");
        m_Wrappers.push_back(std::move(wrapper));
    }

    // The two wrappers of a callback slot: the virtual call (a director's override runs) and
    // the class's own empty body.
    void AddSlotCall(const Slot& slot, bool base) {
        Wrapper wrapper;
        wrapper.name = m_Bound.binding + "_" + slot.name + (base ? "_base" : "");
        wrapper.params = {{Wire::Address, "self"}, {Wire::Address, "handle"}};
        for (const WireParam& wire : WireParams(slot.params)) wrapper.params.push_back(wire);
        wrapper.result = WireOf(slot.result.kind);
        wrapper.body.push_back(SelfCheck(wrapper.result));
        // A handle declared as a function pointer (a slot the class declares itself) needs the
        // reinterpreting cast; every other handle type is an object pointer.
        const bool functionHandle = slot.handleType.find('(') != std::string::npos;
        std::string handle = (functionHandle ? "reinterpret_cast<" : "static_cast<") + SlotHandleType(slot) + ">(handle)";
        std::string args = Arguments(slot.params);
        if (m_Bound.directorOwnSlots) {
            // Slots that only the director declares: the plain form reaches them on a director
            // (nothing on any other object), and the base form, after the same checks, does nothing.
            const std::string director = DirectorName(m_Bound);
            std::string statement = base ? "static_cast<void>(handle);"
                                         : "if (auto* director = dynamic_cast<" + director + "*>(" + Self() + ")) director->" +
                                               slot.name + "(" + handle + (args.empty() ? "" : ", " + args) + ");";
            Guarded(wrapper, slot.params, statement);
            m_Wrappers.push_back(std::move(wrapper));
            return;
        }
        std::string call = Self() + "->" + (base ? m_Bound.native + "::" : "") + slot.name + "(" + handle +
                           (args.empty() ? "" : ", " + args) + ")";
        Guarded(wrapper, slot.params, ReturnResult(slot.result, call));
        m_Wrappers.push_back(std::move(wrapper));
    }

    void AddOperation(const std::string& name, std::vector<WireParam> params, Wire result, const std::string& call,
                      bool checkSelf = true) {
        Wrapper wrapper;
        wrapper.name = name;
        wrapper.params = std::move(params);
        wrapper.result = result;
        if (checkSelf) wrapper.body.push_back(SelfCheck(result));
        std::string statement = result == Wire::Void ? call + ";" : "return " + call + ";";
        wrapper.body.push_back(statement);
        m_Wrappers.push_back(std::move(wrapper));
    }

    static Wire ElementWire(const ElementKind& element) {
        switch (element.kind) {
            case Kind::String: return Wire::Text;
            case Kind::Value: return Wire::Address;
            default: return Wire::Int32;
        }
    }

    void AddVectorOperations() {
        const std::string& b = m_Bound.binding;
        const std::string ops = "Operations_" + b + "::";
        const std::string texts = ", kTexts_" + b;
        Wire e = ElementWire(m_Bound.operations.element);
        const Wire A = Wire::Address, I = Wire::Int32;
        AddOperation(b + "_Clear", {{A, "self"}}, Wire::Void, ops + "Clear(self)");
        AddOperation(b + "_Add", {{A, "self"}, {e, "value"}}, Wire::Void, ops + "Add(self, value" + texts + ")");
        AddOperation(b + "_size", {{A, "self"}}, Wire::Count, ops + "Size(self)");
        AddOperation(b + "_capacity", {{A, "self"}}, Wire::Count, ops + "Capacity(self)");
        AddOperation(b + "_reserve", {{A, "self"}, {Wire::UInt32, "n"}}, Wire::Void, ops + "Reserve(self, n" + texts + ")");
        AddOperation("new_" + b, {}, A, ops + "New(" + texts.substr(2) + ")", false);
        AddOperation("new_" + b + "_copy", {{A, "other"}}, A, ops + "NewCopy(other" + texts + ")", false);
        AddOperation("new_" + b + "_capacity", {{I, "capacity"}}, A, ops + "NewCapacity(capacity" + texts + ")", false);
        AddOperation(b + "_getitemcopy", {{A, "self"}, {I, "index"}}, e, ops + "GetItemCopy(self, index" + texts + ")");
        AddOperation(b + "_getitem", {{A, "self"}, {I, "index"}}, e, ops + "GetItem(self, index" + texts + ")");
        AddOperation(b + "_setitem", {{A, "self"}, {I, "index"}, {e, "value"}}, Wire::Void,
                     ops + "SetItem(self, index, value" + texts + ")");
        AddOperation(b + "_AddRange", {{A, "self"}, {A, "values"}}, Wire::Void, ops + "AddRange(self, values" + texts + ")");
        AddOperation(b + "_GetRange", {{A, "self"}, {I, "index"}, {I, "count"}}, A,
                     ops + "GetRange(self, index, count" + texts + ")");
        AddOperation(b + "_Insert", {{A, "self"}, {I, "index"}, {e, "value"}}, Wire::Void,
                     ops + "Insert(self, index, value" + texts + ")");
        AddOperation(b + "_InsertRange", {{A, "self"}, {I, "index"}, {A, "values"}}, Wire::Void,
                     ops + "InsertRange(self, index, values" + texts + ")");
        AddOperation(b + "_RemoveAt", {{A, "self"}, {I, "index"}}, Wire::Void, ops + "RemoveAt(self, index" + texts + ")");
        AddOperation(b + "_RemoveRange", {{A, "self"}, {I, "index"}, {I, "count"}}, Wire::Void,
                     ops + "RemoveRange(self, index, count" + texts + ")");
        AddOperation(b + "_Repeat", {{e, "value"}, {I, "count"}}, A, ops + "Repeat(value, count" + texts + ")", false);
        AddOperation(b + "_Reverse", {{A, "self"}}, Wire::Void, ops + "Reverse(self)");
        AddOperation(b + "_Reverse_range", {{A, "self"}, {I, "index"}, {I, "count"}}, Wire::Void,
                     ops + "ReverseRange(self, index, count" + texts + ")");
        AddOperation(b + "_SetRange", {{A, "self"}, {I, "index"}, {A, "values"}}, Wire::Void,
                     ops + "SetRange(self, index, values" + texts + ")");
        if (m_Bound.operations.set == OperationSet::SearchableVector) {
            AddOperation(b + "_Contains", {{A, "self"}, {e, "value"}}, Wire::Truth, ops + "Contains(self, value" + texts + ")");
            AddOperation(b + "_IndexOf", {{A, "self"}, {e, "value"}}, Wire::Int32, ops + "IndexOf(self, value" + texts + ")");
            AddOperation(b + "_LastIndexOf", {{A, "self"}, {e, "value"}}, Wire::Int32,
                         ops + "LastIndexOf(self, value" + texts + ")");
            AddOperation(b + "_Remove", {{A, "self"}, {e, "value"}}, Wire::Truth, ops + "Remove(self, value" + texts + ")");
        }
        AddOperation("delete_" + b, {{A, "self"}}, Wire::Void, ops + "Delete(self)", false);
    }

    void AddMapOperations() {
        const std::string& b = m_Bound.binding;
        const std::string ops = "Operations_" + b + "::";
        const std::string texts = ", kTexts_" + b;
        Wire k = ElementWire(m_Bound.operations.key);
        Wire v = ElementWire(m_Bound.operations.element);
        const Wire A = Wire::Address;
        AddOperation("new_" + b, {}, A, ops + "New(" + texts.substr(2) + ")", false);
        AddOperation("new_" + b + "_copy", {{A, "other"}}, A, ops + "NewCopy(other" + texts + ")", false);
        AddOperation(b + "_size", {{A, "self"}}, Wire::Count, ops + "Size(self)");
        AddOperation(b + "_empty", {{A, "self"}}, Wire::Truth, ops + "Empty(self)");
        AddOperation(b + "_Clear", {{A, "self"}}, Wire::Void, ops + "Clear(self)");
        AddOperation(b + "_getitem", {{A, "self"}, {k, "key"}}, v, ops + "GetItem(self, key" + texts + ")");
        AddOperation(b + "_setitem", {{A, "self"}, {k, "key"}, {v, "value"}}, Wire::Void,
                     ops + "SetItem(self, key, value" + texts + ")");
        AddOperation(b + "_ContainsKey", {{A, "self"}, {k, "key"}}, Wire::Truth, ops + "ContainsKey(self, key" + texts + ")");
        AddOperation(b + "_Add", {{A, "self"}, {k, "key"}, {v, "value"}}, Wire::Void, ops + "Add(self, key, value" + texts + ")",
                     true);
        AddOperation(b + "_Remove", {{A, "self"}, {k, "key"}}, Wire::Truth, ops + "Remove(self, key" + texts + ")");
        AddOperation(b + "_create_iterator_begin", {{A, "self"}}, A, ops + "CreateIteratorBegin(self)");
        AddOperation(b + "_get_next_key", {{A, "self"}, {A, "iterator"}}, k, ops + "GetNextKey(self, iterator)");
        AddOperation(b + "_destroy_iterator", {{A, "self"}, {A, "iterator"}}, Wire::Void,
                     ops + "DestroyIterator(iterator)", false);
        AddOperation("delete_" + b, {{A, "self"}}, Wire::Void, ops + "Delete(self)", false);
    }

    const BoundClass& m_Bound;
    std::vector<Wrapper> m_Wrappers;
};

}  // namespace

std::vector<Wrapper> BuildWrappers(const BoundClass& bound) { return Builder(bound).Build(); }

std::string DirectorName(const BoundClass& bound) { return "svc::bind::Director_" + bound.binding; }

}  // namespace bindgen
