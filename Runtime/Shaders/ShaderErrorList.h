#pragma once
// The errors and warnings found while a shader is parsed and its programs are
// made: an ordered set (errors before warnings, then by file, line, platform
// and message); equal entries are kept once.

#include <cstdint>
#include <set>
#include <string>

struct ShaderErrorEntry
{
    std::string message;
    std::string messageDetails;
    std::string file;
    int32_t platform = -1;
    int32_t line = 0;
    bool warning = false;
    bool persistent = false;

    bool operator<(const ShaderErrorEntry& other) const;
};

class ShaderErrorList
{
public:
    void Add(const std::string& message, int line, bool warning, bool persistent);
    void ClearTransient();
    bool HasErrors() const;

    const std::set<ShaderErrorEntry>& GetEntries() const { return m_Entries; }
    size_t Size() const { return m_Entries.size(); }

private:
    std::set<ShaderErrorEntry> m_Entries;
};
