#include "Game/Levels/BreakableTarget.h"

#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Rigidbody.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/BoxCollider.h"

MANAGED_REGISTER(Game::BreakableTarget, Game::kGameImage, "", "BreakableTarget")
{
    MANAGED_FIELD(breakEffect);
    MANAGED_FIELD(isBroken).Private();
    MANAGED_FIELD(isHidden).Private();
    MANAGED_METHOD(IsBroken);
    MANAGED_METHOD(IsHidden);
    MANAGED_METHOD(OnGoalPartReached).Virtual();
}

namespace Game
{
using managed::Ref;

void BreakableTarget::OnGoalPartReached(Ref<PartBase>)
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (isBroken || (director && director->get_GameState() == GameState::LevelComplete))
        return;
    const ZelvoEngine::Vector3 at = get_transform()->get_position();
    if (breakEffect)
        ZelvoEngine::Object::Instantiate(breakEffect.Get(), at, breakEffect->get_transform()->get_rotation());
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (data && data->soundLibrary && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayAtPosition(data->soundLibrary->targetBurst, at.x, at.y, at.z);
    isBroken = true;
    TypedEventHub<LevelObjectTriggered>::Send(LevelObjectTriggered());
    Hide();
}

void BreakableTarget::HideChildren(Ref<ZelvoEngine::Transform> parent)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        Ref<ZelvoEngine::Transform> child = parent->GetChild(i);
        if (Ref<ZelvoEngine::Renderer> renderer = child->GetComponent<ZelvoEngine::Renderer>())
            renderer->set_enabled(false);
        child->get_gameObject()->SetActive(false);
        HideChildren(child);
    }
}

void BreakableTarget::Hide()
{
    if (Ref<ZelvoEngine::Renderer> renderer = GetComponent<ZelvoEngine::Renderer>())
        renderer->set_enabled(false);
    HideChildren(get_transform());
    isHidden = true;
    if (Ref<ZelvoEngine::BoxCollider> box = GetComponent<ZelvoEngine::BoxCollider>())
        box->set_enabled(false);
    if (Ref<ZelvoEngine::Rigidbody> body = GetComponent<ZelvoEngine::Rigidbody>())
        body->set_isKinematic(true);
}
}  // namespace Game
