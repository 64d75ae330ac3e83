#pragma once
// A stored contraption document as the game writes it, quoted as a JSON string for a text asset of
// a scene description. Each unit is {x, y, part type, rotation, flipped (0 or 1)}.
#include <array>
#include <string>
#include <vector>

#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/DocumentStore.h"

namespace gametest
{
inline std::string StoredContraptionJson(const std::vector<std::array<int32_t, 5>>& units)
{
    managed::Ref<Game::ContraptionDataset> dataset = managed::New<Game::ContraptionDataset>();
    for (const auto& [x, y, kind, rot, flipped] : units)
        dataset->AddUnit(x, y, kind, rot, flipped != 0);
    std::string quoted = "\"";
    for (char c : Game::DocumentStore::WriteContraptionDocument(dataset))
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c != '\n' && c != '\r')
            quoted += c;
    }
    return quoted + "\"";
}
}  // namespace gametest
