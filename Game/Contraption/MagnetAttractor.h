#pragma once
// MagnetAttractor: the magnet of the core parts. Declared here; its behaviour comes with its own work.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class MagnetAttractor : public BaseBehaviour
{
    MANAGED_CLASS(MagnetAttractor, BaseBehaviour)
public:
};
}  // namespace Game
