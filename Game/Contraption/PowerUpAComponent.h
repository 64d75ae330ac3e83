#pragma once
// PowerUpAComponent: power-up A on a contraption. It strengthens the contraption's parts of the
// kinds it acts on while it is applied, and undoes that before it goes.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class Contraption;

class PowerUpAComponent : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PowerUpAComponent, ZelvoEngine::MonoBehaviour)
public:
    // The part kinds it acts on; a new component acts on the core part.
    managed::Ref<managed::List<int32_t>> affectedKinds;
    int32_t appliedParts = 0;

    void Construct();
    // Whether the contraption holds a part it acts on.
    bool ActsOn(managed::Ref<Contraption> contraption);
    void ApplyTo(managed::Ref<Contraption> contraption);
    void Undo();
};
}  // namespace Game
