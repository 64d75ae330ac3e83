/*
 * Copies the serialized layer name and order to the object's renderer once, at start; an object
 * without a renderer is left as it is.
 */
#include "Game/Levels/SortingLayerSetter.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Renderer.h"

MANAGED_REGISTER(Game::SortingLayerSetter, Game::kGameImage, "", "SortingLayerSetter")
{
    MANAGED_FIELD(layerName);
    MANAGED_FIELD(order);
    MANAGED_METHOD(Start);
}

namespace Game
{
void SortingLayerSetter::Construct()
{
    MonoBehaviour::Construct();
    // Gives the name a string from construction, since Start passes it on without a null check.
    layerName = managed::String::Empty();
}

void SortingLayerSetter::Start()
{
    managed::Ref<ZelvoEngine::Renderer> renderer = get_renderer();
    if (!renderer)
        return;
    renderer->set_sortingLayerName(layerName);
    renderer->set_sortingOrder(order);
}
}  // namespace Game
