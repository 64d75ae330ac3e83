/*
 * Reacts to a text change on its own object by picking the line length for the current language
 * and letting TextMeshUtil rewrap the mesh.
 */
#include "Game/Levels/TextWrapLabel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TextMeshUtil.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::TextWrapLabel, Game::kGameImage, "", "TextWrapLabel")
{
    MANAGED_FIELD(wordLineLength);
    MANAGED_FIELD(charLineLength);
    MANAGED_METHOD(OnTextChanged);
}

namespace Game
{
void TextWrapLabel::OnTextChanged(managed::Ref<ZelvoEngine::GameObject> changed)
{
    if (!changed || !(changed == get_gameObject()))
        return;
    // SetFormattedText picks its mode by language too, so the length must follow the same test.
    const int32_t lineLength = TextMeshUtil::IsCharacterWrapLanguage() ? charLineLength : wordLineLength;
    TextMeshUtil::SetFormattedText(GetComponent<ZelvoEngine::TextMesh>(), lineLength);
}
}  // namespace Game
