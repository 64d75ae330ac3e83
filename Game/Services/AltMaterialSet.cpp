/*
 * Loads the material set from the resources and swaps the shared material of a target's renderer
 * for the set's plain or lit entry.
 */
#include "Game/Services/AltMaterialSet.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::AltMaterialSet, Game::kGameImage, "", "AltMaterialSet")
{
    MANAGED_FIELD(materials);
    MANAGED_FIELD(materialsSecond);
}

namespace Game
{
using managed::Ref;

Ref<AltMaterialSet> AltMaterialSet::Load()
{
    return managed::As<AltMaterialSet>(ZelvoEngine::Resources::Load(managed::String::FromUtf8(kResourcePath)));
}

void AltMaterialSet::Apply(Ref<ZelvoEngine::GameObject> target, Ref<managed::String> litPrefix)
{
    Ref<ZelvoEngine::Renderer> renderer = target ? target->GetComponent<ZelvoEngine::Renderer>() : nullptr;
    if (!renderer || !materials)
        return;
    Ref<ZelvoEngine::Object> current = renderer->get_sharedMaterial();
    // With the prefix "Lit", a material named "LitRed" picks entry 1; a renderer without a
    // material picks 0.
    const int32_t entry = current && managed::StartsWith(current->get_name(), litPrefix) ? 1 : 0;
    // A list with one entry leaves a lit renderer as it is, with no fall back to entry 0.
    if (entry < materials->get_Count() && materials->get_Item(entry))
        renderer->set_sharedMaterial(materials->get_Item(entry));
}
}  // namespace Game
