#pragma once
// LocalHorizontalDrifter: the drifter's motion in its parent's space, in the band from -bound to
// +bound of the parent's x.
#include "Game/Utility/HorizontalDrifter.h"

namespace Game
{
class LocalHorizontalDrifter : public HorizontalDrifter
{
    MANAGED_CLASS(LocalHorizontalDrifter, HorizontalDrifter)
public:
    void Update();
};
}  // namespace Game
