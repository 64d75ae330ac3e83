/*
 * Gives the renderer its own material copy on waking and colours that copy on request. Changing
 * Tint shows nothing until ApplyTint runs.
 */
#include "Game/Services/MaterialColorOverride.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::MaterialColorOverride, Game::kGameImage, "", "MaterialColorOverride")
{
    MANAGED_FIELD(SourceMaterial);
    MANAGED_FIELD(PropertyName);
    MANAGED_FIELD(Tint);
    MANAGED_FIELD(TargetRenderer);
    MANAGED_FIELD(MaterialInstance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(ApplyTint);
}

namespace Game
{
void MaterialColorOverride::Construct()
{
    MonoBehaviour::Construct();
    // Only a starting value: ApplyTint reads the field on each call, so another property name can
    // be set.
    PropertyName = managed::String::FromUtf8(kDefaultProperty);
}

void MaterialColorOverride::Awake()
{
    TargetRenderer = get_renderer();
    if (!TargetRenderer || !SourceMaterial)
        return;
    // Tinting the copy leaves the source material unchanged for its other users. Without a
    // renderer or a source no copy is made, and ApplyTint then does nothing.
    MaterialInstance = ZelvoEngine::Material::CreateCopy(SourceMaterial);
    TargetRenderer->set_material(MaterialInstance);
}

void MaterialColorOverride::ApplyTint()
{
    if (MaterialInstance)
        MaterialInstance->SetColor(PropertyName, Tint);
}
}  // namespace Game
