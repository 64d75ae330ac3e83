#pragma once
// SignInStateButton: shows whether the player is signed in to the online service: its normal
// material when signed in, the signed-out material otherwise, and its widget flagged while signed out.
// Without a cloud service it is not shown.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Sprite.h"

namespace Game
{
class SignInStateButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SignInStateButton, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Object> normalMaterial;
    managed::Ref<ZelvoEngine::Sprite> sprite;
    managed::Ref<ZelvoEngine::Object> signedOutMaterial;

    void Start();
    void OnDestroy();
    void SetState(bool signedIn);
    void OnSignInChanged(bool signedIn) { SetState(signedIn); }
};
}  // namespace Game
