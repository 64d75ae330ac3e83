#pragma once
// LanguageSprite: a sprite of the game's atlas chosen for one language; panels keep one per
// language and pick the current language's.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"

namespace Game
{
class LanguageSprite final : public managed::Object
{
    MANAGED_CLASS(LanguageSprite, managed::Object)
public:
    using Entries = managed::Array<managed::Ref<LanguageSprite>>;

    managed::Ref<managed::String> SpriteName;
    managed::Ref<managed::String> Language;

    // The sprite of the first entry of the language, else of the default language's first entry,
    // else of the first entry; the empty string without entries.
    static managed::Ref<managed::String> PickSpriteName(managed::Ref<Entries> entries, managed::Ref<managed::String> language);
};
}  // namespace Game
