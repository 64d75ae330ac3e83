/*
 * Turns a token list into a syntax tree held by a Module, by recursive descent with one method per
 * grammar rule. The rules share one cursor, m_Pos, and on success leave it on the first token
 * after what they read. A rule that fails records the error through Fail and returns false or
 * null, which its callers pass up until Run stops. Finished structs go into the module at once,
 * because later type tests look them up there; a struct must therefore come before its first use.
 * Variable and function names are stored as text and are not resolved here.
 */
#include "Platform/Metal/Language/Parser.h"

#include <cstdlib>

namespace msl
{
namespace
{
// Words of the language that the subset leaves out.
const char* const kUnsupportedWords[] = {"for",   "while",    "do",       "switch", "case",     "break",
                                         "continue", "goto",  "typedef",  "template", "class", "union",
                                         "enum",  "sizeof",   "namespace", "static_assert", "kernel", "discard"};

// Operators of the subset by binding strength, weakest first; the others are
// recognised only to be refused.
struct BinaryLevel
{
    // Rows with fewer than four operators are filled up with null pointers, so readers must test
    // for null before comparing.
    const char* operators[4];
};
// The row index is the level that Binary works at, so row order alone sets precedence: "||" is
// level 0 and "*" is level 5. Moving a row changes how expressions group.
const BinaryLevel kBinaryLevels[] = {
    {{"||"}}, {{"&&"}}, {{"==", "!="}}, {{"<", ">", "<=", ">="}}, {{"+", "-"}}, {{"*", "/", "%"}},
};
// Binary tests these at every level. Without that, "a | b" would end the expression after a and
// give a misleading error about the next token.
const char* const kUnsupportedOperators[] = {"|", "^", "&", "<<", ">>", "->", "::", "~"};
// The matching spelling is copied into the text of the Assign node, which is how "+=" is later
// told from "=".
const char* const kAssignOperators[] = {"=", "+=", "-=", "*=", "/="};
const char* const kUnsupportedAssignOperators[] = {"%=", "&=", "|=", "^=", "<<=", ">>="};

// Good for one run over one token list. The list must not be empty and must end with an End token,
// since the cursor relies on it to stop.
class Parser
{
public:
    Parser(const std::vector<Token>& tokens, Module& module, Diagnostic& error)
        : m_Tokens(tokens), m_Module(module), m_Error(error)
    {
    }

    // Each successful TopLevel call consumes at least one token, so the loop ends. After a failure
    // the module still holds the declarations completed before the error.
    bool Run()
    {
        while (Current().kind != TokenKind::End)
        {
            if (!TopLevel())
                return false;
        }
        return true;
    }

private:
    // The index needs no range check because Next refuses to step past the End token.
    const Token& Current() const { return m_Tokens[m_Pos]; }
    // Looking past the end gives the last token. With 5 tokens and the cursor at 4, Ahead(2) asks
    // for index 6 and gets token 4, so callers can look ahead without checking the length.
    const Token& Ahead(size_t n) const
    {
        const size_t index = m_Pos + n;
        return index < m_Tokens.size() ? m_Tokens[index] : m_Tokens.back();
    }
    // Staying put on End lets rules call this freely near the end of the program; they then see
    // End again and report it.
    void Next()
    {
        if (Current().kind != TokenKind::End)
            ++m_Pos;
    }

    // Only the first error is kept, so an outer rule cannot overwrite the more exact message of an
    // inner one. The result is false in either case, which lets bool rules write "return
    // Fail(...)"; rules that return pointers call it and then return null.
    bool Fail(const Token& at, const std::string& message)
    {
        if (m_Failed)
            return false;
        m_Failed = true;
        m_Error.line = at.line;
        m_Error.column = at.column;
        m_Error.message = message;
        return false;
    }

    // The End token gets words of its own instead of quoted text.
    static std::string Describe(const Token& token)
    {
        return token.kind == TokenKind::End ? std::string("end of program") : "'" + token.text + "'";
    }

    // The cursor moves only on a match, so the error points at the offending token.
    bool Expect(const char* punct)
    {
        if (!Current().IsPunct(punct))
            return Fail(Current(), std::string("expected '") + punct + "' before " + Describe(Current()));
        Next();
        return true;
    }

    // On failure name is left unchanged and the cursor stays where it was.
    bool ExpectIdentifier(std::string& name)
    {
        if (Current().kind != TokenKind::Identifier)
            return Fail(Current(), "expected an identifier before " + Describe(Current()));
        name = Current().text;
        Next();
        return true;
    }

    // True means the word may be used. It is called where a declaration, a statement or a primary
    // expression begins, so that "for" is reported as unsupported and not as a strange name or
    // type.
    bool RefuseUnsupportedWord(const Token& token)
    {
        for (const char* word : kUnsupportedWords)
            if (token.IsWord(word))
                return Fail(token, "'" + token.text + "' is not supported");
        return true;
    }

    // A type name starts here (built-in or a declared struct).
    bool StartsType(const Token& token) const
    {
        if (token.kind != TokenKind::Identifier)
            return false;
        // Needed only as an output argument; just the yes or no answer of ParseTypeName matters
        // here.
        Type type;
        return ParseTypeName(token.text, type) || m_Module.FindStruct(token.text) >= 0;
    }

    // Reads an optional const, a type name and, for textures, the sampled type in angle brackets.
    // The const is skipped and leaves no trace in type, so callers that care about it must look at
    // the token first.
    bool ParseType(Type& type)
    {
        if (Current().IsWord("const"))
            Next();
        const Token& token = Current();
        if (token.kind != TokenKind::Identifier)
            return Fail(token, "expected a type before " + Describe(token));
        // Trying structs before built-in names cannot hide a built-in type, because Struct refuses
        // a name that ParseTypeName knows.
        const int structIndex = m_Module.FindStruct(token.text);
        if (structIndex >= 0)
        {
            type = Type::Struct(structIndex);
            Next();
            return true;
        }
        if (!ParseTypeName(token.text, type))
            return Fail(token, "unknown type name '" + token.text + "'");
        Next();
        if (type.base == BaseType::Texture2D || type.base == BaseType::TextureCube)
        {
            // The sampled type: float or half, both read as floats.
            if (!Expect("<"))
                return false;
            // The choice between float and half is checked but not stored, so both spellings give
            // the same Type.
            if (!Current().IsWord("float") && !Current().IsWord("half"))
                return Fail(Current(), "textures of " + Describe(Current()) + " are not supported");
            Next();
            // Catches a second argument, as in "<float, access::read>", before Expect would give a
            // vaguer message.
            if (Current().IsPunct(","))
                return Fail(Current(), "texture access qualifiers are not supported");
            return Expect(">");
        }
        if (Current().IsPunct("<"))
            return Fail(Current(), "template arguments are not supported");
        return true;
    }

    // Reads zero or more "[[...]]" groups, each with a comma-separated list, into one vector.
    // "[[flat, color(0)]]" and "[[flat]] [[color(0)]]" give the same result, and with no group the
    // call succeeds and adds nothing.
    bool ParseAttributes(std::vector<Attribute>& attributes)
    {
        while (Current().kind == TokenKind::AttributeOpen)
        {
            Next();
            for (;;)
            {
                const Token& name = Current();
                std::string word;
                if (!ExpectIdentifier(word))
                    return false;
                Attribute attribute;
                bool takesIndex = false;
                bool takesName = false;
                // The comma operator joins both assignments into the single statement that an
                // unbraced branch takes; a semicolon in its place would break the else chain.
                if (word == "attribute")
                    attribute.kind = Attribute::kAttribute, takesIndex = true;
                else if (word == "position")
                    attribute.kind = Attribute::kPosition;
                else if (word == "point_size")
                    attribute.kind = Attribute::kPointSize;
                else if (word == "color")
                    attribute.kind = Attribute::kColor, takesIndex = true;
                else if (word == "stage_in")
                    attribute.kind = Attribute::kStageIn;
                else if (word == "buffer")
                    attribute.kind = Attribute::kBuffer, takesIndex = true;
                else if (word == "texture")
                    attribute.kind = Attribute::kTexture, takesIndex = true;
                else if (word == "sampler")
                    attribute.kind = Attribute::kSampler, takesIndex = true;
                else if (word == "user")
                    attribute.kind = Attribute::kUser, takesName = true;
                else if (word == "flat")
                    attribute.kind = Attribute::kFlat;
                else
                    return Fail(name, "attribute '" + word + "' is not supported");
                if (takesIndex || takesName)
                {
                    if (!Expect("("))
                        return false;
                    if (takesIndex)
                    {
                        const Token& number = Current();
                        if (number.kind != TokenKind::IntNumber)
                            return Fail(number, "attribute '" + word + "' needs an integer index");
                        // strtoul returns its largest value when a number is too big, so an
                        // overlong index still fails the range test below. The cast to int comes
                        // only after that test.
                        const unsigned long value = std::strtoul(number.text.c_str(), nullptr, 10);
                        // One limit serves all indexed attributes: 30 is accepted, 31 is an error.
                        if (value > 30)
                            return Fail(number, "index " + number.text + " of attribute '" + word +
                                                    "' is out of range");
                        attribute.index = static_cast<int>(value);
                        Next();
                    }
                    else
                    {
                        // The name in user(...) must be an identifier but is then dropped; the
                        // attribute keeps only its kind.
                        std::string ignored;
                        if (!ExpectIdentifier(ignored))
                            return false;
                    }
                    if (!Expect(")"))
                        return false;
                }
                attributes.push_back(attribute);
                if (!Current().IsPunct(","))
                    break;
                Next();
            }
            if (Current().kind != TokenKind::AttributeClose)
                return Fail(Current(), "expected ']]' before " + Describe(Current()));
            Next();
        }
        return true;
    }

    // One attribute at most is kept per declaration; a second is an error.
    bool SingleAttribute(const Token& at, Attribute& attribute)
    {
        std::vector<Attribute> attributes;
        if (!ParseAttributes(attributes))
            return false;
        if (attributes.size() > 1)
            return Fail(at, "more than one attribute on one declaration is not supported");
        // With none written, the caller's attribute is reset to a default one.
        attribute = attributes.empty() ? Attribute{} : attributes[0];
        return true;
    }

    // Picks the rule by the first token and reads one declaration. Whatever matches no earlier
    // case is taken as a function, so the refusals must come before that last call.
    bool TopLevel()
    {
        const Token& token = Current();
        if (token.kind == TokenKind::Include)
        {
            // The accepted include is consumed without adding anything to the module.
            if (token.text != "metal_stdlib")
                return Fail(token, "'" + token.text + "' file not found");
            Next();
            return true;
        }
        if (token.IsWord("using"))
        {
            Next();
            // The directive is checked word by word and then forgotten; it does not affect how
            // names are read.
            if (!Current().IsWord("namespace"))
                return Fail(Current(), "only 'using namespace metal;' is supported");
            Next();
            if (!Current().IsWord("metal"))
                return Fail(Current(), "only 'using namespace metal;' is supported");
            Next();
            return Expect(";");
        }
        if (token.IsWord("struct"))
            return Struct();
        if (!RefuseUnsupportedWord(token))
            return false;
        // Without this test the address space word would reach ParseType and be reported as an
        // unknown type.
        if (token.IsWord("constant") || token.IsWord("device"))
            return Fail(token, "program-scope variables are not supported");
        return FunctionDeclaration();
    }

    // The struct is added to the module only after its closing "};", so a member of the struct's
    // own type is refused by ParseType as an unknown type name.
    bool Struct()
    {
        const Token& keyword = Current();
        Next();
        StructDecl decl;
        decl.line = keyword.line;
        const Token& nameToken = Current();
        if (!ExpectIdentifier(decl.name))
            return false;
        Type existing;
        // Struct names must differ both from earlier structs and from built-in types, which is
        // what lets ParseType look in either set first.
        if (m_Module.FindStruct(decl.name) >= 0 || ParseTypeName(decl.name, existing))
            return Fail(nameToken, "redefinition of '" + decl.name + "'");
        if (!Expect("{"))
            return false;
        while (!Current().IsPunct("}"))
        {
            if (Current().kind == TokenKind::End)
                return Fail(Current(), "expected '}' at end of struct");
            StructMember member;
            member.line = Current().line;
            member.column = Current().column;
            if (!ParseType(member.type))
                return false;
            if (member.type.IsResource())
                return Fail(Current(), "resource members of structs are not supported");
            if (member.type.IsVoid())
                return Fail(Current(), "a struct member cannot be void");
            const Token& memberToken = Current();
            if (!ExpectIdentifier(member.name))
                return false;
            // Compares with the members read so far, so the error falls on the second of two equal
            // names.
            for (const StructMember& other : decl.members)
                if (other.name == member.name)
                    return Fail(memberToken, "duplicate member '" + member.name + "'");
            if (Current().IsPunct("["))
                return Fail(Current(), "arrays are not supported");
            if (!SingleAttribute(memberToken, member.attribute))
                return false;
            if (!Expect(";"))
                return false;
            decl.members.push_back(member);
        }
        Next();
        if (!Expect(";"))
            return false;
        // Tested after the closing tokens, but the error points back at the struct's name.
        if (decl.members.empty())
            return Fail(nameToken, "empty structs are not supported");
        // Structs are only ever appended. Types refer to them by index, so reordering or removing
        // entries would break Type values already made.
        m_Module.structs.push_back(std::move(decl));
        return true;
    }

    // Handles both prototypes and definitions, which differ only in whether body is set.
    bool FunctionDeclaration()
    {
        Function function;
        function.line = Current().line;
        function.column = Current().column;
        // Qualifiers may come in any order. The stage words are recorded, while inline and static
        // are accepted and dropped.
        for (;;)
        {
            if (Current().IsWord("vertex"))
                function.stage = Stage::Vertex;
            else if (Current().IsWord("fragment"))
                function.stage = Stage::Fragment;
            else if (!Current().IsWord("inline") && !Current().IsWord("static"))
                break;
            Next();
        }
        if (!ParseType(function.returnType))
            return false;
        if (function.returnType.IsResource())
            return Fail(Current(), "functions cannot return resources");
        if (!ExpectIdentifier(function.name))
            return false;
        if (!Expect("("))
            return false;
        // The second token decides: "(void)" is an empty list, while void followed by anything
        // else is read as a parameter's type.
        if (Current().IsWord("void") && Ahead(1).IsPunct(")"))
            Next();
        while (!Current().IsPunct(")"))
        {
            // A comma is required before each parameter but the first. Once it is read a parameter
            // must follow, so "(float a,)" fails in ParseType at the closing parenthesis.
            if (!function.parameters.empty() && !Expect(","))
                return false;
            Parameter parameter;
            // The position is taken before the address space word, so later messages can point at
            // the start of the whole parameter.
            parameter.line = Current().line;
            parameter.column = Current().column;
            // At most one address space word is read, and it comes before any const, which
            // ParseType skips. With none, space keeps its default.
            if (Current().IsWord("constant"))
                parameter.space = AddressSpace::Constant, Next();
            else if (Current().IsWord("device"))
                parameter.space = AddressSpace::Device, Next();
            else if (Current().IsWord("thread"))
                parameter.space = AddressSpace::Thread, Next();
            if (!ParseType(parameter.type))
                return false;
            if (Current().IsPunct("*"))
                return Fail(Current(), "pointers are not supported");
            if (Current().IsPunct("&"))
                parameter.reference = true, Next();
            const Token& nameToken = Current();
            if (!ExpectIdentifier(parameter.name))
                return false;
            if (Current().IsPunct("["))
                return Fail(Current(), "arrays are not supported");
            if (!SingleAttribute(nameToken, parameter.attribute))
                return false;
            function.parameters.push_back(parameter);
        }
        Next();
        // A prototype is stored with a null body; FindDefinition relies on that to pass over it.
        if (Current().IsPunct(";"))
        {
            Next();
            m_Module.functions.push_back(std::move(function));
            return true;
        }
        // Null means a parse error and not an empty function: "{}" gives a Block node with no
        // statements in it.
        function.body = Block();
        if (!function.body)
            return false;
        // A stray ';' after a function body is allowed.
        if (Current().IsPunct(";"))
            Next();
        m_Module.functions.push_back(std::move(function));
        return true;
    }

    // Reads statements up to the matching brace. Nested blocks come back here through Statement,
    // so each call consumes its own closing brace. No scopes are tracked.
    std::unique_ptr<Stmt> Block()
    {
        auto block = std::make_unique<Stmt>();
        block->kind = StmtKind::Block;
        block->line = Current().line;
        block->column = Current().column;
        if (!Expect("{"))
            return nullptr;
        while (!Current().IsPunct("}"))
        {
            // Checked in the loop so that a missing brace is reported as such, and not as a
            // missing expression.
            if (Current().kind == TokenKind::End)
            {
                Fail(Current(), "expected '}' at end of program");
                return nullptr;
            }
            std::unique_ptr<Stmt> statement = Statement();
            if (!statement)
                return nullptr;
            block->body.push_back(std::move(statement));
        }
        Next();
        return block;
    }

    // Returns null only on failure; a lone ";" gives an Empty node so that the two can be told
    // apart. The refusal of unsupported words comes first, since the later tests would read such a
    // word as a name.
    std::unique_ptr<Stmt> Statement()
    {
        const Token& token = Current();
        if (!RefuseUnsupportedWord(token))
            return nullptr;
        if (token.IsPunct("{"))
            return Block();
        auto statement = std::make_unique<Stmt>();
        statement->line = token.line;
        statement->column = token.column;
        if (token.IsPunct(";"))
        {
            Next();
            statement->kind = StmtKind::Empty;
            return statement;
        }
        if (token.IsWord("if"))
        {
            Next();
            statement->kind = StmtKind::If;
            if (!Expect("("))
                return nullptr;
            statement->expr = Expression();
            if (!statement->expr || !Expect(")"))
                return nullptr;
            // The inner call takes any else that follows it, so in "if (a) if (b) x; else y;" the
            // else belongs to "if (b)".
            statement->thenBranch = Statement();
            if (!statement->thenBranch)
                return nullptr;
            if (Current().IsWord("else"))
            {
                Next();
                statement->elseBranch = Statement();
                if (!statement->elseBranch)
                    return nullptr;
            }
            return statement;
        }
        if (token.IsWord("return"))
        {
            Next();
            statement->kind = StmtKind::Return;
            // A bare return leaves expr null. Whether a value fits the function's return type is
            // not checked here.
            if (!Current().IsPunct(";"))
            {
                statement->expr = Expression();
                if (!statement->expr)
                    return nullptr;
            }
            if (!Expect(";"))
                return nullptr;
            return statement;
        }
        // Only the exact form with empty parentheses becomes a Discard node; anything else falls
        // through and is read as an expression.
        if (token.IsWord("discard_fragment") && Ahead(1).IsPunct("(") && Ahead(2).IsPunct(")"))
        {
            // Skips the word and both parentheses, which the lookahead has already matched.
            Next();
            Next();
            Next();
            statement->kind = StmtKind::Discard;
            if (!Expect(";"))
                return nullptr;
            return statement;
        }
        // A type followed by a name is a declaration, as in "float3 n = ...;". A type followed by
        // "(" is a constructor call, as in "float3(1.0);", and is left to Expression.
        if (token.IsWord("const") || (StartsType(token) && Ahead(1).kind == TokenKind::Identifier))
            return Declaration(std::move(statement));
        statement->kind = StmtKind::Expression;
        statement->expr = Expression();
        if (!statement->expr || !Expect(";"))
            return nullptr;
        return statement;
    }

    // Takes over the statement node that already carries the position. One statement holds all its
    // declarators: "float a = 1.0, b;" gives one type and two entries, the second with a null
    // init.
    std::unique_ptr<Stmt> Declaration(std::unique_ptr<Stmt> statement)
    {
        statement->kind = StmtKind::Declaration;
        if (!ParseType(statement->declarationType))
            return nullptr;
        if (Current().IsPunct("&") || Current().IsPunct("*"))
        {
            Fail(Current(), "local references and pointers are not supported");
            return nullptr;
        }
        for (;;)
        {
            Declarator declarator;
            declarator.line = Current().line;
            declarator.column = Current().column;
            if (!ExpectIdentifier(declarator.name))
                return nullptr;
            if (Current().IsPunct("["))
            {
                Fail(Current(), "arrays are not supported");
                return nullptr;
            }
            if (Current().IsPunct("("))
            {
                Fail(Current(), "constructor-style initialisation is not supported");
                return nullptr;
            }
            if (Current().IsPunct("="))
            {
                Next();
                // Uses Assignment because the comma after an initialiser separates declarators;
                // Expression would refuse it as the comma operator.
                declarator.init = Assignment();
                if (!declarator.init)
                    return nullptr;
            }
            statement->declarators.push_back(std::move(declarator));
            if (!Current().IsPunct(","))
                break;
            Next();
        }
        if (!Expect(";"))
            return nullptr;
        return statement;
    }

    // The node takes its position from the token at. For operators that is the operator itself, so
    // an error about "a + b" can point at the plus sign.
    std::unique_ptr<Expr> Make(ExprKind kind, const Token& at, const std::string& text = std::string())
    {
        auto expr = std::make_unique<Expr>();
        expr->kind = kind;
        expr->line = at.line;
        expr->column = at.column;
        expr->text = text;
        return expr;
    }

    // Used where a comma has no meaning as a separator: in parentheses, subscripts, conditions and
    // whole statements. Lists call Assignment instead.
    std::unique_ptr<Expr> Expression()
    {
        std::unique_ptr<Expr> expr = Assignment();
        if (expr && Current().IsPunct(","))
        {
            Fail(Current(), "the comma operator is not supported");
            return nullptr;
        }
        return expr;
    }

    // The right side is read by a recursive call, so "a = b = c" groups as "a = (b = c)". Whether
    // the left side can be assigned to is not checked here.
    std::unique_ptr<Expr> Assignment()
    {
        std::unique_ptr<Expr> left = Ternary();
        if (!left)
            return nullptr;
        const Token& token = Current();
        for (const char* op : kUnsupportedAssignOperators)
            if (token.IsPunct(op))
            {
                Fail(token, std::string("operator '") + op + "' is not supported");
                return nullptr;
            }
        for (const char* op : kAssignOperators)
        {
            if (!token.IsPunct(op))
                continue;
            auto assign = Make(ExprKind::Assign, token, op);
            Next();
            std::unique_ptr<Expr> right = Assignment();
            if (!right)
                return nullptr;
            assign->args.push_back(std::move(left));
            assign->args.push_back(std::move(right));
            return assign;
        }
        return left;
    }

    // Passes a plain expression through when no "?" follows. Both branches are read by Assignment,
    // so "a ? b : c ? d : e" groups as "a ? b : (c ? d : e)". The args order is condition, true
    // value, false value.
    std::unique_ptr<Expr> Ternary()
    {
        std::unique_ptr<Expr> condition = Binary(0);
        if (!condition || !Current().IsPunct("?"))
            return condition;
        auto ternary = Make(ExprKind::Ternary, Current(), "?");
        Next();
        std::unique_ptr<Expr> whenTrue = Assignment();
        if (!whenTrue || !Expect(":"))
            return nullptr;
        std::unique_ptr<Expr> whenFalse = Assignment();
        if (!whenFalse)
            return nullptr;
        ternary->args.push_back(std::move(condition));
        ternary->args.push_back(std::move(whenTrue));
        ternary->args.push_back(std::move(whenFalse));
        return ternary;
    }

    bool IsLevelOperator(size_t level, const Token& token) const
    {
        // The null test skips the unused places of shorter rows.
        for (const char* op : kBinaryLevels[level].operators)
            if (op != nullptr && token.IsPunct(op))
                return true;
        return false;
    }

    // Reads operands one level stronger and joins them in a loop, which makes operators of equal
    // strength group to the left. For "a - b * c - d" level 4 reads a, then level 5 returns "b *
    // c" whole, and the loop builds "(a - (b * c)) - d".
    std::unique_ptr<Expr> Binary(size_t level)
    {
        // Level 6 lies past the last row, where the operands themselves begin. The bound follows
        // the table, so a new row needs no change here.
        if (level == sizeof(kBinaryLevels) / sizeof(kBinaryLevels[0]))
            return Unary();
        std::unique_ptr<Expr> left = Binary(level + 1);
        while (left)
        {
            const Token& token = Current();
            for (const char* op : kUnsupportedOperators)
                if (token.IsPunct(op))
                {
                    Fail(token, std::string("operator '") + op + "' is not supported");
                    return nullptr;
                }
            if (!IsLevelOperator(level, token))
                break;
            auto binary = Make(ExprKind::Binary, token, token.text);
            Next();
            // Reading the right side at this same level would take in the rest of the chain, and
            // "a - b - c" would group as "a - (b - c)".
            std::unique_ptr<Expr> right = Binary(level + 1);
            if (!right)
                return nullptr;
            binary->args.push_back(std::move(left));
            binary->args.push_back(std::move(right));
            left = std::move(binary);
        }
        return left;
    }

    std::unique_ptr<Expr> Unary()
    {
        const Token& token = Current();
        // In this position "&" and "*" would mean address-of and dereference. A "*" between two
        // operands is handled by Binary and never gets here.
        if (token.IsPunct("++") || token.IsPunct("--") || token.IsPunct("~") || token.IsPunct("&") ||
            token.IsPunct("*"))
        {
            Fail(token, "operator '" + token.text + "' is not supported");
            return nullptr;
        }
        if (token.IsPunct("-") || token.IsPunct("+") || token.IsPunct("!"))
        {
            auto unary = Make(ExprKind::Unary, token, token.text);
            Next();
            // Recursion allows stacked signs such as "-!x". The operand includes its postfix parts
            // but no binary operator, so "-a.x * b" is "(-(a.x)) * b".
            std::unique_ptr<Expr> operand = Unary();
            if (!operand)
                return nullptr;
            unary->args.push_back(std::move(operand));
            return unary;
        }
        // (void)x and C-style casts (type)x.
        if (token.IsPunct("(") && (Ahead(1).IsWord("void") || StartsType(Ahead(1))) && Ahead(2).IsPunct(")"))
        {
            // The closing parenthesis right after the type is what marks a cast: in "(float(x))"
            // the third token is "(" and the text is read as a grouped constructor call.
            const bool toVoid = Ahead(1).IsWord("void");
            Next();
            Type type;
            if (!toVoid && !ParseType(type))
                return nullptr;
            if (toVoid)
                Next();
            // The ")" was already matched by the lookahead, so it is skipped without a check.
            Next();
            // A cast binds like a sign: "(float)a * b" converts only a.
            std::unique_ptr<Expr> operand = Unary();
            if (!operand)
                return nullptr;
            // A cast becomes the same Construct node as "float(x)", with one argument. Its text is
            // empty, unlike that of a constructor call, so the target must be read from
            // constructType.
            auto cast = Make(toVoid ? ExprKind::VoidCast : ExprKind::Construct, token);
            cast->constructType = type;
            cast->args.push_back(std::move(operand));
            return cast;
        }
        return Postfix();
    }

    // Appends to whatever call.args already holds. For "t.sample(s, uv)" args starts as [t], so
    // first is 1: s is read without a comma, then the size 2 is above 1 and a comma is required
    // before uv. The result is [t, s, uv].
    bool Arguments(Expr& call)
    {
        if (!Expect("("))
            return false;
        const size_t first = call.args.size();
        while (!Current().IsPunct(")"))
        {
            if (call.args.size() > first && !Expect(","))
                return false;
            std::unique_ptr<Expr> argument = Assignment();
            if (!argument)
                return false;
            call.args.push_back(std::move(argument));
        }
        Next();
        return true;
    }

    // Wraps the expression anew for each suffix, so "a.b[i].c" becomes a Member of an Index of a
    // Member, with the last suffix outermost.
    std::unique_ptr<Expr> Postfix()
    {
        std::unique_ptr<Expr> expr = Primary();
        while (expr)
        {
            const Token& token = Current();
            if (token.IsPunct("++") || token.IsPunct("--"))
            {
                Fail(token, "operator '" + token.text + "' is not supported");
                return nullptr;
            }
            if (token.IsPunct("."))
            {
                Next();
                const Token& nameToken = Current();
                std::string name;
                if (!ExpectIdentifier(name))
                    return nullptr;
                const bool method = Current().IsPunct("(");
                auto member = Make(method ? ExprKind::Method : ExprKind::Member, nameToken, name);
                // The object must go in before Arguments runs, which puts it at args[0] with the
                // call's own arguments after it.
                member->args.push_back(std::move(expr));
                if (method && !Arguments(*member))
                    return nullptr;
                expr = std::move(member);
                continue;
            }
            if (token.IsPunct("["))
            {
                auto index = Make(ExprKind::Index, token);
                Next();
                std::unique_ptr<Expr> position = Expression();
                if (!position || !Expect("]"))
                    return nullptr;
                // The indexed value is args[0] and the index args[1].
                index->args.push_back(std::move(expr));
                index->args.push_back(std::move(position));
                expr = std::move(index);
                continue;
            }
            break;
        }
        return expr;
    }

    std::unique_ptr<Expr> Primary()
    {
        const Token& token = Current();
        if (token.kind == TokenKind::IntNumber || token.kind == TokenKind::FloatNumber)
        {
            // The literal keeps its spelling from the source; no number is converted here.
            auto literal = Make(token.kind == TokenKind::IntNumber ? ExprKind::IntLiteral : ExprKind::FloatLiteral,
                                token, token.text);
            Next();
            return literal;
        }
        if (token.IsPunct("("))
        {
            Next();
            // Parentheses leave no node of their own, since the shape of the tree already holds
            // the grouping.
            std::unique_ptr<Expr> inner = Expression();
            if (!inner || !Expect(")"))
                return nullptr;
            return inner;
        }
        if (token.kind != TokenKind::Identifier)
        {
            Fail(token, "expected an expression before " + Describe(token));
            return nullptr;
        }
        if (!RefuseUnsupportedWord(token))
            return nullptr;
        if (token.IsWord("true") || token.IsWord("false"))
        {
            auto literal = Make(ExprKind::BoolLiteral, token, token.text);
            Next();
            return literal;
        }
        // Type names are tested before plain names, so a word that names a type is always read
        // here as the start of a constructor call.
        if (StartsType(token))
        {
            auto construct = Make(ExprKind::Construct, token, token.text);
            if (!ParseType(construct->constructType))
                return nullptr;
            if (!Current().IsPunct("("))
            {
                Fail(Current(), "expected '(' after type name");
                return nullptr;
            }
            if (!Arguments(*construct))
                return nullptr;
            return construct;
        }
        // The token reference points into the token list and not at the cursor, so it still names
        // this word after the step and can be used below.
        Next();
        if (Current().IsPunct("::"))
        {
            Fail(Current(), "qualified names are not supported");
            return nullptr;
        }
        if (Current().IsPunct("("))
        {
            // The callee is kept by name only, so a call may refer to a function that appears
            // later in the program.
            auto call = Make(ExprKind::Call, token, token.text);
            if (!Arguments(*call))
                return nullptr;
            return call;
        }
        return Make(ExprKind::Name, token, token.text);
    }

    // The parser owns none of these three; the caller's objects must outlive it.
    const std::vector<Token>& m_Tokens;
    Module& m_Module;
    Diagnostic& m_Error;
    // Never goes beyond the End token, which keeps Current in range.
    size_t m_Pos = 0;
    bool m_Failed = false;
};
}  // namespace

// Returns the index that Type::Struct stores, or -1 if there is no such struct. Struct allows no
// duplicates, so the first match is the only one.
int Module::FindStruct(const std::string& name) const
{
    for (size_t i = 0; i < structs.size(); ++i)
        if (structs[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Prototypes are skipped but still count in the index: with a prototype at 0 and its body at 1 the
// result is 1. If several definitions share the name, the first is returned; -1 means none.
int Module::FindDefinition(const std::string& name) const
{
    for (size_t i = 0; i < functions.size(); ++i)
        if (functions[i].body && functions[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The error is written only on failure, so callers must go by the return value.
bool Parse(const std::vector<Token>& tokens, Module& module, Diagnostic& error)
{
    // Starts from an empty module, because structs left from an earlier parse would count as known
    // types and cause redefinition errors.
    module = Module();
    // The parser reads the first token without checking, so an empty list has to be turned away
    // here.
    if (tokens.empty())
    {
        error.line = 1;
        error.column = 1;
        error.message = "no tokens";
        return false;
    }
    return Parser(tokens, module, error).Run();
}
}  // namespace msl
