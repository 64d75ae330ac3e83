#pragma once
// ZelvoEngine.UI.UIBehaviour: the base of the UI components. The engine's lifecycle messages and
// the notifications about rect transforms, parents, animation and canvases become virtual methods
// with empty bodies, so that each UI class overrides only what it needs. An override is
// registered in its own class with Virtual(), as every declared message method must be.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace ZelvoEngine::UI {

class UIBehaviour : public MonoBehaviour {
    MANAGED_CLASS(UIBehaviour, MonoBehaviour)
public:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Enabled, active and enabled for the engine, and its game object active in the hierarchy.
    virtual bool IsActive();

    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

    // The engine object is gone while this reference still lives.
    bool IsDestroyed();
};

}  // namespace ZelvoEngine::UI
