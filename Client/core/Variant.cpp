/*
 * Stores one value with a tag for its kind; each typed getter checks the tag through require
 * before it touches the value.
 */
#include "Client/core/Variant.h"

#include "Client/core/Exception.h"

namespace svc {

Variant::Variant() : m_type(Null), m_integerValue(0) {}

Variant::Variant(const std::string& value) : m_type(String), m_stringValue(value), m_integerValue(0) {}

// A null pointer becomes an empty string, still of kind String, because std::string cannot be
// built from null.
Variant::Variant(const char* value) : m_type(String), m_stringValue(value != nullptr ? value : ""), m_integerValue(0) {}

Variant::Variant(bool value) : m_type(Bool), m_boolValue(value) {}

Variant::Variant(int32_t value) : m_type(Integer), m_integerValue(value) {}

Variant::Variant(int64_t value) : m_type(Integer), m_integerValue(value) {}

Variant::Variant(double value) : m_type(Double), m_doubleValue(value) {}

// Guards the union: its members share storage, so only the one matching the tag may be read.
void Variant::require(Type type) const
{
    if (m_type != type)
        throw Exception("Invalid type for Variant");
}

const std::string& Variant::getString() const
{
    require(String);
    return m_stringValue;
}

bool Variant::getBool() const
{
    require(Bool);
    return m_boolValue;
}

int64_t Variant::getLong() const
{
    require(Integer);
    return m_integerValue;
}

double Variant::getDouble() const
{
    require(Double);
    return m_doubleValue;
}

}
