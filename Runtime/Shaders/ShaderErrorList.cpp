/*
 * Records shader messages in an ordered set, whose comparison decides both the listing order and
 * which entries count as duplicates.
 */
#include "Runtime/Shaders/ShaderErrorList.h"

#include <tuple>

bool ShaderErrorEntry::operator<(const ShaderErrorEntry& other) const
{
    // messageDetails and persistent take no part, so of two entries differing only there the first
    // stays, with its own persistent flag.
    return std::tie(warning, file, line, platform, message)
        < std::tie(other.warning, other.file, other.line, other.platform, other.message);
}

void ShaderErrorList::Add(const std::string& message, int line, bool warning, bool persistent)
{
    ShaderErrorEntry entry;
    entry.message = message;
    entry.line = line;
    entry.warning = warning;
    entry.persistent = persistent;
    m_Entries.insert(entry);
}

void ShaderErrorList::ClearTransient()
{
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
        it = it->persistent ? std::next(it) : m_Entries.erase(it);
}

bool ShaderErrorList::HasErrors() const
{
    for (const ShaderErrorEntry& entry : m_Entries)
        if (!entry.warning)
            return true;
    return false;
}
