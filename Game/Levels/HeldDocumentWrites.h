#pragma once
// HeldDocumentWrites: the game's document saves (contraptions, recorded runs) that could not be
// written, each kept with its bytes by its path (the latest one of a path) until a later save writes
// it, so that nothing the game saved while its save folder was read-only or missing is lost once the
// folder can be written. A write that fails is told through its notice (SaveFailureNotice, which
// tells it once); the game plays on. Main thread only.
#include <map>
#include <string>

#include "Game/Utility/SaveFailureNotice.h"
#include "Platform/Managed/String.h"

namespace Game
{
class HeldDocumentWrites
{
public:
    // Writes the bytes whole to the path, its folder made when missing, in place of any held write
    // of the same path; one that fails is told and held. The notice must outlive the holding.
    void Write(SaveFailureNotice& notice, const managed::Ref<managed::String>& path, std::string bytes);
    // Writes every held one; those that fail again stay held.
    void WriteHeld();
    // The bytes held for the path, newer than its file: what a load of it reads. Null when none is held.
    const std::string* HeldBytes(const std::string& path) const;
    size_t HeldCount() const { return m_Held.size(); }

private:
    struct Held
    {
        SaveFailureNotice* notice = nullptr;
        std::string bytes;
    };
    // False when it failed, which the notice was told.
    static bool TryWrite(SaveFailureNotice& notice, const std::string& path, const std::string& bytes);

    // By path, UTF-8.
    std::map<std::string, Held> m_Held;
};
}  // namespace Game
