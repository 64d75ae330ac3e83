/*
 * Keeps face records in nested maps, from base name to face index, and fills them late:
 * LookupSystemFontFace runs the process-wide filler while the table is empty and then answers from
 * the maps, whereas the member functions see only what is already held.
 */
#include "Runtime/SystemFonts/SystemFontTable.h"

#include <atomic>

namespace
{
std::atomic<SystemFontTableFiller> g_Filler{nullptr};
}

void SystemFontTable::AddSystemFontFace(const std::string& baseName, int32_t faceIndex, const std::string& familyName,
                                        const std::string& styleName, int32_t styleFlags, int32_t faceFlags)
{
    m_Files[baseName][faceIndex] = SystemFontFace{familyName, styleName, styleFlags, faceFlags};
}

bool SystemFontTable::HasFile(const std::string& baseName) const { return m_Files.count(baseName) != 0; }

const SystemFontFace* SystemFontTable::GetFace(const std::string& baseName, int32_t faceIndex) const
{
    const auto file = m_Files.find(baseName);
    if (file == m_Files.end())
        return nullptr;
    const auto face = file->second.find(faceIndex);
    // The pointer leads into the map and stays valid while other faces are added; adding the same
    // face again changes the record behind it.
    return face != file->second.end() ? &face->second : nullptr;
}

int32_t SystemFontTable::GetFaceCount(const std::string& baseName) const
{
    const auto file = m_Files.find(baseName);
    // The map is ordered, so its last key is the largest index: faces 0 and 3 give 4.
    return file == m_Files.end() || file->second.empty() ? 0 : file->second.rbegin()->first + 1;
}

size_t SystemFontTable::GetTotalFaceCount() const
{
    size_t count = 0;
    for (const auto& file : m_Files)
        count += file.second.size();
    return count;
}

void SetSystemFontTableFiller(SystemFontTableFiller filler) { g_Filler.store(filler); }

const SystemFontFace* LookupSystemFontFace(SystemFontTable& table, const std::string& baseName, int32_t faceIndex)
{
    const SystemFontTableFiller filler = g_Filler.load();
    // A filler that adds nothing leaves the table empty and is called again by the next lookup.
    if (table.IsEmpty() && filler != nullptr)
        filler(table);
    return table.GetFace(baseName, faceIndex);
}
