#pragma once
// ZelvoEngine.Font: a font asset. The engine calls InvokeTextureRebuilt_Internal by name whenever a
// font's texture was rebuilt: the static textureRebuilt event hears of it first, then the font's own
// callback.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/Material.h"

namespace ZelvoEngine
{
class Font final : public Object
{
    MANAGED_CLASS(Font, Object)
public:
    using TextureRebuildCallback = managed::Delegate<void()>;
    using TextureRebuiltHandler = managed::Delegate<void(managed::Ref<Font>)>;

    managed::Ref<TextureRebuildCallback> textureRebuildCallback;
    static managed::Ref<TextureRebuiltHandler> textureRebuilt;

    managed::Ref<Material> get_material();
    bool HasCharacter(char16_t c);
    // A font whose glyphs the engine renders on demand.
    bool get_dynamic();
    int32_t get_fontSize();
    static void add_textureRebuilt(managed::Ref<TextureRebuiltHandler> handler);
    static void remove_textureRebuilt(managed::Ref<TextureRebuiltHandler> handler);
    static void InvokeTextureRebuilt_Internal(managed::Ref<Font> font);
};
}  // namespace ZelvoEngine
