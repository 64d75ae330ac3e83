#pragma once
// PartRequirementComparer: the part tray's order of entries: parts without a requirement of the
// current level first, then by rising requirement; equal ones by their tray order.
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Menus/PartCountEntry.h"
#include "Platform/Managed/IComparer.h"

namespace Game
{
class PartRequirementComparer final : public managed::Object, public managed::IComparer<managed::Ref<PartCountEntry>>
{
    MANAGED_CLASS(PartRequirementComparer, managed::Object)
public:
    managed::Ref<GameDataRegistry> gameData;

    PartRequirementComparer() = default;
    explicit PartRequirementComparer(managed::Ref<GameDataRegistry> data) : gameData(std::move(data)) {}

    int32_t Compare(managed::Ref<PartCountEntry> a, managed::Ref<PartCountEntry> b) override;
    // The current level's required total for the kind; -1 without a record or a pair for it.
    int32_t GetRequirement(int32_t kind);
};
}  // namespace Game
