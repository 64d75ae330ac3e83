#pragma once
// The general pasteboard of the process: it holds one string. Main thread.

#include <string>

namespace uikit
{
class Pasteboard
{
public:
    static Pasteboard& General();

    const std::string& GetString() const { return m_String; }
    void SetString(const std::string& text) { m_String = text; }

private:
    std::string m_String;
};
}  // namespace uikit
