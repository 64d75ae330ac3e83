#include "Quillon/source/util/JSONWriter.h"

#include <charconv>
#include <cmath>

#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/UTFConverter.h"

namespace util {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void appendUnitEscape(std::string& out, uint32_t unit)
{
    const char escape[6] = {'\\', 'u', kHexDigits[(unit >> 12) & 0xF], kHexDigits[(unit >> 8) & 0xF],
                            kHexDigits[(unit >> 4) & 0xF], kHexDigits[unit & 0xF]};
    out.append(escape, 6);
}

void appendUnit(std::string& out, uint32_t unit)
{
    switch (unit)
    {
    case 0x08: out += "\\b"; return;
    case 0x09: out += "\\t"; return;
    case 0x0A: out += "\\n"; return;
    case 0x0C: out += "\\f"; return;
    case 0x0D: out += "\\r"; return;
    case 0x22: out += "\\\""; return;
    case 0x2F: out += "\\/"; return;
    case 0x5C: out += "\\\\"; return;
    default: break;
    }
    if (unit >= 0x20 && unit <= 0x7E)
        out += static_cast<char>(unit);
    else
        appendUnitEscape(out, unit);
}

bool isPlain(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E && c != '"' && c != '/' && c != '\\';
}

}

JSONWriter::JSONWriter(bool indent) : m_indent(indent)
{
    m_stack.push_back(Entry{0, true});
}

void JSONWriter::appendLineBreak()
{
    m_output += '\n';
    m_output.append(m_stack.size() - 1, '\t');
}

void JSONWriter::appendKey(const std::string& key)
{
    Entry& top = m_stack.back();
    if (!top.first)
    {
        m_output += ',';
        if (m_indent)
            appendLineBreak();
    }
    top.first = false;
    if (top.type != static_cast<int32_t>(JSON::Type::Object) && key.empty())
        return;
    // Keys are escaped like strings: a quote or a control byte in a key must not
    // make the whole text unreadable.
    appendString(key);
    m_output += ':';
    if (m_indent)
        m_output += ' ';
}

// The text as UTF-16 units, each printable ASCII unit as itself and every
// other one escaped; bytes that are not UTF-8 are dropped.
void JSONWriter::appendString(const std::string& text)
{
    m_output += '"';
    const uint8_t* position = reinterpret_cast<const uint8_t*>(text.data());
    const uint8_t* const end = position + text.size();
    while (position < end)
    {
        const uint8_t* run = position;
        while (run < end && isPlain(*run))
            ++run;
        m_output.append(reinterpret_cast<const char*>(position), static_cast<size_t>(run - position));
        position = run;
        if (position == end)
            break;
        int32_t consumed = 0;
        int32_t codePoint = 0;
        if (!lang::decodeUTF8(position, end, consumed, codePoint))
        {
            ++position;
            continue;
        }
        const uint32_t cp = static_cast<uint32_t>(codePoint);
        if (cp < 0x10000)
        {
            appendUnit(m_output, cp);
        }
        else
        {
            appendUnit(m_output, (0xD800 + ((cp - 0x10000) >> 10)) & 0xFFFF);
            appendUnit(m_output, 0xDC00 | (cp & 0x3FF));
        }
        position += consumed;
    }
    m_output += '"';
}

void JSONWriter::visitNull(const std::string& key)
{
    appendKey(key);
    m_output += "null";
}

void JSONWriter::visitBool(const std::string& key, bool value)
{
    appendKey(key);
    m_output += value ? "true" : "false";
}

void JSONWriter::visit(const std::string& key, double number, int64_t)
{
    appendKey(key);
    // NaN and infinities have no JSON form; null keeps the text readable.
    if (!std::isfinite(number))
    {
        m_output += "null";
        return;
    }
    char buffer[32];
    // The same characters as printf's "%.16g".
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), number, std::chars_format::general, 16);
    if (result.ec != std::errc() || result.ptr == buffer)
    {
        lang::log::write("util::JSONWriter", lang::log::Error,
                         "JSONWriter::visit(string,double,int64_t) - Printing a value didn't result in output.\n");
        return;
    }
    m_output.append(buffer, static_cast<size_t>(result.ptr - buffer));
}

void JSONWriter::visitString(const std::string& key, const std::string& value)
{
    appendKey(key);
    appendString(value);
}

void JSONWriter::begin(const std::string& key, JSON::Type type, char bracket)
{
    appendKey(key);
    m_stack.push_back(Entry{static_cast<int32_t>(type), true});
    m_output += bracket;
    if (m_indent)
        appendLineBreak();
}

void JSONWriter::end(char bracket)
{
    m_stack.pop_back();
    if (m_indent)
        appendLineBreak();
    m_output += bracket;
}

void JSONWriter::beginObject(const std::string& key)
{
    begin(key, JSON::Type::Object, '{');
}

void JSONWriter::endObject()
{
    end('}');
}

void JSONWriter::beginArray(const std::string& key)
{
    begin(key, JSON::Type::Array, '[');
}

void JSONWriter::endArray()
{
    end(']');
}

}
