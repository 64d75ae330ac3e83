/*
 * Puts the atlas sprite called spriteName on the object's AtlasSprite when Refresh is called;
 * setting the name alone changes nothing.
 */
#include "Game/Menus/AtlasSpriteMesh.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/AtlasSprite.h"

MANAGED_REGISTER(Game::AtlasSpriteMesh, Game::kGameImage, "", "AtlasSpriteMesh")
{
    MANAGED_FIELD(spriteName);
    MANAGED_METHOD(Refresh);
}

namespace Game
{
void AtlasSpriteMesh::Refresh()
{
    managed::Ref<AtlasSprite> sprite = GetComponent<AtlasSprite>();
    if (!sprite || !spriteName)
        return;
    managed::Ref<SpriteAtlas> atlas = AtlasSprite::LoadAtlasPrefab();
    if (!atlas)
        return;
    // A name the atlas does not know leaves the present sprite in place.
    if (managed::Ref<SpriteDef> found = atlas->GetSprite(spriteName))
        sprite->SetSprite(found, true);
}
}  // namespace Game
