#pragma once
// PartCountEntry: one entry of the building screen's part tray: the part it offers (a clone of its
// prefab, kept inactive), the tray icon, its place in the tray, and how many of the part the level
// allows and how many are on the grid or in the player's hand.
#include "ScriptApi/Rendering/Texture.h"

namespace Game
{
class PartBase;

class PartCountEntry final : public managed::Object
{
    MANAGED_CLASS(PartCountEntry, managed::Object)
public:
    managed::Ref<PartBase> definition;
    managed::Ref<ZelvoEngine::Texture> icon;
    int32_t column = 0;
    int32_t row = 0;
    int32_t usedCount = 0;
    int32_t allowedCount = 0;
    int32_t sortOrder = 0;

    int32_t get_Remaining() const { return allowedCount - usedCount; }
    // The definition's part kind; 0 without a definition.
    int32_t get_PartKind() const;
};
}  // namespace Game
