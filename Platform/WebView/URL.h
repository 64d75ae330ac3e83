#pragma once
// A URL as the web view takes it: an absolute or relative reference, or a
// file URL made from an absolute path. Texts that are no URL (empty, or with
// spaces, control characters or a broken percent escape) give none.

#include <optional>
#include <string>

namespace webview
{
class URL
{
public:
    static std::optional<URL> FromString(const std::string& text);
    // "file://" and the path, with the characters a URL cannot hold escaped.
    static URL FileURL(const std::string& absolutePath);

    const std::string& GetAbsoluteString() const { return m_Text; }
    // Empty for a relative reference.
    const std::string& GetScheme() const { return m_Scheme; }
    bool IsFileURL() const { return m_Scheme == "file"; }
    bool operator==(const URL& other) const { return m_Text == other.m_Text; }

private:
    explicit URL(const std::string& text);

    std::string m_Text;
    std::string m_Scheme;
};

// The scheme of "scheme:..." in lower case when it is well formed (a letter,
// then letters, digits, '+', '-', '.'); empty otherwise.
std::string SchemeOf(const std::string& text);
// Percent escapes decoded as bytes (the text's UTF-8 kept); a broken escape stays as it is.
std::string PercentDecode(const std::string& text);
}  // namespace webview
