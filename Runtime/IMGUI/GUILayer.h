#pragma once
// GUILayer: the component that makes a camera draw the screen-space elements
// after its image, in the order of their local z, and answer which element is
// under a screen point. Only elements on layers the camera sees take part; an
// element on layer 2 is drawn but never hit.

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Objects/Behaviour.h"

class Camera;
class GUIElement;

class GUILayer : public Behaviour
{
public:
    static constexpr int kClassID = kGUILayerClassID;

    explicit GUILayer(MemoryLabel label) : Behaviour(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Applies the queued element changes, then draws the elements back to front.
    void Render();
    // The element under the screen point with the largest local z (then the lowest instance ID), or null.
    GUIElement* HitTest(const Vector2f& screenPosition);

private:
    Camera* GetCamera() const;
};

// Registers GUIElement, GUILayer, GUIText and GUITexture.
void RegisterGUIElementClasses();
// Lets cameras draw their GUI layer.
void InstallGUILayerHook();
