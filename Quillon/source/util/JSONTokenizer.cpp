#include "Quillon/source/util/JSONTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>

#include "Quillon/source/util/PercentEscapes.h"

namespace util {

namespace {

const char* const kUnexpected = "Unexpected character";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool endsNumber(char c)
{
    return isBlank(c) || c == ',' || c == ']' || c == '}' || c == '\0';
}

// strtod in the C locale, whatever the process locale is.
double strtodC(const char* text, char** end)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, end, cLocale);
}

// The whole token as a double, as strtod reads it; false unless all of it is consumed.
bool parseFloat(const char* begin, const char* end, double& value)
{
    auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == end)
        return true;
    // Forms the fast path does not take (hexadecimal, out of range) go to strtod.
    const std::string token(begin, end);
    char* stop = nullptr;
    value = strtodC(token.c_str(), &stop);
    return stop == token.c_str() + token.size();
}

}

TokenAllocator::TokenAllocator(size_t blockSize) : m_head(nullptr), m_blockSize(blockSize) {}

TokenAllocator::~TokenAllocator()
{
    while (m_head != nullptr)
    {
        BlockHeader* next = m_head->next;
        ::operator delete(m_head->self);
        m_head = next;
    }
}

void* TokenAllocator::allocate(size_t size)
{
    size = (size + 7) & ~size_t(7);
    if (m_head == nullptr || m_head->used + size > m_head->capacity)
    {
        const size_t capacity = std::max(m_blockSize, size + sizeof(BlockHeader));
        void* memory = ::operator new(capacity);
        BlockHeader* block = static_cast<BlockHeader*>(memory);
        block->capacity = capacity;
        block->used = sizeof(BlockHeader);
        block->self = memory;
        block->next = m_head;
        m_head = block;
    }
    void* result = reinterpret_cast<char*>(m_head) + m_head->used;
    m_head->used += size;
    return result;
}

JSONTokenizer::JSONTokenizer(const std::string& text) : m_text(text), m_copy(text.c_str(), text.c_str() + text.size() + 1) {}

const JSON::Token* JSONTokenizer::run()
{
    char* p = m_copy.data();
    for (;;)
    {
        if (!readToken(p))
            return nullptr;
        while (isBlank(*p))
            ++p;
        if (*p == '\0')
        {
            if (m_open != nullptr)
            {
                fail("Not all objects/arrays have been properly closed", p);
                return nullptr;
            }
            return m_root;
        }
    }
}

bool JSONTokenizer::readToken(char*& p)
{
    const char c = *p;
    switch (c)
    {
    case '{':
    case '[':
    {
        if (m_depth >= JSON::MaxDepth)
            return fail("Nested too deeply", p);
        Token* token = newToken(c == '{' ? Token::Object : Token::Array);
        if (m_open != nullptr)
        {
            appendToOpen(token);
        }
        else if (m_root != nullptr)
        {
            return fail("Second root. Only one root allowed", p + 1);
        }
        else
        {
            m_root = token;
            m_pendingKey = nullptr;
        }
        m_open = token;
        ++m_depth;
        ++p;
        return true;
    }
    case '}':
    case ']':
        if (m_open == nullptr || m_open->kind != (c == '}' ? Token::Object : Token::Array))
            return fail("Mismatch closing brace/bracket", p);
        m_open = m_open->parent;
        --m_depth;
        ++p;
        return true;
    case '"':
    {
        if (m_open == nullptr)
            return fail(kUnexpected, p);
        const char* decoded = nullptr;
        if (!readString(p, decoded))
            return false;
        if (m_open->kind == Token::Object && m_pendingKey == nullptr)
        {
            m_pendingKey = decoded;
            return true;
        }
        Token* token = newToken(Token::String);
        token->value.text = decoded;
        appendToOpen(token);
        return true;
    }
    case ',':
        if (m_open == nullptr)
            return fail(kUnexpected, p);
        ++p;
        return true;
    case ':':
        if (m_open == nullptr || m_open->kind != Token::Object)
            return fail(kUnexpected, p);
        ++p;
        return true;
    case 't':
    case 'f':
    case 'n':
        if (m_open == nullptr)
            return fail(kUnexpected, p);
        return readLiteral(p);
    default:
        if (c == '-' || (c >= '0' && c <= '9'))
        {
            if (m_open == nullptr)
                return fail(kUnexpected, p);
            return readNumber(p);
        }
        return fail(kUnexpected, p);
    }
}

// Decodes in place from the character after the opening quote and writes a
// zero over the closing quote or earlier.
bool JSONTokenizer::readString(char*& p, const char*& decoded)
{
    char* const start = p + 1;
    char* read = start;
    // Up to the first escape nothing moves.
    while (static_cast<unsigned char>(*read) >= 0x20 && *read != '"' && *read != '\\')
        ++read;
    char* write = read;
    for (;;)
    {
        const unsigned char c = static_cast<unsigned char>(*read);
        if (c == '"' || c == '\0')
        {
            *write = '\0';
            // An unterminated string ends with the text; the end-of-text rule reports it.
            p = c == '"' ? read + 1 : read;
            decoded = start;
            return true;
        }
        if (c < 0x20)
            return fail("Control characters not allowed in strings", start);
        if (c != '\\')
        {
            *write++ = static_cast<char>(c);
            ++read;
            continue;
        }
        switch (read[1])
        {
        case '"': *write++ = '"'; break;
        case '/': *write++ = '/'; break;
        case '\\': *write++ = '\\'; break;
        case 'b': *write++ = '\b'; break;
        case 'f': *write++ = '\f'; break;
        case 'n': *write++ = '\n'; break;
        case 'r': *write++ = '\r'; break;
        case 't': *write++ = '\t'; break;
        case 'u':
        {
            uint32_t codePoint = 0;
            for (int i = 2; i < 6; ++i)
            {
                const int digit = util::hexDigitValue(read[i]);
                if (digit < 0)
                    return fail("Bad unicode codepoint", read);
                codePoint = codePoint * 16 + static_cast<uint32_t>(digit);
            }
            // Surrogates are written alone, as three bytes; pairs are not combined.
            if (codePoint < 0x80)
            {
                *write++ = static_cast<char>(codePoint);
            }
            else if (codePoint < 0x800)
            {
                *write++ = static_cast<char>(0xC0 | (codePoint >> 6));
                *write++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            }
            else
            {
                *write++ = static_cast<char>(0xE0 | (codePoint >> 12));
                *write++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
                *write++ = static_cast<char>(0x80 | (codePoint & 0x3F));
            }
            read += 6;
            continue;
        }
        default:
            return fail("Unrecognized escape sequence", start);
        }
        read += 2;
    }
}

bool JSONTokenizer::readNumber(char*& p)
{
    char* const start = p;
    char* end = p;
    bool isFloat = false;
    while (!endsNumber(*end))
    {
        if (*end == '.' || *end == 'e' || *end == 'E')
            isFloat = true;
        ++end;
    }
    Token* token = nullptr;
    if (isFloat)
    {
        double value = 0;
        if (!parseFloat(start, end, value))
            return fail("Bad float number", start);
        token = newToken(Token::Float);
        token->value.number = value;
    }
    else
    {
        const bool negative = *start == '-';
        // Wraps modulo 2^64 past the int64 range, as unsigned arithmetic does.
        uint64_t value = 0;
        for (const char* digit = start + (negative ? 1 : 0); digit < end; ++digit)
        {
            if (*digit < '0' || *digit > '9')
                return fail("Bad integer number", start);
            value = value * 10 + static_cast<uint64_t>(*digit - '0');
        }
        if (negative)
            value = 0 - value;
        token = newToken(Token::Integer);
        token->value.integer = static_cast<int64_t>(value);
    }
    appendToOpen(token);
    p = end;
    return true;
}

// Only the letters are compared: "[truefalse]" holds two values.
bool JSONTokenizer::readLiteral(char*& p)
{
    Token* token = nullptr;
    if (std::strncmp(p, "true", 4) == 0)
    {
        token = newToken(Token::Bool);
        token->value.integer = 1;
        p += 4;
    }
    else if (std::strncmp(p, "false", 5) == 0)
    {
        token = newToken(Token::Bool);
        token->value.integer = 0;
        p += 5;
    }
    else if (std::strncmp(p, "null", 4) == 0)
    {
        token = newToken(Token::Null);
        p += 4;
    }
    else
    {
        return fail("Unknown identifier", p);
    }
    appendToOpen(token);
    return true;
}

JSON::Token* JSONTokenizer::newToken(int32_t kind)
{
    Token* token = static_cast<Token*>(m_allocator.allocate(sizeof(Token)));
    token->parent = nullptr;
    token->next = nullptr;
    token->firstChild = nullptr;
    token->lastChild = nullptr;
    token->key = m_pendingKey;
    token->value.integer = 0;
    token->kind = kind;
    m_pendingKey = nullptr;
    return token;
}

void JSONTokenizer::appendToOpen(Token* token)
{
    token->parent = m_open;
    if (m_open->firstChild == nullptr)
        m_open->firstChild = token;
    else
        m_open->lastChild->next = token;
    m_open->lastChild = token;
}

bool JSONTokenizer::fail(const char* reason, const char* position)
{
    const size_t offset = static_cast<size_t>(position - m_copy.data());
    // Line feeds of the original text after its first character, up to the error.
    const size_t last = std::min(offset, m_text.size() - 1);
    int32_t line = 1;
    for (size_t i = 1; i <= last; ++i)
        line += m_text[i] == '\n' ? 1 : 0;

    size_t length = 0;
    while (length < 80 && position[length] != '\0' && position[length] != '\n')
        ++length;

    m_error.reason = reason;
    m_error.line = line;
    m_error.excerpt.assign(position, length);
    return false;
}

}
