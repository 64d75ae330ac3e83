#include "Quillon/source/util/JSON.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Quillon/source/util/JSONTokenizer.h"
#include "Quillon/source/util/JSONWriter.h"

namespace util {

namespace {

int64_t toInteger(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

[[noreturn]] void throwBadType(JSON::Type required, JSON::Type actual)
{
    throw JSON::BadType(lang::Format("Expected type: {0}, got: {1}", JSON::typeName(required), JSON::typeName(actual)));
}

[[noreturn]] void throwKeyNotFound(const std::string& key)
{
    throw JSON::KeyNotFound(lang::Format("Key \"{0}\" not found", key));
}

}

JSON::JSON() : m_type(Type::Null), m_number(0), m_integer(0) {}

JSON::JSON(const JSON& other)
    : lang::Object(other),
      m_type(other.m_type),
      m_string(other.m_string),
      m_elements(other.m_elements),
      m_members(other.m_members),
      m_number(other.m_number),
      m_integer(other.m_integer)
{
}

JSON::JSON(JSON&& other) noexcept
    : lang::Object(other),
      m_type(other.m_type),
      m_string(std::move(other.m_string)),
      m_elements(std::move(other.m_elements)),
      m_members(std::move(other.m_members)),
      m_number(other.m_number),
      m_integer(other.m_integer)
{
}

JSON::JSON(const std::string& value) : m_type(Type::String), m_string(value), m_number(0), m_integer(0) {}

JSON::JSON(const Array& elements) : m_type(Type::Array), m_elements(elements), m_number(0), m_integer(0) {}

JSON::JSON(const Members& members) : m_type(Type::Object), m_members(members), m_number(0), m_integer(0) {}

JSON::~JSON() = default;

JSON& JSON::operator=(const JSON& other)
{
    if (this != &other)
    {
        // Copy first: `other` may live inside this value.
        JSON copy(other);
        *this = std::move(copy);
    }
    return *this;
}

JSON& JSON::operator=(JSON&& other) noexcept
{
    if (this != &other)
    {
        m_type = other.m_type;
        m_string = std::move(other.m_string);
        // Move out before assigning: `other` may live inside this value.
        Array elements = std::move(other.m_elements);
        Members members = std::move(other.m_members);
        m_number = other.m_number;
        m_integer = other.m_integer;
        m_elements = std::move(elements);
        m_members = std::move(members);
    }
    return *this;
}

JSON& JSON::operator=(bool value)
{
    reset(Type::Bool);
    m_integer = value ? 1 : 0;
    return *this;
}

JSON& JSON::operator=(double value)
{
    reset(Type::Number);
    m_number = value;
    m_integer = toInteger(value);
    return *this;
}

JSON& JSON::operator=(const std::string& value)
{
    std::string copy(value);
    reset(Type::String);
    m_string = std::move(copy);
    return *this;
}

JSON& JSON::operator=(const char* value)
{
    return *this = std::string(value != nullptr ? value : "");
}

JSON& JSON::operator=(const Array& elements)
{
    Array copy(elements);
    reset(Type::Array);
    m_elements = std::move(copy);
    return *this;
}

JSON& JSON::operator=(const Members& members)
{
    Members copy(members);
    reset(Type::Object);
    m_members = std::move(copy);
    return *this;
}

void JSON::reset(Type type)
{
    m_type = type;
    m_string.clear();
    m_elements.clear();
    m_members.clear();
    m_number = 0;
    m_integer = 0;
}

void JSON::setInteger(int64_t integer, double number)
{
    reset(Type::Number);
    m_integer = integer;
    m_number = number;
}

const char* JSON::typeName(Type type)
{
    switch (type)
    {
    case Type::Null: return "Null";
    case Type::Bool: return "Bool";
    case Type::Number: return "Number";
    case Type::String: return "String";
    case Type::Array: return "Array";
    case Type::Object: return "Object";
    }
    return "";
}

void JSON::checkType(Type required) const
{
    if (m_type != required)
        throwBadType(required, m_type);
}

bool JSON::hasKey(const std::string& key) const
{
    return m_type == Type::Object && m_members.count(key) != 0;
}

namespace {
bool hasMemberOfType(const JSON& value, const std::string& key, JSON::Type type)
{
    if (!value.isObject())
        return false;
    auto found = value.getObject().find(key);
    return found != value.getObject().end() && found->second.getType() == type;
}
}

bool JSON::hasBool(const std::string& key) const { return hasMemberOfType(*this, key, Type::Bool); }
bool JSON::hasNumber(const std::string& key) const { return hasMemberOfType(*this, key, Type::Number); }
bool JSON::hasString(const std::string& key) const { return hasMemberOfType(*this, key, Type::String); }
bool JSON::hasArray(const std::string& key) const { return hasMemberOfType(*this, key, Type::Array); }
bool JSON::hasObject(const std::string& key) const { return hasMemberOfType(*this, key, Type::Object); }

bool JSON::getBool() const
{
    checkType(Type::Bool);
    return m_integer != 0;
}

int32_t JSON::getInt() const
{
    checkType(Type::Number);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_integer)));
}

int64_t JSON::getLong() const
{
    checkType(Type::Number);
    return m_integer;
}

int64_t JSON::getInt64() const
{
    return getLong();
}

float JSON::getFloat() const
{
    checkType(Type::Number);
    return static_cast<float>(m_number);
}

double JSON::getDouble() const
{
    checkType(Type::Number);
    return m_number;
}

std::string& JSON::getString()
{
    checkType(Type::String);
    return m_string;
}

const std::string& JSON::getString() const
{
    checkType(Type::String);
    return m_string;
}

JSON::Array& JSON::getArray()
{
    checkType(Type::Array);
    return m_elements;
}

const JSON::Array& JSON::getArray() const
{
    checkType(Type::Array);
    return m_elements;
}

JSON::Members& JSON::getObject()
{
    checkType(Type::Object);
    return m_members;
}

const JSON::Members& JSON::getObject() const
{
    checkType(Type::Object);
    return m_members;
}

JSON& JSON::operator[](const std::string& key)
{
    if (m_type == Type::Null)
        reset(Type::Object);
    checkType(Type::Object);
    return m_members[key];
}

JSON& JSON::at(const std::string& key)
{
    checkType(Type::Object);
    auto found = m_members.find(key);
    if (found == m_members.end())
        throwKeyNotFound(key);
    return found->second;
}

const JSON& JSON::at(const std::string& key) const
{
    checkType(Type::Object);
    auto found = m_members.find(key);
    if (found == m_members.end())
        throwKeyNotFound(key);
    return found->second;
}

const JSON& JSON::operator[](const std::string& key) const
{
    return at(key);
}

bool JSON::getBool(const std::string& key) const { return at(key).getBool(); }
int32_t JSON::getInt(const std::string& key) const { return at(key).getInt(); }
int64_t JSON::getLong(const std::string& key) const { return at(key).getLong(); }
double JSON::getDouble(const std::string& key) const { return at(key).getDouble(); }
std::string& JSON::getString(const std::string& key) { return at(key).getString(); }
const std::string& JSON::getString(const std::string& key) const { return at(key).getString(); }
JSON::Array& JSON::getArray(const std::string& key) { return at(key).getArray(); }
const JSON::Array& JSON::getArray(const std::string& key) const { return at(key).getArray(); }
JSON::Members& JSON::getObject(const std::string& key) { return at(key).getObject(); }
const JSON::Members& JSON::getObject(const std::string& key) const { return at(key).getObject(); }

void JSON::parse(const std::string& text)
{
    if (text.empty())
    {
        reset(Type::Null);
        return;
    }
    JSONTokenizer tokenizer(text);
    const Token* root = tokenizer.run();
    if (root == nullptr)
    {
        const JSONTokenizer::Error& error = tokenizer.getError();
        throw ParseError(lang::Format("Parsing JSON failed!\nReason: {0}\nLine: {1}\nInput: \"{2}\"", error.reason,
                                      static_cast<double>(error.line), error.excerpt),
                         error.line, error.reason, error.excerpt);
    }
    assignToken(*root);
}

void JSON::assignToken(const Token& token)
{
    switch (token.kind)
    {
    case Token::Null:
        reset(Type::Null);
        break;
    case Token::Object:
        reset(Type::Object);
        for (const Token* child = token.firstChild; child != nullptr; child = child->next)
        {
            if (child->key == nullptr)
                throw ParseError(lang::Format("Parsing JSON failed!\nReason: Object \"{0}\" contains value without key",
                                              token.key != nullptr ? token.key : ""),
                                 0, std::string(), std::string());
            // Members often arrive in key order: hint at the end.
            auto slot = m_members.try_emplace(m_members.end(), std::string(child->key));
            slot->second.assignToken(*child);
        }
        break;
    case Token::Array:
    {
        reset(Type::Array);
        size_t count = 0;
        for (const Token* child = token.firstChild; child != nullptr; child = child->next)
            ++count;
        m_elements.resize(count);
        size_t index = 0;
        for (const Token* child = token.firstChild; child != nullptr; child = child->next)
            m_elements[index++].assignToken(*child);
        break;
    }
    case Token::String:
        reset(Type::String);
        m_string.assign(token.value.text);
        break;
    case Token::Integer:
        setInteger(token.value.integer, static_cast<double>(token.value.integer));
        break;
    case Token::Float:
        *this = token.value.number;
        break;
    case Token::Bool:
        *this = token.value.integer != 0;
        break;
    }
}

std::string JSON::toString(bool indent) const
{
    JSONWriter writer(indent);
    accept(std::string(), writer);
    return writer.getOutput();
}

void JSON::accept(const std::string& key, Visitor& visitor) const
{
    static const std::string noKey;
    switch (m_type)
    {
    case Type::Null: visitor.visitNull(key); break;
    case Type::Bool: visitor.visitBool(key, m_integer != 0); break;
    case Type::Number: visitor.visit(key, m_number, m_integer); break;
    case Type::String: visitor.visitString(key, m_string); break;
    case Type::Array:
        visitor.beginArray(key);
        for (const JSON& element : m_elements)
            element.accept(noKey, visitor);
        visitor.endArray();
        break;
    case Type::Object:
        visitor.beginObject(key);
        for (const auto& member : m_members)
            member.second.accept(member.first, visitor);
        visitor.endObject();
        break;
    }
}

JSON toJSON(const std::map<std::string, std::string>& values)
{
    JSON result;
    for (const auto& entry : values)
        result[entry.first] = entry.second;
    return result;
}

}
