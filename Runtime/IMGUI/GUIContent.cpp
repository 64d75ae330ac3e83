#include "Runtime/IMGUI/GUIContent.h"

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture.h"

Texture* GUIContent::GetImage() const { return image != 0 ? PPtr<Texture>(image).Get() : nullptr; }

GUIContent& GetTemporaryGUIContent()
{
    static GUIContent s_Content;
    return s_Content;
}
