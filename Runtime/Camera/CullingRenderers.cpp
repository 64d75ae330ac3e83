/*
 * Gathers the renderers of a transform hierarchy and registers an event callback on them, so that
 * an owner can ask whether any is visible and drop one when its event arrives. Release must get
 * the same callback and user data as collection.
 */
#include "Runtime/Camera/CullingRenderers.h"

#include <algorithm>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

// Walks depth first, parent before children, and takes at most one renderer per game object.
// Appends to the list without clearing it.
void CollectCullingRenderers(Transform& transform, ObjectEventCallback callback, void* userData,
                             std::vector<Renderer*>& renderers)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
        if (auto* renderer = static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(kRendererClassID)))
        {
            renderers.push_back(renderer);
            if (!renderer->HasEvent(callback, userData))
                renderer->AddEvent(callback, userData);
        }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectCullingRenderers(*child, callback, userData, renderers);
}

void ReleaseCullingRenderers(ObjectEventCallback callback, void* userData, std::vector<Renderer*>& renderers)
{
    for (Renderer* renderer : renderers)
        renderer->RemoveEvent(callback, userData);
    renderers.clear();
}

// The last element fills the gap, so order is not kept. An unknown sender changes nothing.
void ForgetCullingRenderer(Object* sender, std::vector<Renderer*>& renderers)
{
    auto found = std::find(renderers.begin(), renderers.end(), static_cast<Renderer*>(static_cast<Component*>(sender)));
    if (found == renderers.end())
        return;
    *found = renderers.back();
    renderers.pop_back();
}

bool AnyCullingRendererVisible(const std::vector<Renderer*>& renderers)
{
    for (const Renderer* renderer : renderers)
        if (renderer->IsVisible())
            return true;
    return false;
}
