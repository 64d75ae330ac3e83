#pragma once
// ZelvoEngine.RenderSettings: the scene's render settings; here its ambient light.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine
{
class RenderSettings final : public managed::Object
{
    MANAGED_CLASS(RenderSettings, managed::Object)
public:
    static void set_ambientLight(Color value);
    static void INTERNAL_set_ambientLight(Color* value);
};
}  // namespace ZelvoEngine
