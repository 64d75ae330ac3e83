/*
 * Gives scripts access to a renderer's sprite through two functions registered by name. Each first
 * turns the managed wrapper into the native renderer with Self, which raises a script exception
 * when there is none. Reading returns a wrapper of the resolved sprite, while writing hands over
 * only an instance ID.
 */
#include "Runtime/SpriteRenderer/SpriteRendererInternalCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

namespace spriterendererinternalcalls_detail
{
SpriteRenderer& Self(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, kSpriteRendererClassID);
    if (object == nullptr || !object->IsDerivedFrom(kSpriteRendererClassID))
        RaiseNullReferenceException();
    // The cast itself checks nothing and relies on the test above, whose exception must leave this
    // function.
    return *static_cast<SpriteRenderer*>(object);
}

managed::Ref<managed::Object> SpriteRenderer_GetSprite(managed::Object* self)
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(Self(self).GetSprite()));
}

// The sprite goes by instance ID, unresolved: a destroyed one still names the slot.
void SpriteRenderer_SetSprite(managed::Object* self, managed::Object* sprite)
{
    Self(self).SetSprite(ScriptingWrapperToInstanceID(sprite));
}
}  // namespace spriterendererinternalcalls_detail

using namespace spriterendererinternalcalls_detail;

void RegisterSpriteRendererInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.SpriteRenderer::GetSprite_INTERNAL", &SpriteRenderer_GetSprite);
    RegisterInternalCall("ZelvoEngine.SpriteRenderer::SetSprite_INTERNAL", &SpriteRenderer_SetSprite);
}
