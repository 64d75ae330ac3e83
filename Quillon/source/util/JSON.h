#pragma once
// A JSON value that owns its whole tree. Objects keep their members ordered by
// key. A Number carries both a double and an int64. The parser is forgiving
// (optional commas and colons, keys and values paired by order) but refuses a
// scalar at the top, leading whitespace and nesting deeper than MaxDepth.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Throwable.h"

namespace util {

class JSON : public lang::Object
{
public:
    enum class Type : int32_t
    {
        Null = 0,
        Bool = 1,
        Number = 2,
        String = 3,
        Array = 4,
        Object = 5,
    };

    // Deeper text is refused; the conversion and the writer recurse per level.
    static const int MaxDepth = 512;

    class JSONException : public lang::Exception
    {
    public:
        using lang::Exception::Exception;
    };

    class ParseError : public JSONException
    {
    public:
        ParseError(const lang::Format& format, int32_t line, const std::string& reason, const std::string& input)
            : JSONException(format), m_line(line), m_reason(reason), m_input(input)
        {
        }
        int32_t getLine() const { return m_line; }
        const std::string& getReason() const { return m_reason; }
        // The excerpt of the text at the error.
        const std::string& getInput() const { return m_input; }

    private:
        int32_t m_line;
        std::string m_reason;
        std::string m_input;
    };

    // "Expected type: {0}, got: {1}"
    class BadType : public JSONException
    {
    public:
        using JSONException::JSONException;
    };

    // "Key \"{0}\" not found"
    class KeyNotFound : public JSONException
    {
    public:
        using JSONException::JSONException;
    };

    class Visitor
    {
    public:
        virtual void visitNull(const std::string& key) = 0;
        virtual void visitBool(const std::string& key, bool value) = 0;
        virtual void visit(const std::string& key, double number, int64_t integer) = 0;
        virtual void visitString(const std::string& key, const std::string& value) = 0;
        virtual void beginObject(const std::string& key) = 0;
        virtual void endObject() = 0;
        virtual void beginArray(const std::string& key) = 0;
        virtual void endArray() = 0;
        virtual ~Visitor() = default;
    };

    using Array = std::vector<JSON>;
    using Members = std::map<std::string, JSON>;

    JSON();
    JSON(const JSON& other);
    JSON(JSON&& other) noexcept;
    JSON(const std::string& value);
    JSON(const Array& elements);
    JSON(const Members& members);
    ~JSON() override;

    JSON& operator=(const JSON& other);
    JSON& operator=(JSON&& other) noexcept;
    JSON& operator=(bool value);
    JSON& operator=(double value);
    template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>>>
    JSON& operator=(Integer value)
    {
        setInteger(static_cast<int64_t>(value), static_cast<double>(value));
        return *this;
    }
    JSON& operator=(const std::string& value);
    JSON& operator=(const char* value);
    JSON& operator=(const Array& elements);
    JSON& operator=(const Members& members);

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isNumber() const { return m_type == Type::Number; }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }

    // False for a value that is not an Object.
    bool hasKey(const std::string& key) const;
    bool hasBool(const std::string& key) const;
    bool hasNumber(const std::string& key) const;
    bool hasString(const std::string& key) const;
    bool hasArray(const std::string& key) const;
    bool hasObject(const std::string& key) const;

    // Throw BadType for a value of another type.
    bool getBool() const;
    int32_t getInt() const;  // the low 32 bits of the integer field
    int64_t getLong() const;
    int64_t getInt64() const;
    float getFloat() const;
    double getDouble() const;
    std::string& getString();
    const std::string& getString() const;
    Array& getArray();
    const Array& getArray() const;
    Members& getObject();
    const Members& getObject() const;

    // A Null value becomes an Object; a missing member is inserted as Null.
    JSON& operator[](const std::string& key);
    // BadType when this is not an Object, KeyNotFound when the key is absent.
    JSON& at(const std::string& key);
    const JSON& at(const std::string& key) const;
    const JSON& operator[](const std::string& key) const;

    bool getBool(const std::string& key) const;
    int32_t getInt(const std::string& key) const;
    int64_t getLong(const std::string& key) const;
    double getDouble(const std::string& key) const;
    std::string& getString(const std::string& key);
    const std::string& getString(const std::string& key) const;
    Array& getArray(const std::string& key);
    const Array& getArray(const std::string& key) const;
    Members& getObject(const std::string& key);
    const Members& getObject(const std::string& key) const;

    void checkType(Type required) const;

    // Replaces this value with the text's; empty text gives Null. Throws
    // ParseError, leaving the value as it was when the text is malformed.
    void parse(const std::string& text);
    // Compact, or with line breaks and tab indentation.
    std::string toString(bool indent) const;
    void accept(const std::string& key, Visitor& visitor) const;

    static const char* typeName(Type type);

    struct Token;

private:
    void reset(Type type);
    void setInteger(int64_t integer, double number);
    void assignToken(const Token& token);

    Type m_type;
    std::string m_string;
    Array m_elements;
    Members m_members;
    double m_number;
    int64_t m_integer;
};

// An Object of Strings, one per entry; an empty map gives Null.
JSON toJSON(const std::map<std::string, std::string>& values);

}
