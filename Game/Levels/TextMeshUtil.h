#pragma once
// TextMeshUtil: breaks the text of a text mesh into lines of roughly even length: by words in most
// languages, by characters in the two languages written without spaces. Markup tags ("<...>") are
// copied but not counted. Line breaks already in the text are replaced by spaces first.
#include "Platform/Managed/String.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class TextMeshUtil final : public managed::Object
{
    MANAGED_CLASS(TextMeshUtil, managed::Object)
public:
    // The languages wrapped by characters (localisation codes).
    static constexpr const char16_t* kCharacterWrapLanguages[] = {u"zh", u"ja"};
    static constexpr char16_t kTagOpen = u'<';
    static constexpr char16_t kTagClose = u'>';

    // The localisation's current language is one of the character-wrap languages; false without
    // a localisation.
    static bool IsCharacterWrapLanguage();
    // Wraps the mesh's text to lines of `lineLength` in the current language's mode; nothing for a
    // missing mesh or a line length below 1.
    static void SetFormattedText(managed::Ref<ZelvoEngine::TextMesh> mesh, int32_t lineLength);

    // The wrapped text. Character mode: every line after the first starts with one character that
    // is not counted, so the first line holds n counted characters and the others n + 1. Word mode:
    // a break comes before the word whose length takes the line's sum to n or more, once two words
    // are counted; a single word is never broken.
    static managed::Ref<managed::String> Wrap(const managed::Ref<managed::String>& text, int32_t lineLength,
                                              bool characterMode);
};
}  // namespace Game
