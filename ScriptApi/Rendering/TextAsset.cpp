/*
 * Forwards reads of a text asset to the engine through two internal calls that take the proxy
 * itself as their argument. No result is kept here, so each read calls the engine again, and
 * ToString goes through get_text to give the same text.
 */
#include "ScriptApi/Rendering/TextAsset.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<managed::Ref<managed::String>(managed::Object*)> s_TextAssetGetText("ZelvoEngine.TextAsset::get_text()");
const InternalCall<managed::Ref<managed::Array<uint8_t>>(managed::Object*)> s_TextAssetGetBytes(
    "ZelvoEngine.TextAsset::get_bytes()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::TextAsset, ZelvoEngine::kEngineImage, "ZelvoEngine", "TextAsset")
{
    MANAGED_METHOD(get_text);
    MANAGED_METHOD(get_bytes);
    MANAGED_METHOD(ToString).Virtual();
}

namespace ZelvoEngine
{
managed::Ref<managed::String> TextAsset::get_text() { return s_TextAssetGetText(this); }
managed::Ref<managed::Array<uint8_t>> TextAsset::get_bytes() { return s_TextAssetGetBytes(this); }
managed::Ref<managed::String> TextAsset::ToString() { return get_text(); }
}  // namespace ZelvoEngine
