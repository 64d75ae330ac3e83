#pragma once
// The value types of the subset: scalars, vectors (2 to 4 components),
// matrices (columns x rows, 2 to 4 each), structs, and the resource types
// that only entry functions take (textures and samplers).

#include <cstdint>
#include <string>

namespace msl
{
enum class BaseType : uint8_t
{
    Void,
    Bool,
    Int,
    UInt,
    Short,
    UShort,
    Half,
    Float,
    Struct,
    Texture2D,
    TextureCube,
    Sampler,
};

struct Type
{
    BaseType base = BaseType::Void;
    // Components of a vector, rows of a matrix; 1 for a scalar.
    uint8_t rows = 1;
    // Columns of a matrix; 1 otherwise.
    uint8_t columns = 1;
    // Index into the module's structs for a struct type.
    int structIndex = -1;

    static Type Scalar(BaseType base) { return Type{base, 1, 1, -1}; }
    static Type Vector(BaseType base, int size) { return Type{base, static_cast<uint8_t>(size), 1, -1}; }
    static Type Matrix(BaseType base, int columns, int rows)
    {
        return Type{base, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns), -1};
    }
    static Type Struct(int index) { return Type{BaseType::Struct, 1, 1, index}; }

    bool IsVoid() const { return base == BaseType::Void; }
    bool IsNumeric() const { return base >= BaseType::Int && base <= BaseType::Float; }
    bool IsFloating() const { return base == BaseType::Half || base == BaseType::Float; }
    bool IsInteger() const { return base >= BaseType::Int && base <= BaseType::UShort; }
    bool IsBool() const { return base == BaseType::Bool; }
    bool IsValue() const { return base >= BaseType::Bool && base <= BaseType::Float; }
    bool IsScalar() const { return IsValue() && rows == 1 && columns == 1; }
    bool IsVector() const { return IsValue() && rows > 1 && columns == 1; }
    bool IsMatrix() const { return IsValue() && columns > 1; }
    bool IsResource() const { return base >= BaseType::Texture2D; }
    int ComponentCount() const { return rows * columns; }
    Type Element() const { return Scalar(base); }
    Type Column() const { return rows == 1 ? Scalar(base) : Vector(base, rows); }

    bool operator==(const Type& other) const
    {
        return base == other.base && rows == other.rows && columns == other.columns &&
               structIndex == other.structIndex;
    }
    bool operator!=(const Type& other) const { return !(*this == other); }
};

// The type a type name stands for ("float4", "half", "float4x4", "texture2d");
// false for other names. Texture names need their template argument, which the
// parser reads.
bool ParseTypeName(const std::string& name, Type& type);
// The subset's spelling of a value type ("float3", "half4x4").
std::string TypeName(const Type& type);
}  // namespace msl
