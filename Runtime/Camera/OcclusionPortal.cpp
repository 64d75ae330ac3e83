/*
 * Decides whether a portal counts as open, letting a missing or inactive game object override its
 * flag.
 */
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/Objects/GameObject.h"

bool IsOcclusionPortalOpen(const OcclusionPortal& portal)
{
    GameObject* gameObject = portal.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return true;
    return portal.GetOpen();
}
