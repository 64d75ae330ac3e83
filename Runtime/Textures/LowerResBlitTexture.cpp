#include "Runtime/Textures/LowerResBlitTexture.h"

namespace lowerresblittexture_detail
{
// The hide flags of objects the engine makes for its own use.
constexpr int kHideAndDontSave = 13;
}

LowerResBlitTexture* CreateLowerResBlitTexture()
{
    LowerResBlitTexture* texture = NewObjectOfClass<LowerResBlitTexture>(kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    Object::AllocateInstanceID(texture);
    texture->Reset();
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    texture->SetHideFlags(lowerresblittexture_detail::kHideAndDontSave);
    return texture;
}
