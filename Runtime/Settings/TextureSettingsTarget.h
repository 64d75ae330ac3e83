#pragma once
// What the settings managers hand to the texture system: the anisotropic
// filtering mode, the master texture limit, and the device handle of a texture
// object (for the lightmap table). The texture system installs itself; while
// it is absent nothing is handed over and every texture has an empty handle.

#include "Runtime/GfxDevice/TextureID.h"

class Object;

class TextureSettingsTarget
{
public:
    virtual ~TextureSettingsTarget() = default;
    // 0 off, 1 per texture, 2 forced on; an unchanged mode does nothing.
    virtual void SetAnisoLimit(int mode) = 0;
    // Mip levels skipped on upload; an unchanged limit does nothing.
    virtual void SetMasterTextureLimit(int limit, bool reloadTextures) = 0;
    // 0 for an object that is not an uploaded texture.
    virtual TextureID GetTextureDeviceHandle(Object* texture) = 0;
};

// Null uninstalls. Not owned.
void SetTextureSettingsTarget(TextureSettingsTarget* target);
TextureSettingsTarget* GetTextureSettingsTarget();
