#pragma once
// TextWrapLabel: wraps the text of the text mesh on its own object whenever it is told that the
// text changed ("OnTextChanged" with the object), by characters or by words as the language needs.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TextWrapLabel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TextWrapLabel, ZelvoEngine::MonoBehaviour)
public:
    int32_t wordLineLength = 24;
    int32_t charLineLength = 20;

    void OnTextChanged(managed::Ref<ZelvoEngine::GameObject> changed);
};
}  // namespace Game
