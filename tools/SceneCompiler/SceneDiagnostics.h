#pragma once
// The first error of a compilation, as "source:line: message".

#include <string>

class SceneDiagnostics
{
public:
    explicit SceneDiagnostics(const std::string& sourceName) : m_SourceName(sourceName) {}

    // Keeps the first error only. Always false, so that callers can return it.
    bool Fail(int line, const std::string& message);

    bool HasError() const { return !m_Error.empty(); }
    const std::string& GetError() const { return m_Error; }
    const std::string& GetSourceName() const { return m_SourceName; }

private:
    std::string m_SourceName;
    std::string m_Error;
};
