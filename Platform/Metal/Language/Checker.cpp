/*
 * Type-checks a parsed module in place, taking the functions in source order: each signature is
 * validated first, then the body is walked and the tree gets its expression types, symbol kinds
 * and symbol indices. CheckStatement handles statements and hands their expressions to CheckExpr,
 * which visits operands before working out a node's own type from theirs. Names are looked up in a
 * stack of local scopes and then among the current function's parameters. Errors go through Fail,
 * which fills the single Diagnostic and returns false; that false travels straight up, so the
 * first error ends the check. The body checks depend on the current function, its index and the
 * scope stack, which CheckFunction sets up beforehand.
 */
#include "Platform/Metal/Language/Checker.h"

#include <cstring>

#include "Platform/Metal/Language/Builtins.h"

namespace msl
{
namespace
{
// How an expression is used, for the names that may appear only in certain places.
enum class Use
{
    // The ordinary case. Buffer, texture and sampler parameters are refused here, which keeps them
    // out of arithmetic, assignments and call arguments.
    Value,
    MemberObject,  // object of a member access
    SampleObject,  // object of a sample call
    SamplerArg,    // first argument of a sample call
};

// True for an empty text as well, so SwizzleReach rules that out before calling.
bool IsSwizzleSet(const std::string& text, const char* set)
{
    for (char c : text)
        if (std::strchr(set, c) == nullptr)
            return false;
    return true;
}

// Largest index a swizzle reads, or -1 when it is not one.
int SwizzleReach(const std::string& text)
{
    if (text.empty() || text.size() > 4)
        return -1;
    // The sets are tried one at a time because a swizzle may not mix them: "xg" fits neither and
    // gives -1.
    const char* sets[] = {"xyzw", "rgba"};
    for (const char* set : sets)
    {
        if (!IsSwizzleSet(text, set))
            continue;
        // The highest component decides whether the vector is long enough: "xz" gives 2 and "bgr"
        // gives 2, so both need at least three components. The caller compares this with the
        // vector's size.
        int reach = 0;
        for (char c : text)
        {
            const int index = static_cast<int>(std::strchr(set, c) - set);
            if (index > reach)
                reach = index;
        }
        return reach;
    }
    return -1;
}

// Matters for writing only. Reading v.xx is fine, but assigning to it would give one component two
// values.
bool HasRepeats(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        for (size_t j = i + 1; j < text.size(); ++j)
            if (text[i] == text[j])
                return true;
    return false;
}

// The wider of two numeric bases: floating beats integer, float beats half.
BaseType Promote(BaseType a, BaseType b)
{
    // Int with Half gives Half, and Short with UInt gives UInt. On a tie the first operand's base
    // is returned, which is the same one for the ranked types. Anything unranked counts as 0 and
    // loses to every numeric base.
    auto rank = [](BaseType base) {
        switch (base)
        {
        case BaseType::Float: return 6;
        case BaseType::Half: return 5;
        case BaseType::UInt: return 4;
        case BaseType::Int: return 3;
        case BaseType::UShort: return 2;
        case BaseType::Short: return 1;
        default: return 0;
        }
    };
    return rank(a) >= rank(b) ? a : b;
}

// Keeps references to the caller's module and diagnostic, so both must outlive it. m_Function
// points into the module's function vector, which therefore must not grow or be reordered during a
// run.
class Checker
{
public:
    Checker(Module& module, Diagnostic& error) : m_Module(module), m_Error(error) {}

    // Source order is part of the language rule, since CheckCall accepts only functions that stand
    // before the one being checked. After a failure the later functions have not been visited and
    // their trees are not annotated.
    bool Run()
    {
        for (size_t i = 0; i < m_Module.functions.size(); ++i)
            if (!CheckFunction(static_cast<int>(i)))
                return false;
        return true;
    }

private:
    struct Local
    {
        std::string name;
        Type type;
    };

    // Returns false in every case, so that a check can report and leave in a single return
    // statement. A second call would overwrite the first message, so callers that receive false
    // from another check pass it on without calling this again.
    bool Fail(int line, int column, const std::string& message)
    {
        m_Error.line = line;
        m_Error.column = column;
        m_Error.message = message;
        return false;
    }
    bool Fail(const Expr& at, const std::string& message) { return Fail(at.line, at.column, message); }

    // A struct's Type carries an index rather than a name, so the name has to come from the
    // module.
    std::string NameOf(const Type& type) const
    {
        if (type.base == BaseType::Struct)
            return m_Module.structs[static_cast<size_t>(type.structIndex)].name;
        return TypeName(type);
    }

    // Parameter names are left out of the comparison, so a declaration and its definition may name
    // them differently.
    bool SameSignature(const Function& a, const Function& b) const
    {
        if (a.returnType != b.returnType || a.parameters.size() != b.parameters.size() || a.stage != b.stage)
            return false;
        for (size_t i = 0; i < a.parameters.size(); ++i)
            if (a.parameters[i].type != b.parameters[i].type || a.parameters[i].reference != b.parameters[i].reference)
                return false;
        return true;
    }

    bool CheckFunction(int index)
    {
        Function& function = m_Module.functions[static_cast<size_t>(index)];
        // Keeps user functions and built-ins apart, so that CheckCall can search the user
        // functions first without hiding a library function.
        if (IsBuiltinFunction(function.name))
            return Fail(function.line, function.column, "redefinition of built-in function '" + function.name + "'");
        // Compared against each earlier function of the same name, not just the nearest. Repeated
        // declarations are accepted while the signatures agree, and at most one of them may have a
        // body. Since overloads are refused, a name alone identifies a function from here on.
        for (int i = 0; i < index; ++i)
        {
            const Function& earlier = m_Module.functions[static_cast<size_t>(i)];
            if (earlier.name != function.name)
                continue;
            if (!SameSignature(earlier, function))
                return Fail(function.line, function.column, "overloading of '" + function.name + "' is not supported");
            if (earlier.body && function.body)
                return Fail(function.line, function.column, "redefinition of '" + function.name + "'");
        }
        for (size_t i = 0; i < function.parameters.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (function.parameters[i].name == function.parameters[j].name)
                    return Fail(function.parameters[i].line, function.parameters[i].column,
                                "redefinition of parameter '" + function.parameters[i].name + "'");
        if (function.stage != Stage::None ? !CheckEntrySignature(function) : !CheckHelperSignature(function))
            return false;
        // A forward declaration is finished once its signature holds, as there are no statements
        // to walk.
        if (!function.body)
            return true;
        // From here until the walk ends, CheckName, the return and discard checks and ParameterOf
        // read the current function through this pointer; CheckCall uses the index to tell which
        // functions come earlier.
        m_Function = &function;
        m_FunctionIndex = index;
        m_Scopes.clear();
        m_Scopes.emplace_back();
        const bool ok = CheckStatement(*function.body);
        m_Function = nullptr;
        return ok;
    }

    // Helpers take plain values only. This lets CheckName tell resources by their attribute: a
    // helper's parameter has none, so it may be used anywhere a value may.
    bool CheckHelperSignature(const Function& function)
    {
        for (const Parameter& parameter : function.parameters)
        {
            if (parameter.attribute.kind != Attribute::kNone)
                return Fail(parameter.line, parameter.column, "attributes on parameters of '" + function.name +
                                                                  "' need a vertex or fragment function");
            if (parameter.type.IsResource() || parameter.reference || parameter.space != AddressSpace::None)
                return Fail(parameter.line, parameter.column,
                            "resource and reference parameters are supported on entry functions only");
            if (parameter.type.IsVoid())
                return Fail(parameter.line, parameter.column, "a parameter cannot be void");
        }
        return true;
    }

    bool CheckEntrySignature(const Function& function)
    {
        const bool vertex = function.stage == Stage::Vertex;
        // Tested before anything else because CheckOutputStruct uses the return type's structIndex
        // to look up the members.
        if (function.returnType.base != BaseType::Struct)
            return Fail(function.line, function.column, "entry function '" + function.name + "' must return a struct");
        if (!function.body)
            return Fail(function.line, function.column, "entry function '" + function.name + "' has no body");
        bool seenStageIn = false;
        // Buffers, textures and samplers are numbered separately, so [[buffer(0)]] and
        // [[texture(0)]] may stand side by side, while two parameters at [[buffer(0)]] clash.
        std::vector<int> buffers, textures, samplers;
        for (const Parameter& parameter : function.parameters)
        {
            auto fail = [&](const std::string& message) { return Fail(parameter.line, parameter.column, message); };
            // Looks for the parameter's index among those already taken in its own group, and
            // records it if it is free. The error is placed at the later of the two parameters.
            auto unique = [&](std::vector<int>& used, const char* what) {
                for (int index : used)
                    if (index == parameter.attribute.index)
                        return fail(std::string(what) + " index " + std::to_string(index) + " is bound twice");
                used.push_back(parameter.attribute.index);
                return true;
            };
            switch (parameter.attribute.kind)
            {
            case Attribute::kStageIn:
                if (seenStageIn)
                    return fail("more than one [[stage_in]] parameter");
                seenStageIn = true;
                // The struct test has to come before CheckStageInStruct, which uses structIndex
                // without testing the type again.
                if (parameter.type.base != BaseType::Struct || parameter.reference)
                    return fail("a [[stage_in]] parameter must be a struct passed by value");
                if (!CheckStageInStruct(parameter.type.structIndex, vertex))
                    return false;
                break;
            case Attribute::kBuffer:
                // The reference and address space are demanded together: a buffer is data bound
                // from outside and read in place, unlike the stage input, which arrives by value.
                if (parameter.type.base != BaseType::Struct || !parameter.reference ||
                    (parameter.space != AddressSpace::Constant && parameter.space != AddressSpace::Device))
                    return fail("a [[buffer]] parameter must be a constant or device reference to a struct");
                if (!unique(buffers, "buffer"))
                    return false;
                break;
            case Attribute::kTexture:
                if (parameter.type.base != BaseType::Texture2D && parameter.type.base != BaseType::TextureCube)
                    return fail("a [[texture]] parameter must be a texture");
                if (!unique(textures, "texture"))
                    return false;
                break;
            case Attribute::kSampler:
                if (parameter.type.base != BaseType::Sampler)
                    return fail("a [[sampler]] parameter must be a sampler");
                if (!unique(samplers, "sampler"))
                    return false;
                break;
            default:
                // An entry function's inputs all come from outside the shader, so a parameter that
                // does not say where it is bound cannot be filled.
                return fail("parameter '" + parameter.name + "' of an entry function needs [[stage_in]], "
                                                              "[[buffer]], [[texture]] or [[sampler]]");
            }
            if (parameter.type.IsResource() && parameter.attribute.kind != Attribute::kTexture &&
                parameter.attribute.kind != Attribute::kSampler)
                return fail("resource parameter without a [[texture]] or [[sampler]] attribute");
        }
        return CheckOutputStruct(function, vertex);
    }

    // The same kind of struct plays two roles. For a vertex function its members are attributes,
    // each with a location of its own; for a fragment function they are the interpolated values,
    // where a plain member, [[user]] and [[flat]] are accepted as they are.
    bool CheckStageInStruct(int structIndex, bool vertex)
    {
        const StructDecl& decl = m_Module.structs[static_cast<size_t>(structIndex)];
        std::vector<int> locations;
        for (const StructMember& member : decl.members)
        {
            auto fail = [&](const std::string& message) { return Fail(member.line, member.column, message); };
            if (member.type.base == BaseType::Struct || member.type.IsMatrix() || member.type.IsBool())
                return fail("input '" + member.name + "' must be a scalar or vector");
            if (vertex)
            {
                if (member.attribute.kind != Attribute::kAttribute)
                    return fail("vertex input '" + member.name + "' needs an [[attribute(n)]]");
                for (int location : locations)
                    if (location == member.attribute.index)
                        return fail("attribute " + std::to_string(location) + " is used twice");
                // Locations need not be in order or without gaps; only a repeat is refused.
                locations.push_back(member.attribute.index);
            }
            else if (member.attribute.kind == Attribute::kPosition)
            {
                // Position has one fixed type in both stages; CheckOutputStruct makes the same
                // demand on the vertex side.
                if (member.type != Type::Vector(BaseType::Float, 4))
                    return fail("[[position]] must be a float4");
            }
            else if (member.attribute.kind != Attribute::kNone && member.attribute.kind != Attribute::kUser &&
                     member.attribute.kind != Attribute::kFlat)
                return fail("fragment input '" + member.name + "' has an attribute that is not supported here");
        }
        return true;
    }

    // Mirrors CheckStageInStruct for what a stage writes. The members are judged one by one, and
    // whether a vertex function has a position is decided after the loop, since it may be any
    // member.
    bool CheckOutputStruct(const Function& function, bool vertex)
    {
        const StructDecl& decl = m_Module.structs[static_cast<size_t>(function.returnType.structIndex)];
        bool position = false;
        std::vector<int> colors;
        for (const StructMember& member : decl.members)
        {
            auto fail = [&](const std::string& message) { return Fail(member.line, member.column, message); };
            if (member.type.base == BaseType::Struct || member.type.IsMatrix() || member.type.IsBool())
                return fail("output '" + member.name + "' must be a scalar or vector");
            const Attribute::Kind kind = member.attribute.kind;
            if (vertex)
            {
                if (kind == Attribute::kPosition)
                {
                    if (member.type != Type::Vector(BaseType::Float, 4))
                        return fail("[[position]] must be a float4");
                    position = true;
                }
                else if (kind == Attribute::kPointSize)
                {
                    if (member.type != Type::Scalar(BaseType::Float))
                        return fail("[[point_size]] must be a float");
                }
                else if (kind != Attribute::kNone && kind != Attribute::kUser && kind != Attribute::kFlat)
                    return fail("vertex output '" + member.name + "' has an attribute that is not supported here");
            }
            else
            {
                // Each fragment output must name its color attachment, and two members may not
                // share one. The list of colors is not used for a vertex function.
                if (kind != Attribute::kColor)
                    return fail("fragment output '" + member.name + "' needs a [[color(n)]]");
                for (int color : colors)
                    if (color == member.attribute.index)
                        return fail("color " + std::to_string(color) + " is written twice");
                colors.push_back(member.attribute.index);
            }
        }
        // Reported at the function rather than at a member, because the fault is a member that is
        // not there.
        if (vertex && !position)
            return Fail(function.line, function.column,
                        "vertex function '" + function.name + "' writes no [[position]]");
        return true;
    }

    bool Declare(const std::string& name, const Type& type, int line, int column)
    {
        // Outer scopes are left out of this search, so a nested block may reuse the name of an
        // outer local. CheckName then finds the inner one first.
        for (const Local& local : m_Scopes.back())
            if (local.name == name)
                return Fail(line, column, "redefinition of '" + name + "'");
        if (m_Scopes.size() == 1)
            for (const Parameter& parameter : m_Function->parameters)
                if (parameter.name == name)
                    return Fail(line, column, "redefinition of '" + name + "'");
        m_Scopes.back().push_back(Local{name, type});
        return true;
    }

    bool CheckStatement(Stmt& statement)
    {
        switch (statement.kind)
        {
        case StmtKind::Block:
        {
            m_Scopes.emplace_back();
            for (auto& inner : statement.body)
                if (!CheckStatement(*inner))
                    return false;
            // Reached only on success. An early return above leaves the scope on the stack, but
            // nothing looks at it again because the first error ends the run.
            m_Scopes.pop_back();
            return true;
        }
        case StmtKind::Declaration:
        {
            const Type& type = statement.declarationType;
            // Textures and samplers exist only as entry parameters. CheckMethod depends on this
            // when it looks for a texture among the parameters alone.
            if (type.IsVoid() || type.IsResource())
                return Fail(statement.line, statement.column, "variables of type '" + NameOf(type) +
                                                                  "' are not supported");
            for (Declarator& declarator : statement.declarators)
            {
                // The initializer is checked before the name is declared, so in an inner block
                // "float x = x;" reads the outer x. Declarators are taken in turn, so "float a =
                // 1.0, b = a;" finds a.
                if (declarator.init)
                {
                    if (!CheckExpr(*declarator.init, Use::Value))
                        return false;
                    if (!Assignable(declarator.init->type, type))
                        return Fail(*declarator.init, "cannot initialize a variable of type '" + NameOf(type) +
                                                          "' with a value of type '" +
                                                          NameOf(declarator.init->type) + "'");
                }
                if (!Declare(declarator.name, type, declarator.line, declarator.column))
                    return false;
            }
            return true;
        }
        case StmtKind::Expression:
            return CheckExpr(*statement.expr, Use::Value);
        case StmtKind::If:
            if (!CheckExpr(*statement.expr, Use::Value))
                return false;
            // Any scalar will do here, as a number counts as true when it is not zero. The ternary
            // operator is stricter and wants a bool.
            if (!statement.expr->type.IsScalar())
                return Fail(*statement.expr, "the condition must be a scalar");
            if (!CheckScoped(*statement.thenBranch))
                return false;
            return !statement.elseBranch || CheckScoped(*statement.elseBranch);
        case StmtKind::Return:
        {
            // A bare return is valid only in a void function, and a return with a value only in
            // one that is not void. The value may still convert: an int can be returned as a
            // float.
            const Type& wanted = m_Function->returnType;
            if (!statement.expr)
                return wanted.IsVoid() ? true
                                       : Fail(statement.line, statement.column, "non-void function must return a value");
            if (!CheckExpr(*statement.expr, Use::Value))
                return false;
            if (wanted.IsVoid() || !Assignable(statement.expr->type, wanted))
                return Fail(*statement.expr, "cannot return a value of type '" + NameOf(statement.expr->type) +
                                                 "' from a function returning '" + NameOf(wanted) + "'");
            return true;
        }
        case StmtKind::Discard:
            // Helpers have Stage::None, so they are refused too, even when a fragment function is
            // their only caller.
            if (m_Function->stage != Stage::Fragment)
                return Fail(statement.line, statement.column, "discard_fragment() is allowed in fragment functions only");
            return true;
        case StmtKind::Empty: return true;
        }
        return true;
    }

    // Gives an if branch a scope of its own even without braces, so a declaration standing alone
    // as the branch is not visible after it. A braced branch just gets one more scope inside this
    // one.
    bool CheckScoped(Stmt& statement)
    {
        m_Scopes.emplace_back();
        const bool ok = CheckStatement(statement);
        m_Scopes.pop_back();
        return ok;
    }

    // Implicit conversions: between any numeric scalars, a scalar to a vector,
    // and between vectors and matrices of the same shape and precision family.
    static bool Assignable(const Type& from, const Type& to)
    {
        // Equality comes first so that a struct can be copied to a variable of its own type
        // without meeting any of the conversion rules below.
        if (from == to)
            return true;
        if (!from.IsValue() || !to.IsValue())
            return false;
        if (from.IsScalar() && to.IsScalar())
            return true;
        // The scalar fills every component. Comparing IsNumeric on both sides keeps a number from
        // spreading into a bool vector and a bool from spreading into a numeric one.
        if (from.IsScalar() && to.IsVector() && from.IsNumeric() == to.IsNumeric())
            return true;
        // half3 to float3 passes because only the precision differs. float3 to float4 fails on its
        // size, and int3 to float3 fails because both sides must be floating.
        return from.rows == to.rows && from.columns == to.columns && from.IsFloating() && to.IsFloating();
    }

    // Needs a name that CheckName has already resolved, since it goes by the symbol fields. Null
    // means a local or something other than a bare name, so callers test the result before using
    // it.
    const Parameter* ParameterOf(const Expr& expr) const
    {
        if (expr.kind != ExprKind::Name || expr.symbol != SymbolKind::Parameter)
            return nullptr;
        return &m_Function->parameters[static_cast<size_t>(expr.symbolIndex)];
    }

    bool CheckExpr(Expr& expr, Use use)
    {
        switch (expr.kind)
        {
        case ExprKind::IntLiteral:
            // The suffix in the literal's text picks the type: "3u" is UInt and "3" is Int; below,
            // "0.5h" is Half and "0.5" is Float.
            expr.type = Type::Scalar(!expr.text.empty() && expr.text.back() == 'u' ? BaseType::UInt : BaseType::Int);
            return true;
        case ExprKind::FloatLiteral:
            expr.type = Type::Scalar(!expr.text.empty() && expr.text.back() == 'h' ? BaseType::Half : BaseType::Float);
            return true;
        case ExprKind::BoolLiteral: expr.type = Type::Scalar(BaseType::Bool); return true;
        case ExprKind::Name: return CheckName(expr, use);
        case ExprKind::Member: return CheckMember(expr);
        case ExprKind::Index: return CheckIndex(expr);
        case ExprKind::Call: return CheckCall(expr);
        case ExprKind::Construct: return CheckConstruct(expr);
        case ExprKind::Method: return CheckMethod(expr);
        case ExprKind::Unary: return CheckUnary(expr);
        case ExprKind::Binary: return CheckBinary(expr);
        case ExprKind::Assign: return CheckAssign(expr);
        case ExprKind::Ternary: return CheckTernary(expr);
        case ExprKind::VoidCast:
            if (!CheckExpr(*expr.args[0], Use::Value))
                return false;
            expr.type = Type{};
            return true;
        }
        return Fail(expr, "unknown expression");
    }

    bool CheckName(Expr& expr, Use use)
    {
        // Runs from the innermost scope outwards, and the parameters come after all of them, so
        // the nearest declaration wins. symbolIndex is left alone for a local, as locals are not
        // numbered.
        for (auto scope = m_Scopes.rbegin(); scope != m_Scopes.rend(); ++scope)
            for (const Local& local : *scope)
                if (local.name == expr.text)
                {
                    expr.symbol = SymbolKind::Local;
                    expr.type = local.type;
                    return true;
                }
        for (size_t i = 0; i < m_Function->parameters.size(); ++i)
        {
            const Parameter& parameter = m_Function->parameters[i];
            if (parameter.name != expr.text)
                continue;
            // The symbol and type are stored before the use is tested, because the refusals below
            // depend on where the name stands and not on whether it exists.
            expr.symbol = SymbolKind::Parameter;
            expr.symbolIndex = static_cast<int>(i);
            expr.type = parameter.type;
            const Attribute::Kind kind = parameter.attribute.kind;
            // A bound resource has no value to copy around. The parent expression says through the
            // use how it means to treat the name, and each kind of resource accepts exactly one
            // use.
            if (kind == Attribute::kBuffer && use != Use::MemberObject)
                return Fail(expr, "buffer '" + expr.text + "' can only be read through its members");
            if (kind == Attribute::kTexture && use != Use::SampleObject)
                return Fail(expr, "texture '" + expr.text + "' can only be sampled");
            if (kind == Attribute::kSampler && use != Use::SamplerArg)
                return Fail(expr, "sampler '" + expr.text + "' can only be passed to sample()");
            return true;
        }
        return Fail(expr, "use of undeclared identifier '" + expr.text + "'");
    }

    bool CheckMember(Expr& expr)
    {
        Expr& object = *expr.args[0];
        // The use given here is what allows a buffer's name on the left of the dot. For other
        // objects it makes no difference.
        if (!CheckExpr(object, Use::MemberObject))
            return false;
        const Type& type = object.type;
        if (type.base == BaseType::Struct)
        {
            const Parameter* buffer = ParameterOf(object);
            for (const StructMember& member : m_Module.structs[static_cast<size_t>(type.structIndex)].members)
                if (member.name == expr.text)
                {
                    // Only direct members of a buffer are looked at here, which is enough: once a
                    // struct member is refused, no deeper access into the buffer can be built. The
                    // same member is allowed in a local struct.
                    if (buffer != nullptr && buffer->attribute.kind == Attribute::kBuffer &&
                        member.type.base == BaseType::Struct)
                        return Fail(expr, "structs inside buffers are not supported");
                    expr.type = member.type;
                    return true;
                }
            return Fail(expr, "no member named '" + expr.text + "' in '" + NameOf(type) + "'");
        }
        if (type.IsVector())
        {
            const int reach = SwizzleReach(expr.text);
            // Reach is a zero-based index, so it must stay below the size: "xyw" reaches 3 and is
            // refused on a float3. The length of the result is that of the swizzle, so "xxxx" on a
            // float2 gives a float4.
            if (reach < 0 || reach >= type.rows)
                return Fail(expr, "invalid swizzle '" + expr.text + "' on '" + NameOf(type) + "'");
            const int size = static_cast<int>(expr.text.size());
            expr.type = size == 1 ? type.Element() : Type::Vector(type.base, size);
            return true;
        }
        return Fail(expr, "member reference base type '" + NameOf(type) + "' is not a struct or vector");
    }

    bool CheckIndex(Expr& expr)
    {
        if (!CheckExpr(*expr.args[0], Use::Value) || !CheckExpr(*expr.args[1], Use::Value))
            return false;
        const Type& object = expr.args[0]->type;
        // Signed and unsigned indices both pass. A float is refused rather than truncated.
        if (!expr.args[1]->type.IsScalar() || !expr.args[1]->type.IsInteger())
            return Fail(*expr.args[1], "an index must be an integer");
        // One index into a matrix selects a column, so reading a single element takes two: m[1] is
        // a vector and m[1][0] a scalar.
        if (object.IsMatrix())
            expr.type = object.Column();
        else if (object.IsVector())
            expr.type = object.Element();
        else
            return Fail(expr, "subscripted value is not a vector or matrix");
        return true;
    }

    bool CheckCall(Expr& expr)
    {
        // The statement form has a kind of its own, StmtKind::Discard, so a call that arrives here
        // sits inside a larger expression.
        if (expr.text == "discard_fragment")
            return Fail(expr, "discard_fragment() must be a statement of its own");
        std::vector<Type> argumentTypes;
        // All arguments are checked as plain values before the callee is looked up. An error
        // inside an argument is thus reported ahead of an unknown function name, and a texture or
        // sampler cannot be handed on.
        for (auto& argument : expr.args)
        {
            if (!CheckExpr(*argument, Use::Value))
                return false;
            argumentTypes.push_back(argument->type);
        }
        // Stops short of the current function, so a later one is callable only if a declaration
        // stands before the caller. The first match settles it, because CheckFunction has refused
        // any overload with another signature.
        for (int i = 0; i < m_FunctionIndex; ++i)
        {
            const Function& callee = m_Module.functions[static_cast<size_t>(i)];
            if (callee.name != expr.text)
                continue;
            if (callee.stage != Stage::None)
                return Fail(expr, "entry function '" + expr.text + "' cannot be called");
            if (callee.parameters.size() != expr.args.size())
                return Fail(expr, "no matching function for call to '" + expr.text + "': expected " +
                                      std::to_string(callee.parameters.size()) + " arguments, got " +
                                      std::to_string(expr.args.size()));
            // Arguments convert as in an assignment, so an int literal may be passed for a float
            // parameter.
            for (size_t a = 0; a < expr.args.size(); ++a)
                if (!Assignable(argumentTypes[a], callee.parameters[a].type))
                    return Fail(*expr.args[a], "no matching function for call to '" + expr.text +
                                                   "': argument " + std::to_string(a + 1) + " has type '" +
                                                   NameOf(argumentTypes[a]) + "'");
            // This is the first function of that name, which may be a declaration without a body.
            // Use FindDefinition on the name to get the one that has statements.
            expr.symbolIndex = i;
            expr.type = callee.returnType;
            return true;
        }
        // Serves only to give a clearer message than "undeclared". A built-in's name is let
        // through to the resolver; if a later user function has taken that name, CheckFunction
        // reports it when it gets there.
        if (m_Module.FindDefinition(expr.text) >= 0 && !IsBuiltinFunction(expr.text))
            return Fail(expr, "function '" + expr.text + "' is used before it is declared");
        std::string error;
        // The resolver knows no source position, so it hands back only the text and the position
        // is added here. It also supplies the message for a name that is neither a user function
        // nor a built-in.
        if (!ResolveBuiltin(expr.text, argumentTypes, expr.type, error))
            return Fail(expr, error);
        expr.builtinCall = true;
        return true;
    }

    bool CheckConstruct(Expr& expr)
    {
        const Type& type = expr.constructType;
        if (!type.IsValue())
            return Fail(expr, "cannot construct a value of type '" + NameOf(type) + "'");
        int components = 0;
        for (auto& argument : expr.args)
        {
            if (!CheckExpr(*argument, Use::Value))
                return false;
            const Type& given = argument->type;
            if (!given.IsValue())
                return Fail(*argument, "cannot convert '" + NameOf(given) + "' to '" + NameOf(type) + "'");
            if (given.IsMatrix() && !type.IsMatrix())
                return Fail(*argument, "a matrix cannot build a vector");
            // Vectors count with all their components, so float4(v.xyz, 1.0) adds up to 3 + 1 = 4.
            components += given.ComponentCount();
        }
        expr.type = type;
        const int wanted = type.ComponentCount();
        if (expr.args.size() == 1)
        {
            const Type& only = expr.args[0]->type;
            // A scalar fills a vector (or a matrix's diagonal); a vector converts to one of its size
            // or shrinks to a shorter one; a matrix converts to one of its shape.
            if (only.IsScalar())
                return true;
            // float3 from a float4 passes since 4 >= 3, whereas float4 from a float3 falls through
            // to the count below and fails with 3 against 4. For matrices the shape alone counts,
            // so the precision may change.
            if (type.IsMatrix() ? only.IsMatrix() && only.columns == type.columns && only.rows == type.rows
                                : components >= wanted && !type.IsScalar())
                return true;
            // Taking one component out of a vector has to be written as a swizzle, so float(v) is
            // an error and float(v.x) is not.
            if (type.IsScalar())
                return Fail(expr, "cannot convert '" + NameOf(only) + "' to '" + NameOf(type) + "'");
        }
        // Beyond the single-argument forms above there is no filling and no cutting: float3(a, b)
        // with two scalars fails with 2 components, and so does an empty list with 0.
        if (expr.args.empty() || components != wanted)
            return Fail(expr, "no matching constructor for '" + NameOf(type) + "' with " + std::to_string(components) +
                                  " components");
        // Matching counts are not enough for a matrix. One of 2 columns by 3 rows given to one of
        // 3 columns by 2 rows has 6 components on both sides and is stopped here.
        if (type.IsMatrix())
            for (auto& argument : expr.args)
                if (argument->type.IsMatrix())
                    return Fail(*argument, "a matrix cannot build another matrix with other arguments");
        return true;
    }

    bool CheckMethod(Expr& expr)
    {
        if (expr.text != "sample")
            return Fail(expr, "member function '" + expr.text + "' is not supported");
        Expr& object = *expr.args[0];
        if (object.kind != ExprKind::Name)
            return Fail(object, "only textures that are parameters can be sampled");
        // SampleObject lets the texture's name through CheckName. The test after it is still
        // needed, because a local or a stage input passes that check as well.
        if (!CheckExpr(object, Use::SampleObject))
            return false;
        const Parameter* texture = ParameterOf(object);
        if (texture == nullptr || texture->attribute.kind != Attribute::kTexture)
            return Fail(object, "'" + object.text + "' is not a texture");
        // The texture itself is the first argument, so three means a sampler and coordinates.
        // Forms with an offset or a level of detail are turned away here.
        if (expr.args.size() != 3)
            return Fail(expr, "sample() takes a sampler and coordinates");
        Expr& sampler = *expr.args[1];
        // The two causes are kept apart on purpose. When CheckExpr fails it has already written
        // the diagnostic, and calling Fail again would replace its more exact message.
        if (sampler.kind != ExprKind::Name || !CheckExpr(sampler, Use::SamplerArg))
            return sampler.kind != ExprKind::Name ? Fail(sampler, "the sampler must be a sampler parameter") : false;
        const Parameter* samplerParameter = ParameterOf(sampler);
        if (samplerParameter == nullptr || samplerParameter->attribute.kind != Attribute::kSampler)
            return Fail(sampler, "'" + sampler.text + "' is not a sampler");
        Expr& coordinates = *expr.args[2];
        if (!CheckExpr(coordinates, Use::Value))
            return false;
        // A cube map is sampled with a direction and a 2D texture with a point, so the length must
        // fit exactly; a longer vector is not cut down.
        const int wanted = texture->type.base == BaseType::TextureCube ? 3 : 2;
        if (!coordinates.type.IsVector() || !coordinates.type.IsFloating() || coordinates.type.rows != wanted)
            return Fail(coordinates, "coordinates of '" + object.text + "' must be a float" + std::to_string(wanted));
        // The result has four components whatever the format holds; a swizzle on the call picks
        // out fewer.
        expr.type = Type::Vector(BaseType::Float, 4);
        return true;
    }

    bool CheckUnary(Expr& expr)
    {
        Expr& operand = *expr.args[0];
        if (!CheckExpr(operand, Use::Value))
            return false;
        if (expr.text == "!")
        {
            // There is no conversion from a number to bool here, so !count has to be written as
            // count == 0.
            if (operand.type != Type::Scalar(BaseType::Bool))
                return Fail(expr, "operator '!' needs a bool");
        }
        else if (!operand.type.IsNumeric())
            return Fail(expr, "operator '" + expr.text + "' needs a number");
        expr.type = operand.type;
        return true;
    }

    // The type of an arithmetic operation, or false when the operands do not combine.
    bool Arithmetic(const std::string& op, const Type& a, const Type& b, Type& result)
    {
        // result has a meaning only when this returns true. Some branches below store a type and
        // then return whether the shapes fit, so a caller must not use it after a false.
        if (!a.IsNumeric() || !b.IsNumeric())
            return false;
        const BaseType base = Promote(a.base, b.base);
        // Adds a condition without settling the type; integer scalars and vectors go on to the
        // shape rules at the end.
        if (op == "%")
        {
            if (!a.IsInteger() || !b.IsInteger() || a.IsMatrix() || b.IsMatrix())
                return false;
        }
        if (a.IsMatrix() || b.IsMatrix())
        {
            if (!a.IsFloating() || !b.IsFloating())
                return false;
            // The matrix keeps its own type here, whatever the scalar's precision. Division works
            // one way round only: m / 2.0 is accepted and 2.0 / m is not.
            if (a.IsScalar() || b.IsScalar())
            {
                result = a.IsMatrix() ? a : b;
                return op != "/" || b.IsScalar();
            }
            if (op == "+" || op == "-")
            {
                result = a;
                return a.rows == b.rows && a.columns == b.columns && a.IsMatrix() && b.IsMatrix();
            }
            if (op != "*")
                return false;
            // The vector must be as long as the matrix has columns, and the result is as long as
            // it has rows: 4 columns by 3 rows times a float4 gives a float3.
            if (a.IsMatrix() && b.IsVector())
            {
                result = Type::Vector(base, a.rows);
                return a.columns == b.rows;
            }
            // On the left the vector counts as a row, so the roles turn round: it must match the
            // rows, and the result has one component per column.
            if (a.IsVector() && b.IsMatrix())
            {
                result = Type::Vector(base, b.columns);
                return a.rows == b.rows;
            }
            // Two matrices are all that is left. 2 columns by 3 rows times 4 columns by 2 rows
            // fits, since 2 equals 2, and gives 4 columns by 3 rows.
            result = Type::Matrix(base, b.columns, a.rows);
            return a.columns == b.rows;
        }
        if (a.IsVector() && b.IsVector() && a.rows != b.rows)
            return false;
        // A scalar has one row, so the larger count is the vector's size if there is a vector:
        // int3 * 0.5 becomes a float3. Two scalars give 1, and the next step turns that back into
        // a scalar type.
        result = Type::Vector(base, a.rows > b.rows ? a.rows : b.rows);
        if (result.rows == 1)
            result = Type::Scalar(base);
        return true;
    }

    bool CheckBinary(Expr& expr)
    {
        Expr& left = *expr.args[0];
        Expr& right = *expr.args[1];
        if (!CheckExpr(left, Use::Value) || !CheckExpr(right, Use::Value))
            return false;
        const std::string& op = expr.text;
        const Type& a = left.type;
        const Type& b = right.type;
        auto invalid = [&] {
            return Fail(expr, "invalid operands to binary expression ('" + NameOf(a) + "' " + op + " '" + NameOf(b) +
                                  "')");
        };
        // Both sides must be bool already; a number is not taken as a truth value.
        if (op == "&&" || op == "||")
        {
            if (a != Type::Scalar(BaseType::Bool) || b != Type::Scalar(BaseType::Bool))
                return invalid();
            expr.type = a;
            return true;
        }
        if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=")
        {
            // Comparing vectors would give a bool per component, while the type set below is a
            // single bool.
            if (!a.IsScalar() || !b.IsScalar())
                return Fail(expr, "comparison of vectors is not supported");
            // A bool may be compared with another bool for equality but not ordered, and never
            // with a number.
            if (a.IsBool() != b.IsBool() || (a.IsBool() && op != "==" && op != "!="))
                return invalid();
            expr.type = Type::Scalar(BaseType::Bool);
            return true;
        }
        if (!Arithmetic(op, a, b, expr.type))
            return invalid();
        return true;
    }

    // Follows the target down to the name it starts from, so a.b[1].x stands or falls with a. It
    // reads operand types and symbols, so CheckExpr must have run on the target first.
    bool IsAssignableTarget(const Expr& target)
    {
        switch (target.kind)
        {
        case ExprKind::Name:
            // Stage inputs and helper parameters are the function's own copies and may be written.
            // Buffers may not, in the device address space either.
            if (const Parameter* parameter = ParameterOf(target))
                return parameter->attribute.kind == Attribute::kStageIn || parameter->attribute.kind == Attribute::kNone;
            return true;
        case ExprKind::Member:
            // The repeat test applies to swizzles only. A struct member whose name happens to
            // repeat a letter is an ordinary field, which is why the object's type is asked first.
            if (target.args[0]->type.IsVector())
                if (HasRepeats(target.text))
                    return false;
            return IsAssignableTarget(*target.args[0]);
        case ExprKind::Index: return IsAssignableTarget(*target.args[0]);
        default: return false;
        }
    }

    bool CheckAssign(Expr& expr)
    {
        Expr& target = *expr.args[0];
        Expr& value = *expr.args[1];
        if (!CheckExpr(target, Use::Value) || !CheckExpr(value, Use::Value))
            return false;
        if (!IsAssignableTarget(target))
            return Fail(target, "expression is not assignable");
        Type result = value.type;
        if (expr.text != "=")
        {
            // Drops the "=" from a compound operator, so "*=" is checked as "*" and follows the
            // same shape rules as the plain operation.
            const std::string op = expr.text.substr(0, 1);
            if (!Arithmetic(op, target.type, value.type, result))
                return Fail(expr, "invalid operands to '" + expr.text + "'");
        }
        // A compound result must also fit back into the target. float3 *= float gives a float3 and
        // passes; float *= float3 gives a float3 too, which a float cannot hold.
        if (!Assignable(result, target.type))
            return Fail(expr, "assigning to '" + NameOf(target.type) + "' from incompatible type '" + NameOf(result) +
                                  "'");
        expr.type = target.type;
        return true;
    }

    bool CheckTernary(Expr& expr)
    {
        for (auto& argument : expr.args)
            if (!CheckExpr(*argument, Use::Value))
                return false;
        if (expr.args[0]->type != Type::Scalar(BaseType::Bool))
            return Fail(*expr.args[0], "the condition must be a bool");
        const Type& a = expr.args[1]->type;
        const Type& b = expr.args[2]->type;
        // Both branches must end in one type. A choice between 1 and 0.5 becomes Float, but
        // vectors are not converted, so half3 against float3 is an error.
        if (a == b)
            expr.type = a;
        else if (a.IsScalar() && b.IsScalar() && a.IsNumeric() && b.IsNumeric())
            expr.type = Type::Scalar(Promote(a.base, b.base));
        else
            return Fail(expr, "incompatible operand types ('" + NameOf(a) + "' and '" + NameOf(b) + "')");
        return true;
    }

    Module& m_Module;
    Diagnostic& m_Error;
    // Null except while a body is being checked, so helpers that read it must not be called from
    // the signature checks.
    const Function* m_Function = nullptr;
    int m_FunctionIndex = 0;
    // Innermost scope last, each with its locals in order of declaration. Parameters are not
    // stored here; CheckName looks them up in m_Function.
    std::vector<std::vector<Local>> m_Scopes;
};
}  // namespace

// On success the diagnostic is left as it was. On failure it holds the first error, and the module
// may be only partly annotated, so the tree should not be translated.
bool Check(Module& module, Diagnostic& error) { return Checker(module, error).Run(); }
}  // namespace msl
