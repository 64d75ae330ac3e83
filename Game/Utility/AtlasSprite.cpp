/*
 * Turns an atlas entry into a quad mesh on the object's MeshFilter and keeps that mesh in step
 * with the sprite. Awake, Start, Reload and RefreshInEditor look up spriteId in an atlas and pass
 * the result to SetSprite, which compares it with the built values and either rebuilds the quad,
 * rewrites its UVs or does nothing. Play mode uses the atlas instance, while Reload and the editor
 * path load the prefab.
 */
#include "Game/Utility/AtlasSprite.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Utility/SpriteQuad.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::AtlasSprite, Game::kGameImage, "", "AtlasSprite")
{
    MANAGED_FIELD(spriteId);
    MANAGED_FIELD(scaleX);
    MANAGED_FIELD(scaleY);
    MANAGED_FIELD(offsetX);
    MANAGED_FIELD(offsetY);
    MANAGED_FIELD(fitCollider);
    MANAGED_FIELD(builtWidth).Private();
    MANAGED_FIELD(builtHeight).Private();
    MANAGED_FIELD(builtX).Private();
    MANAGED_FIELD(builtY).Private();
    MANAGED_FIELD(cachedUv).Private();
    MANAGED_FIELD(atlasCache).Private();
    // Not serialized, so a clone starts with null here although the built sizes and the filter's
    // mesh come across. SetSprite and Awake recognise a copy by that difference.
    MANAGED_FIELD(builtMesh).Private().NotSerialized();
    MANAGED_METHOD(get_SpriteId);
    MANAGED_METHOD(SetSprite);
    MANAGED_METHOD(Reload);
    MANAGED_METHOD(WorldSize);
    MANAGED_METHOD(GetMesh);
    MANAGED_METHOD(CanBuildMesh);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(RefreshInEditor);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::MeshFilter;
using ZelvoEngine::Rect;

void AtlasSprite::Construct()
{
    MonoBehaviour::Construct();
    spriteId = managed::String::New(u"");
}

Ref<SpriteAtlas> AtlasSprite::LoadAtlasPrefab()
{
    return managed::As<SpriteAtlas>(ZelvoEngine::Resources::Load(managed::String::FromUtf8(SpriteQuad::kAtlasPrefabPath),
                                                                 managed::TypeObjectOf<SpriteAtlas>()));
}

void AtlasSprite::SetSprite(Ref<SpriteDef> sprite, bool force)
{
    // Thrown before any field is assigned, so a null sprite leaves spriteId and the built values
    // as they were.
    if (sprite.IsNull())
        managed::Throw<managed::NullReferenceException>("Object reference not set to an instance of an object");
    spriteId = sprite->id;
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    const int32_t w = SpriteQuad::Truncate(scaleX * static_cast<float>(sprite->width));
    const int32_t h = SpriteQuad::Truncate(scaleY * static_cast<float>(sprite->height));
    // The sum runs in int64_t so that it cannot overflow before Wrap. With x 100, rectWidth 64,
    // width 32 and zero offsets and pivot, it is 100 + 32 - 16 = 116; a scaleX of 2 then gives
    // 232. The halves are integer divisions, so an odd size loses its half unit.
    const int32_t px = SpriteQuad::Truncate(scaleX * static_cast<float>(SpriteQuad::Wrap(
        int64_t{sprite->x} + sprite->rectWidth / 2 + sprite->offsetX + offsetX - sprite->pivotX - sprite->width / 2)));
    const int32_t py = SpriteQuad::Truncate(scaleY * static_cast<float>(SpriteQuad::Wrap(
        int64_t{sprite->y} + sprite->rectHeight / 2 + sprite->offsetY + offsetY - sprite->pivotY - sprite->height / 2)));
    // A sprite that has built nothing yet and finds a mesh was copied with it from the sprite it is a
    // clone of: that mesh is the other's.
    const bool copiedMesh = CanBuildMesh() && !builtMesh && filter->get_sharedMesh();
    // copiedMesh has to be a separate test: a clone carries the original's built values, so the
    // size and position comparisons alone would match and leave it sharing the other's mesh.
    if (copiedMesh || !filter->get_sharedMesh() || force || w != builtWidth || h != builtHeight || px != builtX || py != builtY)
    {
        builtWidth = w;
        builtHeight = h;
        builtX = px;
        builtY = py;
        if (CanBuildMesh())
            builtMesh = SpriteQuad::BuildQuad(filter, w, h, px, py);
        ApplyUv(sprite);
        if (fitCollider)
            SpriteQuad::FitCollider(get_gameObject(), filter->get_sharedMesh());
    }
    else if (!(sprite->uvRect == cachedUv))
    {
        // Same geometry but another picture: only the UVs change, and the mesh and collider stay.
        ApplyUv(sprite);
    }
}

void AtlasSprite::ApplyUv(const Ref<SpriteDef>& sprite)
{
    cachedUv = sprite->uvRect;
    const Rect& uv = cachedUv;
    float bx = 0, by = 0;
    if (sprite->border > 0)
    {
        // Converts the border from sprite units to UV units: border 2 on a width of 64 with
        // uv.width 0.25 gives 2 * 0.25 / 64 = 0.0078125.
        bx = static_cast<float>(sprite->border) * uv.width / static_cast<float>(sprite->width);
        by = static_cast<float>(sprite->border) * uv.height / static_cast<float>(sprite->height);
    }
    if (CanBuildMesh())
        GetComponent<MeshFilter>()->get_sharedMesh()->set_uv(SpriteQuad::RectUvs(uv, bx, by));
}

void AtlasSprite::Reload()
{
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    if (builtMesh)
        ZelvoEngine::Object::DestroyImmediate(builtMesh.Get());
    builtMesh = nullptr;
    // Emptying the filter is what makes the unforced SetSprite below rebuild, even when size and
    // position are unchanged.
    filter->set_sharedMesh(nullptr);
    SetSprite(LoadAtlasPrefab()->GetSprite(spriteId), false);
}

ZelvoEngine::Vector2 AtlasSprite::WorldSize()
{
    const ZelvoEngine::Vector3 scale = get_transform()->get_localScale();
    // A built width of 384 at local scale 1 gives 384 / 768 * 20 = 10. Parent scales are not
    // included.
    return ZelvoEngine::Vector2(scale.x * static_cast<float>(builtWidth) / 768.0f * 20.0f,
                                scale.y * static_cast<float>(builtHeight) / 768.0f * 20.0f);
}

Ref<ZelvoEngine::Mesh> AtlasSprite::GetMesh() { return GetComponent<MeshFilter>()->get_sharedMesh(); }

void AtlasSprite::GetAspectAndUv(float& aspect, Rect& uv)
{
    if (GetMesh())
    {
        aspect = static_cast<float>(builtWidth) / static_cast<float>(builtHeight);
        uv = cachedUv;
        return;
    }
    // With no mesh yet, the answer comes from the prefab's entry; failing that, a square showing
    // the full UV range.
    Ref<SpriteAtlas> atlas = LoadAtlasPrefab();
    Ref<SpriteDef> sprite = atlas ? atlas->GetSprite(spriteId) : nullptr;
    if (!sprite)
    {
        aspect = 1;
        uv = Rect(0, 0, 1, 1);
        return;
    }
    aspect = sprite->height > 0 ? static_cast<float>(sprite->width) / static_cast<float>(sprite->height) : 1.0f;
    uv = sprite->uvRect;
}

void AtlasSprite::Awake()
{
    // A copy of a built sprite builds its own mesh at once: its original may be destroyed, and its
    // mesh with it, before this copy starts.
    Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    // A sprite whose filter holds no mesh is no copy and waits for Start.
    if (!ZelvoEngine::Application::get_isPlaying() || builtMesh || !filter || !filter->get_sharedMesh() || !CanBuildMesh())
        return;
    Ref<SpriteAtlas> atlas = SpriteAtlas::get_Instance();
    if (Ref<SpriteDef> sprite = atlas ? atlas->GetSprite(spriteId) : nullptr)
        SetSprite(sprite, false);
}

void AtlasSprite::Start()
{
    // Unforced, so a copy already rebuilt in Awake is not built again unless something changed.
    if (ZelvoEngine::Application::get_isPlaying())
        SetSprite(SpriteAtlas::get_Instance()->GetSprite(spriteId), false);
}

// Only its own mesh: a clone's filter may still hold the mesh this sprite was copied with.
void AtlasSprite::OnDestroy() { SpriteQuad::DestroyMesh(builtMesh); }

void AtlasSprite::RefreshInEditor()
{
    if (ZelvoEngine::Application::get_isPlaying() || !GetComponent<MeshFilter>())
        return;
    RendererMaterials& materials = RendererMaterials::Get();
    Ref<ZelvoEngine::Object> material = materials.GetSharedMaterial(get_renderer());
    if (!material || !materials.GetMainTexture(material))
        return;
    // Kept after the first successful load; a failed load is tried again on the next call.
    if (!atlasCache)
        atlasCache = LoadAtlasPrefab();
    if (!atlasCache)
        return;
    if (Ref<SpriteDef> sprite = atlasCache->GetSprite(spriteId))
        SetSprite(sprite, false);
}
}  // namespace Game
