#pragma once
// AdImage: the picture of the image placement, drawn by the game's own banner. The creative comes
// from outside: only a whole PNG or JPEG file of at most kMaxBytes whose picture is at most
// kMaxSide pixels on each side, and which decodes, is taken; anything else is refused and the previous picture kept.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace Game
{
class AdImage final : public managed::Object
{
    MANAGED_CLASS(AdImage, managed::Object)
public:
    static constexpr const char* kContentTypePrefix = "image/";
    static constexpr int32_t kMaxBytes = 2 * 1024 * 1024;
    static constexpr int32_t kMaxSide = 2048;

    managed::Ref<managed::String> Name;
    managed::Ref<ZelvoEngine::Texture2D> Texture;

    // The placement's content listener: true when the picture was taken.
    bool OnContent(managed::Ref<managed::String> name, managed::Ref<managed::String> contentType,
                   managed::Ref<managed::Array<uint8_t>> bytes);
    // The picture of downloaded bytes: null unless they are a whole PNG or JPEG file within the
    // limits that decodes.
    static managed::Ref<ZelvoEngine::Texture2D> Decode(const managed::Ref<managed::Array<uint8_t>>& bytes);
    // The picture's size as its header gives it, for a PNG or a baseline or progressive JPEG;
    // false for anything else.
    static bool ReadImageSize(const uint8_t* data, size_t size, int32_t& width, int32_t& height);
};
}  // namespace Game
