/*
 * Destroys objects for the UI library, choosing between the engine's deferred and immediate
 * destroy by the state of the application. A null reference makes both methods return without
 * doing anything.
 */
#include "ScriptApi/UI/Misc.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(ZelvoEngine::UI::Misc, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "Misc")
{
    MANAGED_METHOD(Destroy);
    MANAGED_METHOD(DestroyImmediate);
}

namespace ZelvoEngine::UI
{
void Misc::Destroy(managed::Ref<ZelvoEngine::Object> obj)
{
    if (!ZelvoEngine::Object::op_Implicit(obj.Get()))
        return;
    if (Application::get_isPlaying())
    {
        // Detaching takes effect at once, so the old parent no longer lists the object while its
        // destruction is pending. Other objects, such as materials, fail the cast and skip this
        // step.
        if (GameObject* gameObject = managed::As<GameObject>(static_cast<managed::Object*>(obj.Get())))
            gameObject->get_transform()->set_parent(nullptr);
        ZelvoEngine::Object::Destroy(obj.Get());
    }
    else
    {
        ZelvoEngine::Object::DestroyImmediate(obj.Get());
    }
}

// Unlike Destroy, this acts at once in the editor's play mode too, and it does not detach a game
// object first.
void Misc::DestroyImmediate(managed::Ref<ZelvoEngine::Object> obj)
{
    if (!ZelvoEngine::Object::op_Implicit(obj.Get()))
        return;
    // Outside play mode the engine refuses a deferred destroy.
    if (Application::get_isEditor() || !Application::get_isPlaying())
        ZelvoEngine::Object::DestroyImmediate(obj.Get());
    else
        ZelvoEngine::Object::Destroy(obj.Get());
}
}  // namespace ZelvoEngine::UI
