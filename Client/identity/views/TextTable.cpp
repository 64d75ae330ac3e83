#include "Client/identity/views/TextTable.h"

#include <fstream>
#include <sstream>

#include "Platform/UIKit/Font.h"

namespace svc {

namespace {

std::string trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return "";
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool isUtf8(const std::string& text)
{
    for (size_t offset = 0; offset < text.size();)
    {
        const size_t before = offset;
        const uint32_t codePoint = uikit::NextCodePoint(text, offset);
        // A real U+FFFD takes three bytes; a replaced byte only one.
        if (codePoint == 0xFFFD && offset - before == 1)
            return false;
    }
    return true;
}

std::string unescape(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\' || i + 1 == value.size())
        {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

}

TextTable TextTable::parse(const std::string& text, std::vector<std::string>& warnings)
{
    TextTable table;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#')
            continue;
        const size_t equals = content.find('=');
        const std::string key = equals == std::string::npos ? "" : trim(content.substr(0, equals));
        if (key.empty() || !isUtf8(content))
        {
            warnings.push_back("line " + std::to_string(number) + " is not a \"key = value\" entry of UTF-8 text");
            continue;
        }
        if (!table.m_entries.emplace(key, unescape(trim(content.substr(equals + 1)))).second)
            warnings.push_back("line " + std::to_string(number) + " repeats the key " + key);
    }
    return table;
}

std::optional<TextTable> TextTable::readFile(const std::string& path, std::string& error,
                                             std::vector<std::string>& warnings)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "no text table " + path;
        return std::nullopt;
    }
    std::string text(kMaxTextTableSize + 1, '\0');
    file.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    if (text.size() > kMaxTextTableSize)
    {
        error = "text table larger than " + std::to_string(kMaxTextTableSize) + " bytes: " + path;
        return std::nullopt;
    }
    return parse(text, warnings);
}

std::string TextTable::lookup(const std::string& key, const std::string& fallback) const
{
    auto found = m_entries.find(key);
    return found != m_entries.end() ? found->second : fallback;
}

}
