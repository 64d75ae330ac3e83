// Arbitrary ad content (a content type and bytes) fed to the image placement's content listener.
// Nothing may crash or throw; content that is not a whole, bounded PNG or JPEG is refused, and a
// refused content keeps the picture there was.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Services/AdImage.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
using managed::Ref;
using managed::String;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void StartAdContentEngine()
{
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        return true;
    }();
    (void)s_Started;
}
}  // namespace

// The first byte picks the content type; the rest is the content.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartAdContentEngine();
    static const char* const kTypes[] = {"image/png", "image/jpeg", "text/html", "image/", ""};
    const char* type = size > 0 ? kTypes[data[0] % 5] : "image/png";
    const uint8_t* content = size > 0 ? data + 1 : data;
    const size_t length = size > 0 ? size - 1 : 0;

    Ref<Game::AdImage> image = managed::New<Game::AdImage>();
    image->Name = String::FromUtf8("image_banner");
    Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(length));
    if (length > 0)
        std::memcpy(bytes->Data(), content, length);
    const bool taken = image->OnContent(image->Name, String::FromUtf8(type), bytes);
    int32_t width = 0;
    int32_t height = 0;
    const bool sized = Game::AdImage::ReadImageSize(content, length, width, height);
    if (taken)
    {
        Check(sized && width >= 1 && height >= 1 && width <= Game::AdImage::kMaxSide && height <= Game::AdImage::kMaxSide);
        Check(std::string(type).starts_with(Game::AdImage::kContentTypePrefix));
        Check(!image->Texture.IsNull());
    }
    else
        Check(image->Texture.IsNull());
    return 0;
}
