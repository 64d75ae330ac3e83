#pragma once
// TextLabel: makes the text mesh on its object show a localised text. The mesh's authored text is
// the key; the label shows that key's text in the current language with the language's font, its
// size and spacing scaled from the authored ones (so factors never compound), its placeholders
// {0}, {1}, ... filled with the label's arguments, followed by a suffix; both survive language
// changes.
#include "Game/Framework/GameEvents.h"
#include "Game/Utility/LocalizedText.h"
#include "Platform/Managed/Array.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class TextLabel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TextLabel, ZelvoEngine::MonoBehaviour)
public:
    // Sent upwards after each change of the shown text, so that enclosing layouts can refit.
    static constexpr const char* kTextChangedMessage = "OnTextLabelChanged";

    void Construct();

    void Awake();
    void Start();
    void OnDestroy();
    void OnLanguageChanged(LanguageChanged change);
    // A null code means the current language. NullReferenceException without a localisation manager.
    void Apply(managed::Ref<managed::String> code);
    // The text mesh's current text becomes the key.
    void LocalizeCurrentText(managed::Ref<managed::String> code);
    // NullReferenceException before the first Apply.
    void SetSuffix(managed::Ref<managed::String> value);
    // Null or empty: the text is shown as it is. Shown from the next Apply on.
    void SetArguments(managed::Ref<managed::Array<managed::Ref<managed::String>>> values) { arguments = std::move(values); }

    managed::Ref<ZelvoEngine::TextMesh> textMesh;
    managed::Ref<managed::String> key;
    float baseCharacterSize = 0;
    float baseLineSpacing = 0;
    managed::Ref<managed::String> suffix;
    managed::Ref<LocalizedText> entry;
    managed::Ref<managed::Array<managed::Ref<managed::String>>> arguments;

private:
    // The entry's text with the arguments in its placeholders, then the suffix.
    managed::Ref<managed::String> ShownText();
    // The mesh, its authored sizes and text as the key, and the language listener.
    void TakeMesh();
    void UseFont(const managed::Ref<ZelvoEngine::Font>& font);
};
}  // namespace Game
