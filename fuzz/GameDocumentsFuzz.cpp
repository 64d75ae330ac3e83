// Arbitrary bytes as a saved (enciphered) contraption, as a plain built-in contraption, as a ghost
// file, and as the text of the part value table. A reader either gives a document or raises the
// runtime's error to its caller; a document it gives writes and reads back the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Game/Framework/PartValueTable.h"
#include "Game/Levels/DocumentStore.h"
#include "Platform/Managed/Exception.h"

namespace
{
using Game::ContraptionDataset;
using Game::DocumentStore;
using managed::Ref;

void SameContraption(const Ref<ContraptionDataset>& read)
{
    Ref<ContraptionDataset> again = DocumentStore::ReadContraptionDocument(DocumentStore::WriteContraptionDocument(read));
    if (again->GetUnits()->get_Count() != read->GetUnits()->get_Count())
        std::abort();
    for (int32_t i = 0; i < read->GetUnits()->get_Count(); ++i)
    {
        auto a = read->GetUnits()->get_Item(i);
        auto b = again->GetUnits()->get_Item(i);
        if (a->x != b->x || a->y != b->y || a->partType != b->partType || a->rot != b->rot || a->flipped != b->flipped)
            std::abort();
    }
}

template <class Read>
void Try(Read read)
{
    try
    {
        read();
    }
    catch (const managed::ManagedException&)
    {
        // Refused input reaches the caller as the runtime's error: that is the expected answer.
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Try([&] { SameContraption(DocumentStore::ReadSavedContraption(bytes)); });
    Try([&] { SameContraption(DocumentStore::ReadContraptionDocument(bytes)); });
    Try([&] {
        Ref<Game::GhostPlayer> ghost = DocumentStore::ReadGhostDocument(bytes);
        if (DocumentStore::ReadGhostDocument(DocumentStore::WriteGhostDocument(ghost))->GetCoords()->get_Count() !=
            ghost->GetCoords()->get_Count())
            std::abort();
    });
    for (const Game::PartValueRow& row : Game::ParsePartValueTable(bytes))
        if (row.name.empty() || row.name.find(' ') != std::string::npos)
            std::abort();
    return 0;
}
