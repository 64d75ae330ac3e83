/*
 * Every change of expression goes through SetExpression, which notes the time, starts the matching
 * clip and may play a pain sound. The coroutines call it first and then wait, either a given
 * number of seconds or the length of the clip. ShowExpressionFor and PlayExpressionOnce hold busy
 * up during their wait, while the sequence leaves busy alone and ends by setting a second
 * expression.
 */
#include "Game/Contraption/CharacterFace.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::CharacterFace, Game::kGameImage, "", "CharacterFace")
{
    MANAGED_FIELD(expression);
    MANAGED_FIELD(aiming);
    MANAGED_FIELD(busy);
    MANAGED_FIELD(expressionTime);
    MANAGED_FIELD(painSounds);
    MANAGED_METHOD(get_Expression);
    MANAGED_METHOD(SetExpression);
    MANAGED_METHOD(ShowExpressionFor);
    MANAGED_METHOD(PlayExpressionOnce);
    MANAGED_METHOD(PlayExpressionSequence);
    MANAGED_METHOD(ExpressionLength);
}

namespace Game
{
using managed::Ref;

namespace
{
Ref<managed::String> FaceClipName(int32_t id)
{
    return managed::String::FromUtf8(std::string(CharacterFace::kClipPrefix) + std::to_string(id));
}
}  // namespace

void CharacterFace::SetExpression(int32_t id)
{
    // Asking for the expression already shown restarts neither clip, time nor sound. As expression
    // starts at 0, a first call with 0 does nothing.
    if (id == expression)
        return;
    expression = id;
    expressionTime = ZelvoEngine::Time::get_time();
    // Without the component or the clip the expression and its time still change; only the
    // animation is left as it was.
    if (Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>())
        if (animation->GetClip(FaceClipName(id)))
            animation->Play(FaceClipName(id));
    // The upper bound is exclusive: with three sounds the index is 0, 1 or 2. The length test
    // keeps an empty list from being indexed.
    if ((id == 3 || id == 5) && painSounds && painSounds->GetLength() > 0 && SoundPlayer::get_IsInstantiated())
        SoundPlayer::get_Instance()->PlayOneShot(painSounds->Data()[ZelvoEngine::Random::Range(0, painSounds->GetLength())]);
}

float CharacterFace::ExpressionLength(int32_t id)
{
    Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
    Ref<ZelvoEngine::AnimationClip> clip = animation ? animation->GetClip(FaceClipName(id)) : nullptr;
    return clip ? clip->get_length() : 0.0f;
}

// When the time is up only busy falls; the expression stays until something else sets another.
managed::IEnumerator CharacterFace::ShowExpressionFor(Ref<CharacterFace> face, int32_t id, float seconds)
{
    face->SetExpression(id);
    face->busy = true;
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(seconds);
    face->busy = false;
}

managed::IEnumerator CharacterFace::PlayExpressionOnce(Ref<CharacterFace> face, int32_t id)
{
    face->SetExpression(id);
    face->busy = true;
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(face->ExpressionLength(id));
    face->busy = false;
}

// returnId is set after the wait whatever expression shows by then.
managed::IEnumerator CharacterFace::PlayThenReturn(Ref<CharacterFace> face, int32_t id, int32_t returnId)
{
    face->SetExpression(id);
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(face->ExpressionLength(id));
    face->SetExpression(returnId);
}

void CharacterFace::PlayExpressionSequence(int32_t id, int32_t returnId)
{
    StartCoroutine(PlayThenReturn(Ref<CharacterFace>(this), id, returnId));
}
}  // namespace Game
