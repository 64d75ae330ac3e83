/*
 * Tries each save at once and keeps the bytes of a failed one in a map by path, from which
 * WriteHeld tries again. Both go through TryWrite, which turns a managed exception into a told
 * notice and a false result.
 */
#include "Game/Levels/HeldDocumentWrites.h"

#include <iterator>

#include "Game/Utility/SaveFolder.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Text/Encoding.h"

namespace Game
{
void HeldDocumentWrites::Write(SaveFailureNotice& notice, const managed::Ref<managed::String>& path, std::string bytes)
{
    const std::string name = path->ToUtf8();
    // Older bytes go first: if they stayed held after a newer write succeeded, WriteHeld would
    // later put them over the newer file.
    m_Held.erase(name);
    if (!TryWrite(notice, name, bytes))
        m_Held[name] = Held{&notice, std::move(bytes)};
}

void HeldDocumentWrites::WriteHeld()
{
    // Erasing gives the iterator after the removed entry, so the loop goes on without touching an
    // invalid one.
    for (auto held = m_Held.begin(); held != m_Held.end();)
        held = TryWrite(*held->second.notice, held->first, held->second.bytes) ? m_Held.erase(held) : std::next(held);
}

const std::string* HeldDocumentWrites::HeldBytes(const std::string& path) const
{
    const auto held = m_Held.find(path);
    // The pointer leads into the map and holds only until that entry is erased or replaced.
    return held != m_Held.end() ? &held->second.bytes : nullptr;
}

bool HeldDocumentWrites::TryWrite(SaveFailureNotice& notice, const std::string& path, const std::string& bytes)
{
    try
    {
        const managed::Ref<managed::String> file = managed::String::FromUtf8(path);
        MakeSaveFolderOf(file);
        // WriteAllBytes writes a temporary file and renames it into place: a failed write keeps the old save.
        managed::File::WriteAllBytes(file, managed::NewByteArray(bytes));
        notice.Saved();
        return true;
    }
    catch (const managed::ManagedException& failure)
    {
        notice.Failed(failure);
        return false;
    }
}
}  // namespace Game
