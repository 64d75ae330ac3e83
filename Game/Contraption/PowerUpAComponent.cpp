#include "Game/Contraption/PowerUpAComponent.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::PowerUpAComponent, Game::kGameImage, "", "PowerUpAComponent")
{
    MANAGED_FIELD(affectedKinds);
    MANAGED_FIELD(appliedParts).Private();
    MANAGED_METHOD(ActsOn);
    MANAGED_METHOD(ApplyTo);
    MANAGED_METHOD(Undo);
}

namespace Game
{
void PowerUpAComponent::Construct()
{
    affectedKinds = managed::New<managed::List<int32_t>>();
    affectedKinds->Add(PartBase::kCoreKind);
}

bool PowerUpAComponent::ActsOn(managed::Ref<Contraption> contraption)
{
    if (!contraption)
        return false;
    for (int32_t i = 0; i < affectedKinds->get_Count(); ++i)
        if (contraption->HasPartOfKind(affectedKinds->get_Item(i)))
            return true;
    return false;
}

void PowerUpAComponent::ApplyTo(managed::Ref<Contraption> contraption)
{
    appliedParts = 0;
    if (!contraption)
        return;
    for (int32_t i = 0; i < affectedKinds->get_Count(); ++i)
        appliedParts += contraption->CountPartsOfKind(affectedKinds->get_Item(i));
}

void PowerUpAComponent::Undo() { appliedParts = 0; }
}  // namespace Game
