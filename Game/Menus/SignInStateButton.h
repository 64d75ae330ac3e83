#pragma once
// SignInStateButton: shows whether the player is signed in to the online service: its normal
// material when signed in, the signed-out material otherwise, and its widget flagged while signed out.
// Without a cloud service it is not shown.
// A tap on its widget (signed in or out) asks the service to sign in (SignIn); when that fails, or
// gives no answer within waitLimit seconds, the note (editor-set, may be none) tells so for
// noteSeconds.
#include "Game/Utility/InputEvent.h"
#include "Game/Utility/ServiceWait.h"
#include "ScriptApi/Core/GameObject.h"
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
    managed::Ref<ZelvoEngine::GameObject> failedNote;
    float waitLimit = 10.0f;
    float noteSeconds = 4.0f;

    void Start();
    void Update();
    void OnDestroy();
    void SetState(bool signedIn);
    void OnSignInChanged(bool signedIn);
    void SignIn();
    void OnWidgetEvent(InputEvent event);

private:
    void ShowNote(bool shown);

    ServiceWait m_SignInWait;
    ServiceWait m_NoteShown;
};
}  // namespace Game
