#pragma once
// HookProjectile: the hook a grappling hook shoots. It sticks rigidly to solid objects of another
// layer, stops on hookable-tagged ones, and is released and re-armed by its launcher.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Rigidbody.h"

namespace ZelvoEngine
{
class Collision;
}

namespace Game
{
class HookProjectile : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HookProjectile, ZelvoEngine::MonoBehaviour)
public:
    bool isSolid = true;
    managed::Ref<ZelvoEngine::Rigidbody> body;
    bool isAttached = false;

    bool IsAttached() const { return isAttached; }
    // The hook's rigidbody, looked up when the hook has not woken yet.
    managed::Ref<ZelvoEngine::Rigidbody> Body();
    void SetSolid(bool value);
    void Release();
    void Rearm();
    void SetVisible(bool value);
    bool IsDecoration() const { return false; }

    void Awake();
    void FixedUpdate();
    void OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision);

private:
    void StopAt(ZelvoEngine::Vector3 point);
};
}  // namespace Game
