#include "Runtime/IMGUI/TextServices.h"

#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/GUIServices.h"

namespace textservices_detail
{
class TextGUIServices : public GUIServices
{
public:
    void CreateGUIManager() override {}
    void DestroyGUIManager() override {}
    bool DoGUIPass() override { return false; }
    void Repaint() override {}
    void ClearEventQueue() override {}
    void AdvanceFontFrame() override { AdvanceFontFrameCount(); }
    void FreeGUIStates() override {}
    void FreeStaleGUIStates() override {}
    void SetDefaultGUIFont(Object*) override {}
    void CollectUnusedTextMeshes() override { TextMeshCache::CollectUnused(); }
    void ClearTextMeshCache() override { TextMeshCache::Clear(); }
};

void RegisterTextClasses()
{
    RegisterFontClass();
    RegisterTextMeshClass();
}
}

const EngineModule& GetTextEngineModule()
{
    static const EngineModule s_Module{"Text", &textservices_detail::RegisterTextClasses, nullptr};
    return s_Module;
}

void InstallTextServices()
{
    static textservices_detail::TextGUIServices services;
    AddUpperBuiltinModule(GetTextEngineModule());
    SetGUIServices(&services);
}
