#pragma once
// RopeLink: one link (or the end) of a link chain. A prop that records its pose and hinge when the
// chain builds it and puts both back in three steps: frozen, placed and re-hinged, then let go.
#include "Game/Contraption/LevelObjects/PhysicsProp.h"

namespace Game
{
class RopeLink : public PhysicsProp
{
    MANAGED_CLASS(RopeLink, PhysicsProp)
public:
    bool kinematicAfterReset = false;

    // Hide the prop's own start-up: the chain sets links up itself and they follow no game states.
    void Awake();
    void Start() {}

    void SetUp(bool kinematic);
    void TakeSnapshot();
    void StartReset();
    void RestoreHinge();
    void ResetLinkBody();

private:
    managed::IEnumerator LinkResetRoutine();
};
}  // namespace Game
