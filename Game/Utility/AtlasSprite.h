#pragma once
// AtlasSprite: one quad showing one sprite of the sprite atlas, sized and placed from the sprite's
// pixel fields. A sprite whose size and place do not change keeps its mesh; a changed UV rectangle
// only rewrites the UVs. The sprite owns the mesh it built: a copy of a built sprite (an instantiated
// clone) builds its own as it wakes, and each destroys only its own.
#include "Game/Utility/SpriteAtlas.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace Game
{
class AtlasSprite : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(AtlasSprite, ZelvoEngine::MonoBehaviour)
public:
    void Construct();

    managed::Ref<managed::String> get_SpriteId() { return spriteId; }
    // NullReferenceException for no sprite.
    void SetSprite(managed::Ref<SpriteDef> sprite, bool force);
    void Reload();
    ZelvoEngine::Vector2 WorldSize();
    managed::Ref<ZelvoEngine::Mesh> GetMesh();
    void GetAspectAndUv(float& aspect, ZelvoEngine::Rect& uv);
    // A derived sprite that answers false never builds or re-UVs a mesh of its own.
    virtual bool CanBuildMesh() { return true; }

    void Awake();
    void Start();
    void OnDestroy();
    void RefreshInEditor();

    // The atlas of the atlas prefab in the resources; null when there is none.
    static managed::Ref<SpriteAtlas> LoadAtlasPrefab();

    managed::Ref<managed::String> spriteId;
    float scaleX = 1;
    float scaleY = 1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    bool fitCollider = true;
    int32_t builtWidth = 0;
    int32_t builtHeight = 0;
    int32_t builtX = 0;
    int32_t builtY = 0;
    ZelvoEngine::Rect cachedUv;
    managed::Ref<SpriteAtlas> atlasCache;
    managed::Ref<ZelvoEngine::Mesh> builtMesh;

private:
    void ApplyUv(const managed::Ref<SpriteDef>& sprite);
};
}  // namespace Game
