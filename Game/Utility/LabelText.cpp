/*
 * Writes a text to the text component a label carries and reports whether there was one. The
 * sprite text is tried first, so on an object with both the text mesh stays unchanged.
 */
#include "Game/Utility/LabelText.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SpriteText.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::LabelText, Game::kGameImage, "", "LabelText")
{
    builder.Abstract().Sealed();
    MANAGED_METHOD(Show);
}

namespace Game
{
using managed::Ref;

bool LabelText::Show(const Ref<ZelvoEngine::GameObject>& label, const Ref<managed::String>& text)
{
    if (!label)
        return false;
    if (Ref<SpriteText> sprites = label->GetComponent<SpriteText>())
    {
        // Only an existing font with an empty glyph table takes this path; a null font still goes
        // through set_Text.
        if (sprites->font && sprites->font->glyphs->get_Count() == 0)
            sprites->text = text;
        else
            sprites->set_Text(text);
        return true;
    }
    if (Ref<ZelvoEngine::TextMesh> mesh = label->GetComponent<ZelvoEngine::TextMesh>())
    {
        mesh->set_text(text);
        return true;
    }
    return false;
}
}  // namespace Game
