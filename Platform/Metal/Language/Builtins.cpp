#include "Platform/Metal/Language/Builtins.h"

#include <cstring>

namespace msl
{
namespace
{
enum Rule
{
    kSame,        // f(x) -> type of x
    kSameTwo,     // f(x, y) with y of x's type -> x's type
    kMinMax,      // f(x, y) with y of x's type or a scalar -> x's type
    kClamp,       // f(x, lo, hi) with lo and hi of x's type or scalars -> x's type
    kMix,         // f(a, b, t) with t of a's type or a scalar -> a's type
    kSmoothstep,  // f(e0, e1, x) with e0, e1 of x's type or scalars -> x's type
    kStep,        // f(edge, x) with edge of x's type or a scalar -> x's type
    kDot,         // f(v, v) -> scalar
    kLength,      // f(v) -> scalar
    kDistance,    // f(v, v) -> scalar
    kCross,       // f(v3, v3) -> v3
    kReflect,     // f(i, n) -> i's type
    kTranspose,   // f(m) -> m transposed
};

struct Builtin
{
    const char* name;
    Rule rule;
};

const Builtin kBuiltins[] = {
    {"abs", kSame},         {"floor", kSame},       {"ceil", kSame},      {"fract", kSame},
    {"sqrt", kSame},        {"rsqrt", kSame},       {"exp", kSame},       {"exp2", kSame},
    {"log", kSame},         {"log2", kSame},        {"sin", kSame},       {"cos", kSame},
    {"tan", kSame},         {"normalize", kSame},   {"saturate", kSame},  {"sign", kSame},
    {"pow", kSameTwo},      {"fmod", kSameTwo},     {"max", kMinMax},     {"min", kMinMax},
    {"clamp", kClamp},      {"mix", kMix},          {"smoothstep", kSmoothstep},
    {"step", kStep},        {"dot", kDot},          {"length", kLength},  {"distance", kDistance},
    {"cross", kCross},      {"reflect", kReflect},  {"transpose", kTranspose},
};

const Builtin* Find(const std::string& name)
{
    for (const Builtin& builtin : kBuiltins)
        if (name == builtin.name)
            return &builtin;
    return nullptr;
}

bool IsFloatingValue(const Type& type) { return type.IsFloating() && !type.IsMatrix(); }

// Floating scalars and vectors of the same size match, whatever their precision.
bool SameShape(const Type& a, const Type& b)
{
    return IsFloatingValue(a) && IsFloatingValue(b) && a.rows == b.rows;
}

bool ScalarOrSame(const Type& candidate, const Type& x)
{
    return SameShape(candidate, x) || (IsFloatingValue(candidate) && candidate.IsScalar());
}

// Integer literals and scalars stand in for floating scalars.
Type Floating(const Type& type)
{
    if (type.IsScalar() && type.IsInteger())
        return Type::Scalar(BaseType::Float);
    return type;
}
}  // namespace

bool IsBuiltinFunction(const std::string& name) { return Find(name) != nullptr; }

bool ResolveBuiltin(const std::string& name, const std::vector<Type>& given, Type& result, std::string& error)
{
    const Builtin* builtin = Find(name);
    if (builtin == nullptr)
    {
        error = "use of undeclared identifier '" + name + "'";
        return false;
    }
    std::vector<Type> args;
    for (const Type& type : given)
        args.push_back(Floating(type));
    auto arity = [&](size_t count) {
        if (args.size() == count)
            return true;
        error = "no matching function for call to '" + name + "': expected " + std::to_string(count) +
                " arguments, got " + std::to_string(args.size());
        return false;
    };
    auto mismatch = [&] {
        error = "no matching function for call to '" + name + "' with these argument types";
        return false;
    };
    switch (builtin->rule)
    {
    case kSame:
        if (!arity(1))
            return false;
        if (!IsFloatingValue(args[0]))
            return mismatch();
        result = args[0];
        return true;
    case kSameTwo:
        if (!arity(2))
            return false;
        if (!SameShape(args[0], args[1]))
            return mismatch();
        result = args[0];
        return true;
    case kMinMax:
    case kStep:
        if (!arity(2))
            return false;
        {
            const Type& x = builtin->rule == kStep ? args[1] : args[0];
            const Type& other = builtin->rule == kStep ? args[0] : args[1];
            if (!IsFloatingValue(x) || !ScalarOrSame(other, x))
                return mismatch();
            result = x;
        }
        return true;
    case kClamp:
    case kMix:
    case kSmoothstep:
        if (!arity(3))
            return false;
        {
            const bool xLast = builtin->rule == kSmoothstep;
            const Type& x = xLast ? args[2] : args[0];
            if (!IsFloatingValue(x))
                return mismatch();
            if (builtin->rule == kMix)
            {
                if (!SameShape(args[1], x) || !ScalarOrSame(args[2], x))
                    return mismatch();
            }
            else if (!ScalarOrSame(xLast ? args[0] : args[1], x) || !ScalarOrSame(xLast ? args[1] : args[2], x))
                return mismatch();
            result = x;
        }
        return true;
    case kDot:
    case kDistance:
        if (!arity(2))
            return false;
        if (!SameShape(args[0], args[1]) || (builtin->rule == kDot && !args[0].IsVector()))
            return mismatch();
        result = args[0].Element();
        return true;
    case kLength:
        if (!arity(1))
            return false;
        if (!IsFloatingValue(args[0]))
            return mismatch();
        result = args[0].Element();
        return true;
    case kCross:
        if (!arity(2))
            return false;
        if (!SameShape(args[0], args[1]) || args[0].rows != 3)
            return mismatch();
        result = args[0];
        return true;
    case kReflect:
        if (!arity(2))
            return false;
        if (!SameShape(args[0], args[1]) || !args[0].IsVector())
            return mismatch();
        result = args[0];
        return true;
    case kTranspose:
        if (!arity(1))
            return false;
        if (!args[0].IsMatrix())
            return mismatch();
        result = Type::Matrix(args[0].base, args[0].rows, args[0].columns);
        return true;
    }
    return mismatch();
}
}  // namespace msl
