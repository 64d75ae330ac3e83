#pragma once
// GUIElement: the base of the screen-space elements (GUIText, GUITexture) that
// every camera with an enabled GUILayer draws on top of its image. While
// enabled on an active game object an element is in the element registry;
// adds and removes are queued and applied at the start of each layer render,
// so elements may switch themselves on and off while being drawn or hit.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Rectf.h"
#include "Runtime/Objects/Behaviour.h"

class Transform;

class GUIElement : public Behaviour
{
public:
    static constexpr int kClassID = kGUIElementClassID;

    explicit GUIElement(MemoryLabel label) : Behaviour(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element for one camera.
    virtual void Draw(const Rectf& cameraPixelRect) = 0;
    // The element's rectangle in camera pixels, origin bottom left.
    virtual Rectf GetScreenRect(const Rectf& cameraPixelRect) = 0;

    // The game object's transform, or null.
    Transform* GetTransformPtr() const;
};

namespace GUIElementRegistry
{
// Applies the queued adds and removes, in order.
void ApplyPendingChanges();
// The registered instance IDs, ascending.
const std::vector<int32_t>& GetMembers();
void Clear();
}

