/*
 * Keeps one process-wide target pointer, null at first; each call to the setter replaces the last.
 */
#include "Runtime/Settings/TextureSettingsTarget.h"

namespace texturesettingstarget_detail
{
TextureSettingsTarget* g_Target = nullptr;
}

void SetTextureSettingsTarget(TextureSettingsTarget* target) { texturesettingstarget_detail::g_Target = target; }

TextureSettingsTarget* GetTextureSettingsTarget() { return texturesettingstarget_detail::g_Target; }
