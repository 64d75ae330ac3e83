#pragma once
// TextLabel: makes the text mesh on its object show a localised text. The mesh's authored text is
// the key; the label shows that key's text in the current language with the language's font, its
// size and spacing scaled from the authored ones (so factors never compound), followed by a
// suffix that survives language changes.
#include "Game/Framework/GameEvents.h"
#include "Game/Utility/LocalizedText.h"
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

    managed::Ref<ZelvoEngine::TextMesh> textMesh;
    managed::Ref<managed::String> key;
    float baseCharacterSize = 0;
    float baseLineSpacing = 0;
    managed::Ref<managed::String> suffix;
    managed::Ref<LocalizedText> entry;

private:
    // The mesh, its authored sizes and text as the key, and the language listener.
    void TakeMesh();
    void UseFont(const managed::Ref<ZelvoEngine::Font>& font);
};
}  // namespace Game
