#pragma once
// PropellerLite: the propeller that asks the engine for its body at each use and whose per-frame
// step only turns the rotor (no contact proxy upkeep).
#include "Game/Contraption/Propeller.h"

namespace Game
{
class PropellerLite : public Propeller
{
    MANAGED_CLASS(PropellerLite, Propeller)
public:
    void UpdatePart() override { TurnRotor(); }

protected:
    managed::Ref<ZelvoEngine::Rigidbody> ThrustBody() override { return get_rigidbody(); }
};
}  // namespace Game
