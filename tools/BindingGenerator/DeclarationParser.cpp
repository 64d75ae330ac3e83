#include "tools/BindingGenerator/DeclarationParser.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <sstream>
#include <utility>

namespace bindgen {

DeclarationError::DeclarationError(const std::string& path, int line, const std::string& message)
    : std::runtime_error(path + ":" + std::to_string(line) + ": " + message), m_Line(line) {}

namespace {

// The top-level template arguments of "name<a,b>"; empty for a type without them.
std::vector<std::string> TemplateArguments(const std::string& cppType) {
    std::vector<std::string> arguments;
    std::size_t open = cppType.find('<');
    if (open == std::string::npos || cppType.back() != '>') return arguments;
    int depth = 0;
    std::string current;
    for (std::size_t i = open + 1; i + 1 < cppType.size(); ++i) {
        char c = cppType[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (c == ',' && depth == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    arguments.push_back(current);
    return arguments;
}

}  // namespace

std::string DisplayType(const std::string& cppType) {
    // A map is spelled with its comparator.
    std::vector<std::string> arguments = TemplateArguments(cppType);
    if (cppType.rfind("std::map<", 0) == 0 && arguments.size() == 2)
        return DisplayType("std::map<" + arguments[0] + "," + arguments[1] + ",std::less<" + arguments[0] + ">>");
    std::string display;
    for (char c : cppType) {
        if (c == '<') {
            display += "< ";
        } else if (c == '>') {
            display += " >";
        } else {
            display += c;
        }
    }
    return display;
}

namespace {

bool IsIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// A C++ type name as the declarations write it: no blanks, balanced angle brackets.
bool IsTypeName(const std::string& text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == ':' || text[0] == '_'))
        return false;
    int depth = 0;
    for (char c : text) {
        if (c == '<') ++depth;
        if (c == '>' && --depth < 0) return false;
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '<' || c == '>' || c == ',' ||
              c == '*'))
            return false;
    }
    return depth == 0;
}

// The words of a line, with a "quoted text" kept as one word (quotes included).
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) break;
        std::size_t start = i;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') ++i;
            if (i < text.size()) ++i;
        } else {
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        }
        words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Drops a comment: '#' outside a quoted text.
std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

class Parser {
public:
    Parser(const std::string& path) : m_Path(path) {}

    Declaration Parse(const std::string& text) {
        m_Declaration.path = m_Path;
        m_Declaration.stem = StemOf(m_Path);
        std::istringstream lines(text);
        std::string raw;
        BoundClass* open = nullptr;
        ScriptEnum* openEnum = nullptr;
        while (std::getline(lines, raw)) {
            ++m_Line;
            std::string line = Trim(StripComment(raw));
            if (line.empty()) continue;
            std::vector<std::string> words = SplitWords(line);
            const std::string& clause = words[0];
            if (openEnum != nullptr) {
                if (clause == "end") {
                    Expect(words.size() == 1, "nothing after 'end'", line);
                    FinishEnum(*openEnum);
                    openEnum = nullptr;
                } else {
                    ParseEnumClause(*openEnum, words, line);
                }
                continue;
            }
            if (open == nullptr) {
                if (clause == "enum") {
                    Expect(words.size() == 2 && IsIdentifier(words[1]), "a binding name after 'enum'", line);
                    m_Declaration.enums.push_back({});
                    openEnum = &m_Declaration.enums.back();
                    openEnum->binding = words[1];
                    openEnum->line = m_Line;
                } else if (clause == "class") {
                    Expect(words.size() == 2 && IsIdentifier(words[1]), "a binding name after 'class'", line);
                    m_Declaration.classes.push_back({});
                    open = &m_Declaration.classes.back();
                    open->binding = words[1];
                    open->line = m_Line;
                } else if (clause == "uses") {
                    ParseUses(words, line);
                } else {
                    Fail("'class', 'enum' or 'uses'", clause);
                }
                continue;
            }
            if (clause == "end") {
                Expect(words.size() == 1, "nothing after 'end'", line);
                Finish(*open);
                open = nullptr;
            } else {
                ParseClause(*open, words, line);
            }
        }
        if (open != nullptr) throw DeclarationError(m_Path, m_Line, "expected 'end' of class " + open->binding);
        if (openEnum != nullptr) throw DeclarationError(m_Path, m_Line, "expected 'end' of enum " + openEnum->binding);
        if (m_Declaration.classes.empty() && m_Declaration.enums.empty())
            throw DeclarationError(m_Path, m_Line, "expected at least one 'class' or 'enum'");
        ResolveBridges();
        ResolveBases();
        return std::move(m_Declaration);
    }

private:
    static std::string StemOf(const std::string& path) {
        std::size_t slash = path.find_last_of('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string suffix = ".decl";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.resize(name.size() - suffix.size());
        return name;
    }

    [[noreturn]] void Fail(const std::string& expected, const std::string& found) {
        throw DeclarationError(m_Path, m_Line, "expected " + expected + ", found '" + found + "'");
    }
    void Expect(bool condition, const std::string& expected, const std::string& found) {
        if (!condition) Fail(expected, found);
    }

    void ParseUses(const std::vector<std::string>& words, const std::string& line) {
        // uses <native type> <binding> [from <stem>]
        Expect((words.size() == 3 || (words.size() == 5 && words[3] == "from")) && IsTypeName(words[1]) &&
                   IsIdentifier(words[2]),
               "'uses <native type> <binding> [from <declaration>]'", line);
        ProxyUse use{words[1], words[2], words.size() == 5 ? words[4] : words[2]};
        m_Declaration.uses.push_back(std::move(use));
    }

    void ParseClause(BoundClass& bound, const std::vector<std::string>& words, const std::string& line) {
        const std::string& clause = words[0];
        if (clause == "native") {
            // native <type> ["<display>"]: a type with a blank in its text (unsigned char) is given it.
            bool quoted = words.size() == 3 && words[2].size() >= 2 && words[2].front() == '"';
            Expect((words.size() == 2 || quoted) && IsTypeName(words[1]), "a C++ type after 'native'", line);
            bound.native = words[1];
            bound.nativeDisplay = quoted ? words[2].substr(1, words[2].size() - 2) : DisplayType(words[1]);
        } else if (clause == "include") {
            Expect(words.size() == 2, "one header path after 'include'", line);
            bound.includes.push_back(words[1]);
        } else if (clause == "script-include") {
            Expect(words.size() == 2, "one header path after 'script-include'", line);
            bound.scriptIncludes.push_back(words[1]);
        } else if (clause == "proxy") {
            Expect(words.size() == 2, "a script-level class name after 'proxy'", line);
            bound.proxy = words[1];
        } else if (clause == "base") {
            Expect(words.size() == 2 && IsIdentifier(words[1]), "the binding of the base record after 'base'", line);
            bound.baseBinding = words[1];
        } else if (clause == "new") {
            ParseConstructor(bound, line);
        } else if (clause == "delete") {
            Expect(words.size() == 1, "nothing after 'delete'", line);
            bound.hasDelete = true;
        } else if (clause == "field") {
            Expect(words.size() >= 3 && IsIdentifier(words[1]), "'field <name> <kind>'", line);
            Field field;
            field.name = words[1];
            field.line = m_Line;
            std::size_t next = 2;
            field.type = ParseType(words, next, /*result=*/false, line);
            if (next + 2 == words.size() && words[next] == "member" && IsIdentifier(words[next + 1])) {
                field.member = words[next + 1];
                next += 2;
            }
            Expect(next == words.size(), "the end of the line after the field's kind (or 'member <name>')", line);
            Expect(field.type.kind == Kind::String || field.type.kind == Kind::Bool || field.type.kind == Kind::Int32 ||
                       field.type.kind == Kind::Int64 || field.type.kind == Kind::Double || field.type.kind == Kind::Enum ||
                       field.type.kind == Kind::Byte || field.type.kind == Kind::Ref,
                   "a field kind (string, bool, int32, int64, double, byte, enum <type> or ref <type>)", line);
            bound.fields.push_back(std::move(field));
        } else if (clause == "method" || clause == "function") {
            Method method = ParseMethod(line, clause == "function");
            (clause == "function" ? bound.functions : bound.methods).push_back(std::move(method));
        } else if (clause == "service") {
            ParseService(bound, words, line);
        } else if (clause == "construct") {
            Expect(bound.hasService, "'service' before 'construct'", line);
            std::string rest = Trim(line.substr(clause.size()));
            Expect(rest.size() >= 2 && rest.front() == '(' && rest.back() == ')', "'construct (<C++ parameters>)'", line);
            bound.service.constructParams = Trim(rest.substr(1, rest.size() - 2));
        } else if (clause == "release") {
            Expect(bound.hasService && words.size() == 2 && words[1] == "ignored", "'release ignored' after 'service'", line);
            bound.service.releaseIgnored = true;
        } else if (clause == "bridge") {
            Expect(bound.hasService && words.size() == 2 && IsIdentifier(words[1]),
                   "'bridge <proxy binding>' after 'service'", line);
            bound.service.bridgeBase = words[1];
        } else if (clause == "director") {
            Expect(!bound.hasService && (words.size() == 1 || (words.size() == 2 && words[1] == "own")),
                   "'director' or 'director own', on a class without 'service'", line);
            bound.hasDirector = true;
            bound.directorOwnSlots = words.size() == 2;
        } else if (clause == "slot") {
            Expect(bound.hasService || bound.hasDirector, "'service' or 'director' before 'slot'", line);
            bound.slots.push_back(ParseSlot(line));
            if (bound.hasDirector)
                Expect(!bound.slots.back().handleType.empty(), "'handle \"<C++ type>\"' on a slot the class declares itself",
                       line);
        } else if (clause == "operations") {
            ParseOperations(bound, words, line);
        } else if (clause == "value-operators") {
            Expect(words.size() == 3 && words[1] == "hash" && IsIdentifier(words[2]), "'value-operators hash <method>'", line);
            bound.valueHash = words[2];
        } else {
            Fail("a clause (native, include, script-include, proxy, new, delete, field, method, function, service, "
                 "construct, release, bridge, director, slot, operations, value-operators or end)",
                 clause);
        }
    }

    // <kind> [<type> ["display"]]; `next` moves past what was read.
    TypeUse ParseType(const std::vector<std::string>& words, std::size_t& next, bool result, const std::string& line) {
        Expect(next < words.size(), "a kind", line);
        const std::string& word = words[next++];
        TypeUse type;
        static const std::pair<const char*, Kind> kSimple[] = {
            {"string", Kind::String}, {"bool", Kind::Bool},     {"int32", Kind::Int32},   {"uint32", Kind::UInt32},
            {"int64", Kind::Int64},   {"float", Kind::Float},   {"double", Kind::Double}, {"byte", Kind::Byte},
            {"size", Kind::Size},     {"void", Kind::Void},
        };
        for (const auto& [name, kind] : kSimple) {
            if (word == name) {
                type.kind = kind;
                if (kind == Kind::Void && !result) Fail("a parameter kind", word);
                if (kind == Kind::Size && !result) Fail("a parameter kind (size is a result kind)", word);
                return type;
            }
        }
        static const std::pair<const char*, Kind> kNamed[] = {
            {"enum", Kind::Enum}, {"ref", Kind::Ref},         {"mutref", Kind::MutRef},        {"value", Kind::Value},
            {"ptr", Kind::Ptr},   {"new", Kind::New},         {"borrowed", Kind::Borrowed}, {"reference", Kind::Reference},
        };
        for (const auto& [name, kind] : kNamed) {
            if (word != name) continue;
            bool resultOnly = kind == Kind::New || kind == Kind::Borrowed || kind == Kind::Reference;
            bool paramOnly = kind == Kind::Ref || kind == Kind::MutRef || kind == Kind::Value || kind == Kind::Ptr;
            if (resultOnly && !result) Fail("a parameter kind (" + word + " is a result kind)", word);
            if (paramOnly && result) Fail("a result kind (" + word + " is a parameter kind)", word);
            type.kind = kind;
            Expect(next < words.size() && IsTypeName(words[next]), "a C++ type after '" + word + "'", line);
            type.cppType = words[next++];
            type.display = DisplayType(type.cppType);
            if (next < words.size() && words[next].size() >= 2 && words[next].front() == '"') {
                type.display = words[next].substr(1, words[next].size() - 2);
                ++next;
            }
            return type;
        }
        Fail(result ? "a result kind" : "a parameter kind", word);
    }

    // The text between the first '(' and its ')', split at the commas outside brackets.
    std::vector<std::string> ParameterTexts(const std::string& line, std::size_t& end) {
        std::size_t open = line.find('(');
        Expect(open != std::string::npos, "'(' and the parameters", line);
        int depth = 0;
        std::vector<std::string> texts;
        std::string current;
        for (std::size_t i = open + 1; i < line.size(); ++i) {
            char c = line[i];
            if (c == ')' && depth == 0) {
                end = i + 1;
                if (!Trim(current).empty() || !texts.empty()) texts.push_back(Trim(current));
                return texts;
            }
            if (c == '<' || c == '(') ++depth;
            if (c == '>' || c == ')') --depth;
            if (c == ',' && depth == 0) {
                texts.push_back(Trim(current));
                current.clear();
            } else {
                current += c;
            }
        }
        Fail("')' closing the parameters", line);
    }

    std::vector<Param> ParseParams(const std::vector<std::string>& texts, bool slot, std::vector<bool>* byValue) {
        std::vector<Param> params;
        for (const std::string& text : texts) {
            std::vector<std::string> words = SplitWords(text);
            Expect(!words.empty(), "a parameter", text);
            Param param;
            std::size_t next = 0;
            bool stringByValue = false;
            if (slot && words[0] == "string-value") {
                words[0] = "string";
                stringByValue = true;
            }
            if (words[0] == "callback" || words[0] == "relayed-callback") {
                // callback <slot> <name>: resolved against the class's binding service at the end.
                // A relayed one reaches its slot on the calling thread (Bindings/native/CallingThreadRelay.h).
                Expect(!slot && words.size() == 3 && IsIdentifier(words[1]) && IsIdentifier(words[2]),
                       "'callback <slot> <name>' (a method parameter)", text);
                param.type.kind = Kind::Callback;
                param.type.relayed = words[0] == "relayed-callback";
                param.type.slot = words[1];
                param.name = words[2];
                param.line = m_Line;
                params.push_back(std::move(param));
                if (byValue != nullptr) byValue->push_back(false);
                continue;
            }
            if (words[0] == "keep") {
                // keep <parameter>: a strong handle of an earlier record parameter's proxy.
                Expect(!slot && words.size() == 2 && IsIdentifier(words[1]), "'keep <parameter>' (a method parameter)", text);
                bool earlierRecord = false;
                for (const Param& earlier : params)
                    earlierRecord |= earlier.name == words[1] &&
                                     (earlier.type.kind == Kind::Ptr || earlier.type.kind == Kind::Ref || earlier.type.kind == Kind::MutRef);
                Expect(earlierRecord, "an earlier record parameter " + words[1] + " to keep", text);
                param.type.kind = Kind::Keep;
                param.type.kept = words[1];
                param.name = words[1] + "Kept";
                param.line = m_Line;
                params.push_back(std::move(param));
                if (byValue != nullptr) byValue->push_back(false);
                continue;
            }
            if (words[0] == "absent") {
                Expect(!slot && words.size() == 2 && IsIdentifier(words[1]), "'absent <name>' (a method parameter)", text);
                param.type.kind = Kind::Absent;
                param.name = words[1];
                param.line = m_Line;
                params.push_back(std::move(param));
                if (byValue != nullptr) byValue->push_back(false);
                continue;
            }
            param.type = ParseType(words, next, false, text);
            Expect(next + 1 == words.size() && IsIdentifier(words[next]), "'<kind> [<type>] <name>'", text);
            param.name = words[next];
            if (slot && param.type.kind == Kind::Ptr) Fail("a slot parameter kind", "ptr");
            params.push_back(std::move(param));
            if (byValue != nullptr) byValue->push_back(stringByValue);
        }
        for (const Param& keep : params) {
            if (keep.type.kind != Kind::Keep) continue;
            for (Param& call : params)
                if (call.type.kind == Kind::Callback || call.type.kind == Kind::Absent) call.type.keptBy = keep.name;
        }
        return params;
    }

    Method ParseMethod(const std::string& line, bool isFunction) {
        Method method;
        method.isFunction = isFunction;
        method.line = m_Line;
        std::vector<std::string> head = SplitWords(line.substr(0, line.find('(')));
        Expect(head.size() == 2 && IsIdentifier(head[1]), std::string("'") + (isFunction ? "function" : "method") + " <name> (...)'",
               line);
        method.name = head[1];
        std::size_t end = 0;
        method.params = ParseParams(ParameterTexts(line, end), false, nullptr);
        std::string rest = line.substr(end);
        // `calls` takes the rest of the line.
        std::size_t callsAt = FindWord(rest, "calls");
        if (callsAt != std::string::npos) {
            method.calls = Trim(rest.substr(callsAt + 5));
            Expect(!method.calls.empty(), "a native member or expression after 'calls'", line);
            std::vector<std::string> tail = SplitWords(method.calls);
            bool optionAfter = tail.back() == "noproxy" || (tail.size() >= 2 && tail[tail.size() - 2] == "as");
            Expect(!optionAfter, "'as' and 'noproxy' before 'calls', which takes the rest of the line", method.calls);
            rest = rest.substr(0, callsAt);
        }
        std::vector<std::string> words = SplitWords(rest);
        Expect(!words.empty() && words[0] == "->", "'->' and the result after the parameters",
               words.empty() ? std::string("the end of the line") : words[0]);
        std::size_t next = 1;
        method.result = ParseType(words, next, true, line);
        while (next < words.size()) {
            if (words[next] == "as" && next + 1 < words.size() && IsIdentifier(words[next + 1])) {
                method.proxyName = words[next + 1];
                next += 2;
            } else if (words[next] == "noproxy") {
                method.inProxy = false;
                ++next;
            } else {
                Fail("'as <name>', 'noproxy' or 'calls <expression>'", words[next]);
            }
        }
        if (isFunction) Expect(!method.calls.empty(), "'calls <expression>' on a function", line);
        return method;
    }

    static std::size_t FindWord(const std::string& text, const std::string& word) {
        std::size_t at = 0;
        while ((at = text.find(word, at)) != std::string::npos) {
            bool startOk = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
            bool endOk = at + word.size() == text.size() || std::isspace(static_cast<unsigned char>(text[at + word.size()]));
            if (startOk && endOk) return at;
            at += word.size();
        }
        return std::string::npos;
    }

    void ParseConstructor(BoundClass& bound, const std::string& line) {
        Constructor constructor;
        constructor.line = m_Line;
        std::vector<std::string> head = SplitWords(line.substr(0, line.find('(')));
        Expect(head.size() == 1 || (head.size() == 2 && head[1].size() > 1 && head[1][0] == '_' && IsIdentifier(head[1])),
               "'new [_<suffix>] (...)'", line);
        if (head.size() == 2) constructor.suffix = head[1];
        std::size_t end = 0;
        constructor.params = ParseParams(ParameterTexts(line, end), false, nullptr);
        std::string rest = Trim(line.substr(end));
        if (!rest.empty()) {
            std::size_t callsAt = FindWord(rest, "calls");
            Expect(callsAt == 0 && rest.size() > 6, "'calls <expression>' or the end of the line", rest);
            constructor.calls = Trim(rest.substr(5));
        }
        for (const Constructor& other : bound.constructors)
            if (other.suffix == constructor.suffix) Fail("a suffix that no other 'new' of the class has", line);
        bound.constructors.push_back(std::move(constructor));
    }

    void ParseService(BoundClass& bound, const std::vector<std::string>& words, const std::string& line) {
        // service <client type> client-first|service-first named "<Name>"
        Expect(words.size() == 5 && IsTypeName(words[1]) && (words[2] == "client-first" || words[2] == "service-first") &&
                   words[3] == "named" && words[4].size() > 2 && words[4].front() == '"',
               "'service <client type> client-first|service-first named \"<Name>\"'", line);
        bound.hasService = true;
        bound.service.clientType = words[1];
        bound.service.clientFirst = words[2] == "client-first";
        bound.service.name = words[4].substr(1, words[4].size() - 2);
        bound.service.line = m_Line;
    }

    Slot ParseSlot(const std::string& line) {
        Slot slot;
        slot.line = m_Line;
        std::vector<std::string> head = SplitWords(line.substr(0, line.find('(')));
        Expect(head.size() == 2 && IsIdentifier(head[1]), "'slot <name> (...)'", line);
        slot.name = head[1];
        std::size_t end = 0;
        slot.params = ParseParams(ParameterTexts(line, end), true, &slot.byValue);
        std::vector<std::string> words = SplitWords(line.substr(end));
        std::size_t next = 0;
        if (next < words.size() && words[next] == "->") {
            Expect(next + 1 < words.size() && (words[next + 1] == "bool" || words[next + 1] == "string"),
                   "'-> bool' or '-> string'", line.substr(end));
            slot.result.kind = words[next + 1] == "bool" ? Kind::Bool : Kind::String;
            next += 2;
        }
        while (next < words.size()) {
            if (words[next] == "event" && next + 1 < words.size() && IsIdentifier(words[next + 1])) {
                slot.event = words[next + 1];
            } else if (words[next] == "handle" && next + 1 < words.size() && words[next + 1].size() > 2 &&
                       words[next + 1].front() == '"') {
                slot.handleType = words[next + 1].substr(1, words[next + 1].size() - 2);
            } else {
                Fail("'event <Name>', 'handle \"<C++ type>\"' or the end of the line", words[next]);
            }
            next += 2;
        }
        return slot;
    }

    ElementKind ParseElement(const std::vector<std::string>& words, std::size_t& next, const std::string& line,
                             bool key) {
        Expect(next < words.size(), "an element kind", line);
        const std::string& word = words[next++];
        ElementKind element;
        if (word == "string") {
            element.kind = Kind::String;
        } else if (word == "byte" && !key) {
            element.kind = Kind::Byte;
        } else if (word == "int32" && !key) {
            element.kind = Kind::Int32;
        } else if (word == "permission-level" && !key) {
            element.kind = Kind::Int32;
            element.permissionLevel = true;
        } else if (word == "enum" || (word == "object" && !key)) {
            element.kind = word == "enum" ? Kind::Enum : Kind::Value;
            Expect(next < words.size() && IsTypeName(words[next]), "a C++ type after '" + word + "'", line);
            element.cppType = words[next++];
            element.display = DisplayType(element.cppType);
        } else {
            Fail(key ? "a key kind (string or enum <type>)" : "an element kind (string, byte, int32, enum <type> or object <type>)",
                 word);
        }
        return element;
    }

    void ParseOperations(BoundClass& bound, const std::vector<std::string>& words, const std::string& line) {
        Expect(words.size() >= 2, "'vector', 'searchable-vector' or 'map' after 'operations'", line);
        Operations& operations = bound.operations;
        operations.line = m_Line;
        std::size_t next = 2;
        if (words[1] == "vector" || words[1] == "searchable-vector") {
            operations.set = words[1] == "vector" ? OperationSet::Vector : OperationSet::SearchableVector;
            operations.element = ParseElement(words, next, line, false);
            if (operations.set == OperationSet::SearchableVector)
                Expect(operations.element.kind == Kind::String || operations.element.kind == Kind::Byte,
                       "a string or byte element for a searchable vector", line);
            Expect(operations.element.kind != Kind::Int32, "an element kind (string, byte, enum <type> or object <type>)",
                   line);
            Expect(!operations.element.permissionLevel, "an element kind (string, byte, enum <type> or object <type>)",
                   line);
        } else if (words[1] == "map") {
            operations.set = OperationSet::Map;
            operations.key = ParseElement(words, next, line, true);
            operations.element = ParseElement(words, next, line, false);
            Expect(operations.element.kind != Kind::Byte, "a map value kind (string, int32, permission-level or object <type>)",
                   line);
        } else {
            Fail("'vector', 'searchable-vector' or 'map'", words[1]);
        }
        Expect(next == words.size(), "the end of the line", line);
    }

    void ParseEnumClause(ScriptEnum& scriptEnum, const std::vector<std::string>& words, const std::string& line) {
        const std::string& clause = words[0];
        if (clause == "native") {
            Expect(words.size() == 2 && IsTypeName(words[1]), "a C++ type after 'native'", line);
            scriptEnum.native = words[1];
        } else if (clause == "proxy") {
            Expect(words.size() == 2, "a script-level enumeration name after 'proxy'", line);
            scriptEnum.proxy = words[1];
        } else if (clause == "value") {
            Expect(words.size() == 3 && IsIdentifier(words[1]), "'value <name> <number>'", line);
            EnumValue value;
            value.name = words[1];
            std::size_t used = 0;
            try {
                value.value = std::stoll(words[2], &used);
            } catch (const std::exception&) {
                used = 0;
            }
            Expect(used == words[2].size() && value.value >= INT32_MIN && value.value <= INT32_MAX, "a 32-bit number", words[2]);
            scriptEnum.values.push_back(std::move(value));
        } else {
            Fail("an enumeration clause (native, proxy, value or end)", clause);
        }
    }

    void FinishEnum(const ScriptEnum& scriptEnum) {
        if (scriptEnum.native.empty() || scriptEnum.proxy.empty() || scriptEnum.values.empty())
            throw DeclarationError(m_Path, scriptEnum.line,
                                   "expected 'native', 'proxy' and at least one 'value' in enum " + scriptEnum.binding);
    }

    // A bridge needs its base proxy in the file and an event for every slot; a callback parameter
    // needs a bridged service of its class with that slot.
    void ResolveBridges() {
        for (const BoundClass& bound : m_Declaration.classes) {
            if (!bound.hasService || bound.service.bridgeBase.empty()) continue;
            bool baseFound = false;
            for (const BoundClass& other : m_Declaration.classes)
                baseFound |= other.binding == bound.service.bridgeBase && !other.proxy.empty() &&
                             other.native == bound.service.clientType;
            if (!baseFound)
                throw DeclarationError(m_Path, bound.service.line,
                                       "expected a class " + bound.service.bridgeBase + " over " + bound.service.clientType +
                                           " with a proxy in this file: the bridge derives from it");
            for (const Slot& slot : bound.slots)
                if (slot.event.empty())
                    throw DeclarationError(m_Path, slot.line, "expected 'event <Name>' on the slots of a bridged service");
        }
        for (BoundClass& bound : m_Declaration.classes) {
            for (Method& method : bound.methods) {
                for (Param& param : method.params) {
                    if (param.type.kind != Kind::Callback) continue;
                    // A proxy member needs the bridge (its delegates); a wrapper without one binds
                    // to any service over the class.
                    const BoundClass* service = nullptr;
                    for (const BoundClass& other : m_Declaration.classes)
                        if (other.hasService && other.service.clientType == bound.native &&
                            (!other.service.bridgeBase.empty() || !method.inProxy))
                            service = &other;
                    // A class that declares its slots itself binds to its own director.
                    if (service == nullptr && bound.hasDirector) service = &bound;
                    if (service == nullptr)
                        throw DeclarationError(m_Path, param.line,
                                               "expected a bridged service over " + bound.native + " in this file for callback " +
                                                   param.name);
                    const Slot* found = nullptr;
                    for (const Slot& slot : service->slots)
                        if (slot.name == param.type.slot) found = &slot;
                    if (found == nullptr)
                        throw DeclarationError(m_Path, param.line,
                                               "expected a slot " + param.type.slot + " of " + service->native);
                    param.type.service = service->binding;
                    // Slots only the director declares are bound on the director (the class's
                    // constructors make nothing else).
                    param.type.serviceNative =
                        service->directorOwnSlots ? "svc::bind::Director_" + service->binding : service->native;
                    param.type.event = found->event;
                }
            }
        }
    }

    // A derived record names a record of the file with a proxy; it takes that class's native type.
    void ResolveBases() {
        for (BoundClass& bound : m_Declaration.classes) {
            if (bound.baseBinding.empty()) continue;
            const BoundClass* base = nullptr;
            for (const BoundClass& other : m_Declaration.classes)
                if (other.binding == bound.baseBinding && !other.proxy.empty() && other.baseBinding.empty()) base = &other;
            if (base == nullptr || bound.proxy.empty() || bound.hasService)
                throw DeclarationError(m_Path, bound.line,
                                       "expected a record " + bound.baseBinding + " with a proxy in this file as the base of " +
                                           bound.binding);
            bound.baseNative = base->native;
        }
    }

    void Finish(const BoundClass& bound) {
        if (bound.native.empty()) throw DeclarationError(m_Path, bound.line, "expected 'native <type>' in class " + bound.binding);
        if (bound.operations.set != OperationSet::None &&
            (!bound.constructors.empty() || bound.hasDelete || !bound.methods.empty() || !bound.fields.empty()))
            throw DeclarationError(m_Path, bound.operations.line,
                                   "expected no 'new', 'delete', 'field' or 'method' beside 'operations': the set has them");
    }

    std::string m_Path;
    int m_Line = 0;
    Declaration m_Declaration;
};

}  // namespace

Declaration ParseDeclaration(const std::string& text, const std::string& path) { return Parser(path).Parse(text); }

}  // namespace bindgen
