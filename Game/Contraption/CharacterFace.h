#pragma once
// CharacterFace: the character's face, showing one named expression at a time (each id plays the
// animation clip "face<id>" when the object has it). The flinch and hurt expressions (3 and 5)
// also play a random sound of their list.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CharacterFace : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CharacterFace, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kClipPrefix = "face";

    int32_t expression = 0;
    bool aiming = false;
    // True while a timed expression shows.
    bool busy = false;
    float expressionTime = 0;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::AudioSource>>> painSounds;

    int32_t get_Expression() const { return expression; }
    void SetExpression(int32_t id);
    static managed::IEnumerator ShowExpressionFor(managed::Ref<CharacterFace> face, int32_t id, float seconds);
    static managed::IEnumerator PlayExpressionOnce(managed::Ref<CharacterFace> face, int32_t id);
    void PlayExpressionSequence(int32_t id, int32_t returnId);
    // The length of the expression's clip; 0 without one.
    float ExpressionLength(int32_t id);

private:
    static managed::IEnumerator PlayThenReturn(managed::Ref<CharacterFace> face, int32_t id, int32_t returnId);
};
}  // namespace Game
