#pragma once
// A small tagged value: nothing, a string, a boolean, a 64-bit integer or a
// double. Reading it as another kind throws svc::Exception "Invalid type for
// Variant"; nothing is converted.

#include <cstdint>
#include <map>
#include <string>

namespace svc {

class Variant
{
public:
    enum Type : int32_t
    {
        Null = 0,
        String = 1,
        Bool = 2,
        Integer = 3,
        Double = 4,
    };

    Variant();
    Variant(const std::string& value);
    // A text literal is a string, never a boolean.
    Variant(const char* value);
    Variant(bool value);
    Variant(int32_t value);
    Variant(int64_t value);
    Variant(double value);

    Type getType() const { return m_type; }
    const std::string& getString() const;
    bool getBool() const;
    int64_t getLong() const;
    double getDouble() const;

private:
    void require(Type type) const;

    Type m_type;
    std::string m_stringValue;
    union
    {
        bool m_boolValue;
        int64_t m_integerValue;
        double m_doubleValue;
    };
};

using VariantMap = std::map<std::string, Variant>;

}
