/*
 * Fills a text mesh with a composite format that takes a first argument and a localised word.
 * Setup stores the inputs and calls Refresh, which looks the word up anew in the current language,
 * so a further Refresh after a language change rewrites the text.
 */
#include "Game/MenusTwo/LocalizedFormatLabel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/Text/Format.h"

MANAGED_REGISTER(Game::LocalizedFormatLabel, Game::kGameImage, "", "LocalizedFormatLabel")
{
    MANAGED_FIELD(Mesh);
    MANAGED_FIELD(Key);
    MANAGED_FIELD(Format);
    MANAGED_FIELD(Args);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Setup);
    MANAGED_METHOD(Refresh);
}

namespace Game
{
using managed::Ref;
using managed::String;

void LocalizedFormatLabel::Awake() { Mesh = GetComponent<ZelvoEngine::TextMesh>(); }

void LocalizedFormatLabel::Setup(Ref<String> format, Ref<String> key, Ref<Arguments> args)
{
    // Awake finds the mesh, so inputs given before it, or on an object without a text mesh, are
    // dropped and not kept for later.
    if (!Mesh)
        return;
    Key = key;
    Format = format;
    Args = args;
    Refresh();
}

void LocalizedFormatLabel::Refresh()
{
    if (!Mesh || !Args || Args->GetLength() == 0)
        return;
    Ref<TextLabel> label = GetComponent<TextLabel>();
    if (!label)
        label = get_gameObject()->AddComponent<TextLabel>();
    // The label would write the key's text over the formatted one.
    label->set_enabled(false);
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    Ref<LocalizedText> entry = localization->GetEntry(Key, localization->get_CurrentLanguage());
    Mesh->set_text(managed::Format(Format, (*Args)[0], entry->text));
}
}  // namespace Game
