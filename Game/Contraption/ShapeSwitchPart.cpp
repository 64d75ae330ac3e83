/*
 * Shows one of two child shapes according to a switch state, and keeps the collider mode and the
 * body in step when Toggle flips it.
 */
#include "Game/Contraption/ShapeSwitchPart.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ColliderSetup.h"

MANAGED_REGISTER(Game::ShapeSwitchPart, Game::kGameImage, "", "ShapeSwitchPart")
{
    MANAGED_FIELD(onShape);
    MANAGED_FIELD(offShape);
    MANAGED_FIELD(switchedOn);
    MANAGED_FIELD(colliderSetup).Private().NotSerialized();
    MANAGED_METHOD(Awake);
}

namespace Game
{
using managed::Ref;

void ShapeSwitchPart::Awake()
{
    Initialize();
    ShowShape();
    colliderSetup = GetComponent<ColliderSetup>();
}

void ShapeSwitchPart::OnContraptionStart()
{
    PartBase::OnContraptionStart();
    // Applied again, so the shapes match the state the run starts with.
    ShowShape();
}

void ShapeSwitchPart::Toggle()
{
    switchedOn = !switchedOn;
    ShowShape();
    if (colliderSetup)
        colliderSetup->SetMode(switchedOn ? 1 : 0);
    // A sleeping body would not react to its changed shape until something else disturbed it.
    if (Ref<ZelvoEngine::Rigidbody> own = GetComponent<ZelvoEngine::Rigidbody>())
        own->WakeUp();
}

void ShapeSwitchPart::ShowShape()
{
    if (onShape)
        onShape->SetActive(switchedOn);
    if (offShape)
        offShape->SetActive(!switchedOn);
}
}  // namespace Game
