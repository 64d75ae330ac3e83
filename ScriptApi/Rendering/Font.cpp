/*
 * Exposes a font asset's queries and its rebuild notifications to managed code. The queries go
 * straight to the engine with the font as the instance. Notifications run the other way: handlers
 * collect in one static delegate shared by all fonts, and InvokeTextureRebuilt_Internal hands them
 * the font that changed.
 */
#include "ScriptApi/Rendering/Font.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
// The material arrives as a plain object reference, and get_material casts it to Material.
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_FontGetMaterial("ZelvoEngine.Font::get_material()");
const InternalCall<bool(managed::Object*, char16_t)> s_FontHasCharacter("ZelvoEngine.Font::HasCharacter(System.Char)");
const InternalCall<bool(managed::Object*)> s_FontGetDynamic("ZelvoEngine.Font::get_dynamic()");
const InternalCall<int32_t(managed::Object*)> s_FontGetFontSize("ZelvoEngine.Font::get_fontSize()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Font, ZelvoEngine::kEngineImage, "ZelvoEngine", "Font")
{
    builder.Sealed();
    MANAGED_FIELD(textureRebuildCallback).Private();
    MANAGED_STATIC_FIELD(textureRebuilt).Private();
    MANAGED_METHOD(get_material);
    MANAGED_METHOD(HasCharacter);
    MANAGED_METHOD(get_dynamic);
    MANAGED_METHOD(get_fontSize);
    MANAGED_METHOD(add_textureRebuilt);
    MANAGED_METHOD(remove_textureRebuilt);
    MANAGED_METHOD(InvokeTextureRebuilt_Internal);
}

namespace ZelvoEngine
{
// Starts out null; the first add_textureRebuilt combines its handler with that null.
managed::Ref<Font::TextureRebuiltHandler> Font::textureRebuilt;

managed::Ref<Material> Font::get_material() { return managed::Cast<Material>(s_FontGetMaterial(this)); }
bool Font::HasCharacter(char16_t c) { return s_FontHasCharacter(this, c); }
bool Font::get_dynamic() { return s_FontGetDynamic(this); }
int32_t Font::get_fontSize() { return s_FontGetFontSize(this); }

void Font::add_textureRebuilt(managed::Ref<TextureRebuiltHandler> handler)
{
    // Combine yields a new list that replaces the old one; adding the same handler twice makes it
    // run twice.
    textureRebuilt = TextureRebuiltHandler::Combine(textureRebuilt, handler);
}

void Font::remove_textureRebuilt(managed::Ref<TextureRebuiltHandler> handler)
{
    textureRebuilt = TextureRebuiltHandler::Remove(textureRebuilt, handler);
}

void Font::InvokeTextureRebuilt_Internal(managed::Ref<Font> font)
{
    // The local holds the list as it was on entry, so a handler that adds or removes handlers
    // affects the next rebuild, not this one.
    if (managed::Ref<TextureRebuiltHandler> handlers = textureRebuilt; !handlers.IsNull())
        handlers->Invoke(font);
    // Read after the static handlers ran, so a callback they set or clear counts in this same
    // call. A null font skips this step but still reaches the handlers above.
    if (!font.IsNull() && !font->textureRebuildCallback.IsNull())
        font->textureRebuildCallback->Invoke();
}
}  // namespace ZelvoEngine
