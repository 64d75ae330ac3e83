/*
 * Translates between type names and Type values through one table of scalar names. ParseTypeName
 * matches a scalar name at the start and reads the rest as dimensions; TypeName builds the
 * spelling back from the same table. A scalar type added to the table is therefore known in both
 * directions.
 */
#include "Platform/Metal/Language/Type.h"

#include <cstring>

namespace msl
{
namespace
{
struct ScalarName
{
    const char* name;
    BaseType base;
};

// No name here begins with another one, so the order of the rows does not affect which one
// matches.
const ScalarName kScalars[] = {
    {"float", BaseType::Float}, {"half", BaseType::Half},     {"int", BaseType::Int},
    {"uint", BaseType::UInt},   {"short", BaseType::Short},   {"ushort", BaseType::UShort},
    {"bool", BaseType::Bool},
};

bool IsDimension(char c) { return c >= '2' && c <= '4'; }
}  // namespace

// On failure type is left as it was.
bool ParseTypeName(const std::string& name, Type& type)
{
    if (name == "void")
    {
        type = Type{};
        return true;
    }
    if (name == "sampler")
    {
        type = Type::Scalar(BaseType::Sampler);
        return true;
    }
    if (name == "texture2d" || name == "texturecube")
    {
        type = Type::Scalar(name == "texture2d" ? BaseType::Texture2D : BaseType::TextureCube);
        return true;
    }
    for (const ScalarName& scalar : kScalars)
    {
        const size_t length = std::strlen(scalar.name);
        // Compares the start of the name only; a name shorter than the scalar's does not match.
        if (name.compare(0, length, scalar.name) != 0)
            continue;
        const std::string rest = name.substr(length);
        if (rest.empty())
        {
            type = Type::Scalar(scalar.base);
            return true;
        }
        if (rest.size() == 1 && IsDimension(rest[0]))
        {
            type = Type::Vector(scalar.base, rest[0] - '0');
            return true;
        }
        // Matrices are of floating types only.
        const bool floating = scalar.base == BaseType::Float || scalar.base == BaseType::Half;
        // Columns come first in the name: float4x3 has 4 columns of 3 rows. A suffix outside these
        // forms, as in float5 or int2x2, falls through to the final false.
        if (floating && rest.size() == 3 && IsDimension(rest[0]) && rest[1] == 'x' && IsDimension(rest[2]))
        {
            type = Type::Matrix(scalar.base, rest[0] - '0', rest[2] - '0');
            return true;
        }
    }
    return false;
}

// Struct types all give the word struct, since a Type holds only an index and the declared name is
// in the module.
std::string TypeName(const Type& type)
{
    switch (type.base)
    {
    case BaseType::Void: return "void";
    case BaseType::Struct: return "struct";
    case BaseType::Texture2D: return "texture2d<float>";
    case BaseType::TextureCube: return "texturecube<float>";
    case BaseType::Sampler: return "sampler";
    default: break;
    }
    std::string name;
    for (const ScalarName& scalar : kScalars)
        if (scalar.base == type.base)
            name = scalar.name;
    // Columns are written before rows, matching the order ParseTypeName reads.
    if (type.IsMatrix())
        return name + std::to_string(type.columns) + "x" + std::to_string(type.rows);
    if (type.IsVector())
        return name + std::to_string(type.rows);
    return name;
}
}  // namespace msl
