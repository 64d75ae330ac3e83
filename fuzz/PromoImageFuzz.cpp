// Arbitrary bytes with the image content type handed to the promotion view's content listener, as
// the ads service hands a downloaded creative. Nothing may crash or throw; bytes that are not a
// whole, bounded PNG or JPEG that decodes to its header's size leave the view without a picture.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/PromoImageView.h"
#include "Game/Services/AdImage.h"
#include "Game/Utility/PixelSprite.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using managed::Ref;
using managed::String;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The view on an inactive object (no messages run), its picture a sprite. This engine has no
// shader to make the picture's material of, so the listener decodes and then answers false; the
// decoder's verdict is checked on its own.
Ref<Game::PromoImageView> PromoFuzzView()
{
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        return true;
    }();
    (void)s_Started;
    Ref<ZelvoEngine::GameObject> root = ZelvoEngine::GameObject::Create(String::FromUtf8("Promo"));
    root->SetActive(false);
    Ref<Game::PromoImageView> view = root->AddComponent<Game::PromoImageView>();
    Ref<ZelvoEngine::GameObject> picture = ZelvoEngine::GameObject::Create(String::FromUtf8(Game::PromoImageView::kPictureName));
    picture->get_transform()->SetParent(root->get_transform());
    view->picture = picture->AddComponent<Game::PixelSprite>();
    return view;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<Game::PromoImageView> view = PromoFuzzView();
    Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(size));
    if (size > 0)
        std::memcpy(bytes->Data(), data, size);
    Check(!view->OnContent(String::FromUtf8(Game::PromoImageView::kPlacement), String::FromUtf8("image/png"), bytes));
    Check(view->pictureTexture.IsNull());
    int32_t width = 0;
    int32_t height = 0;
    const bool sized = Game::AdImage::ReadImageSize(data, size, width, height);
    if (Ref<ZelvoEngine::Texture2D> picture = Game::AdImage::Decode(bytes))
        Check(sized && picture->get_width() == width && picture->get_height() == height && width <= Game::AdImage::kMaxSide &&
              height <= Game::AdImage::kMaxSide && size <= static_cast<size_t>(Game::AdImage::kMaxBytes));
    ZelvoEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    return 0;
}
