#pragma once
// A language's texts: one "key = value" entry a line (spaces around the key
// and the value are dropped; "\n", "\t" and "\\" in a value stand for a line
// break, a tab and a backslash). Empty lines and lines starting with "#" are
// skipped. The file belongs to the bundle and anyone may edit it: a line
// without "=", with an empty key, or that is not UTF-8, and a key given twice
// (the first one stays) are named in the warnings and left out; a file above
// kMaxTextTableSize is not read at all.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace svc {

constexpr size_t kMaxTextTableSize = 1u << 20;

class TextTable
{
public:
    static TextTable parse(const std::string& text, std::vector<std::string>& warnings);
    // Nothing, with the reason in error, when the file is missing or too big.
    static std::optional<TextTable> readFile(const std::string& path, std::string& error,
                                             std::vector<std::string>& warnings);

    // The value of a key, or the fallback.
    std::string lookup(const std::string& key, const std::string& fallback) const;
    size_t size() const { return m_entries.size(); }

private:
    std::map<std::string, std::string> m_entries;
};

}
