#pragma once
// The parsed program: structs, functions with their statements and
// expressions. The checker fills in every expression's type and what each
// name refers to; the translator reads the checked tree.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Metal/Language/Type.h"

namespace msl
{
// An attribute in double brackets: [[position]], [[buffer(2)]], [[user(v)]].
struct Attribute
{
    enum Kind
    {
        kNone,
        kAttribute,  // a vertex input's location
        kPosition,
        kPointSize,
        kColor,      // a fragment output's index
        kStageIn,
        kBuffer,
        kTexture,
        kSampler,
        kUser,       // a varying's name, which matching ignores here
        kFlat,
    };
    Kind kind = kNone;
    int index = 0;
};

enum class ExprKind
{
    IntLiteral,
    FloatLiteral,
    BoolLiteral,
    Name,
    Member,     // object.name: a struct member or a swizzle
    Index,      // object[index]
    Call,       // name(args): a function or a built-in
    Construct,  // type(args)
    Method,     // object.name(args): texture sampling
    Unary,      // op arg
    Binary,     // arg0 op arg1
    Assign,     // arg0 op arg1 with op "=", "+=", ...
    Ternary,
    VoidCast,   // (void)arg
};

// What a name refers to.
enum class SymbolKind
{
    None,
    Local,
    Parameter,
};

struct Expr
{
    ExprKind kind = ExprKind::Name;
    int line = 0;
    int column = 0;
    // The name, member, operator or literal text.
    std::string text;
    std::vector<std::unique_ptr<Expr>> args;
    // The type of a Construct.
    Type constructType;

    // Filled by the checker.
    Type type;
    SymbolKind symbol = SymbolKind::None;
    // For a Parameter: its index in the function; for a Call of a user function: the function's index.
    int symbolIndex = -1;
    bool builtinCall = false;
};

enum class StmtKind
{
    Block,
    Declaration,
    Expression,
    If,
    Return,
    Discard,
    Empty,
};

struct Declarator
{
    std::string name;
    std::unique_ptr<Expr> init;
    int line = 0;
    int column = 0;
};

struct Stmt
{
    StmtKind kind = StmtKind::Empty;
    int line = 0;
    int column = 0;
    std::vector<std::unique_ptr<Stmt>> body;  // Block
    std::unique_ptr<Expr> expr;               // Expression, If condition, Return value
    std::unique_ptr<Stmt> thenBranch;
    std::unique_ptr<Stmt> elseBranch;
    Type declarationType;                     // Declaration
    std::vector<Declarator> declarators;
};

enum class AddressSpace
{
    None,
    Constant,
    Device,
    Thread,
};

struct Parameter
{
    Type type;
    std::string name;
    AddressSpace space = AddressSpace::None;
    bool reference = false;
    Attribute attribute;
    int line = 0;
    int column = 0;
};

enum class Stage
{
    None,
    Vertex,
    Fragment,
};

struct Function
{
    Stage stage = Stage::None;
    Type returnType;
    std::string name;
    std::vector<Parameter> parameters;
    // Null for a declaration without a body.
    std::unique_ptr<Stmt> body;
    int line = 0;
    int column = 0;
};

struct StructMember
{
    Type type;
    std::string name;
    Attribute attribute;
    int line = 0;
    int column = 0;
};

struct StructDecl
{
    std::string name;
    std::vector<StructMember> members;
    int line = 0;
};

struct Module
{
    std::vector<StructDecl> structs;
    std::vector<Function> functions;

    // -1 when absent.
    int FindStruct(const std::string& name) const;
    // The function with a body of that name, or -1.
    int FindDefinition(const std::string& name) const;
};
}  // namespace msl
