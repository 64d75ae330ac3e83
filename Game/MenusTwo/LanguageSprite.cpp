/*
 * Searches per-language entries in array order and returns the sprite name of the first one that
 * fits. Array order therefore decides between two entries of one language, and it also makes slot
 * 0 the last resort.
 */
#include "Game/MenusTwo/LanguageSprite.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::LanguageSprite, Game::kGameImage, "", "LanguageSprite")
{
    builder.Serializable();
    MANAGED_FIELD(SpriteName);
    MANAGED_FIELD(Language);
    MANAGED_METHOD(PickSpriteName);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<LanguageSprite> FirstOfLanguage(const Ref<LanguageSprite::Entries>& entries, const Ref<String>& language)
{
    // Empty slots are skipped, so a gap in the array hides no later entry.
    for (int32_t i = 0; i < entries->GetLength(); ++i)
        if (const Ref<LanguageSprite>& entry = (*entries)[i]; entry && managed::StringEquals(entry->Language, language))
            return entry;
    return nullptr;
}
}  // namespace

Ref<String> LanguageSprite::PickSpriteName(Ref<Entries> entries, Ref<String> language)
{
    if (!entries || entries->GetLength() == 0)
        return String::Empty();
    Ref<LanguageSprite> match = FirstOfLanguage(entries, language);
    Ref<String> defaultLanguage = String::FromUtf8(LocalizationManager::kDefaultLanguage);
    if (!match && !managed::StringEquals(language, defaultLanguage))
        match = FirstOfLanguage(entries, defaultLanguage);
    if (!match)
        match = (*entries)[0];
    // Slot 0 is taken without a search and can itself be an empty slot, hence the second test for
    // null.
    return match ? match->SpriteName : String::Empty();
}
}  // namespace Game
