/*
 * Plugs the text and GUI code into the player by two routes: a module record holding the class and
 * script-call registration functions, and a GUIServices object that forwards the player's calls to
 * the GUI manager, event queue, font frame counter and text mesh cache. InstallTextServices sets
 * up both routes and two further hooks, so nothing is forwarded until it has run.
 */
#include "Runtime/IMGUI/TextServices.h"

#include "Runtime/IMGUI/BehaviourGUIStates.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIDefaultFont.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/TextMesh.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/GUIServices.h"
#include "Runtime/Utilities/GUIEventQueue.h"

namespace textservices_detail
{
class TextGUIServices : public GUIServices
{
public:
    void CreateGUIManager() override { GUIManager::Create(); }
    void DestroyGUIManager() override { GUIManager::Destroy(); }
    bool DoGUIPass() override
    {
        // Without a manager the pass simply answers false.
        GUIManager* manager = GetGUIManagerPtr();
        return manager != nullptr && manager->DoGUIPass();
    }
    void Repaint() override
    {
        if (GUIManager* manager = GetGUIManagerPtr())
            manager->Repaint();
    }
    void ClearEventQueue() override { GetGUIEventQueue().Clear(); }
    void AdvanceFontFrame() override { AdvanceFontFrameCount(); }
    // The leading :: picks the free function; without it this member would call itself without
    // end.
    void FreeGUIStates() override { ::FreeGUIStates(); }
    void FreeStaleGUIStates() override { ::FreeStaleGUIStates(); }
    void SetDefaultGUIFont(Object* font) override { ::SetDefaultGUIFont(font); }
    void CollectUnusedTextMeshes() override { TextMeshCache::CollectUnused(); }
    void ClearTextMeshCache() override { TextMeshCache::Clear(); }
};

void RegisterTextClasses()
{
    RegisterFontClass();
    RegisterTextMeshClass();
    RegisterGUIElementClasses();
}
}

const EngineModule& GetTextEngineModule()
{
    static const EngineModule s_Module{"Text", &textservices_detail::RegisterTextClasses, &RegisterTextInternalCalls};
    return s_Module;
}

void InstallTextServices()
{
    // Only the address is handed over below, so static storage keeps the object alive after this
    // function returns.
    static textservices_detail::TextGUIServices services;
    AddUpperBuiltinModule(GetTextEngineModule());
    InstallBehaviourGUIHooks();
    InstallGUILayerHook();
    SetGUIServices(&services);
}
