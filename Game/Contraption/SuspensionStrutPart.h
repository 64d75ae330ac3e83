#pragma once
// SuspensionStrutPart: a sliding strut. Declared with the anchor the contraption asks for; its behaviour comes with its own work.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class SuspensionStrutPart : public PartBase
{
    MANAGED_CLASS(SuspensionStrutPart, PartBase)
public:
    // Anchors the strut when nothing connects on its side B (nothing yet).
    void CreateAnchor() {}
};
}  // namespace Game
