/*
 * Keeps pairs of language and sprite ID sorted by language and puts the matching sprite on the
 * object's AtlasSprite. Awake stores the authored sprite ID, then OnEnable subscribes to
 * LanguageChanged and applies the current language. A later change takes the same path, from Apply
 * through Resolve and Lookup to the binary search in IndexOf. That search relies on the order of
 * the list, which Add restores by sorting after each insertion.
 */
#include "Game/Utility/LocalizedSprite.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/LocalizationManager.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::LanguageSpriteEntry, Game::kGameImage, "", "LanguageSpriteEntry")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(language);
    MANAGED_FIELD(spriteId);
    MANAGED_METHOD(CompareTo);
}

MANAGED_REGISTER(Game::LocalizedSprite, Game::kGameImage, "", "LocalizedSprite")
{
    MANAGED_FIELD(entries);
    MANAGED_FIELD(defaultSpriteId).Private();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(Contains);
    MANAGED_METHOD(Set);
    MANAGED_METHOD(IndexOf);
    MANAGED_METHOD(Lookup);
    MANAGED_METHOD(DefaultSpriteId);
    MANAGED_METHOD(Resolve);
    MANAGED_METHOD(Apply);
    MANAGED_METHOD(GetEnumerator);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnLanguageChanged).Private();
}

namespace Game
{
using managed::Ref;
using managed::String;

int32_t LanguageSpriteEntry::CompareTo(const Ref<LanguageSpriteEntry>& other) const
{
    // A null other compares like an entry whose language is null.
    return managed::Compare(language, other ? other->language : Ref<String>());
}

void LocalizedSprite::Construct()
{
    MonoBehaviour::Construct();
    entries = managed::New<EntryList>();
}

void LocalizedSprite::Add(Ref<String> language, Ref<String> spriteId)
{
    entries->Add(managed::New<LanguageSpriteEntry>(std::move(language), std::move(spriteId)));
    entries->Sort();
}

int32_t LocalizedSprite::IndexOf(Ref<String> language)
{
    // The probe needs no sprite ID, since CompareTo reads the language alone. An empty list starts
    // with high at -1, so the loop is skipped. With de, en, fr, a search for fr tests index 1,
    // finds en smaller, moves low to 2 and hits.
    const Ref<LanguageSpriteEntry> probe = managed::New<LanguageSpriteEntry>(std::move(language), Ref<String>());
    int32_t low = 0;
    int32_t high = entries->get_Count() - 1;
    while (low <= high)
    {
        const int32_t middle = low + (high - low) / 2;
        const int32_t order = entries->get_Item(middle)->CompareTo(probe);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

int32_t LocalizedSprite::RequiredIndexOf(const Ref<String>& language)
{
    const int32_t index = IndexOf(language);
    // Remove and Set stop here before they touch the list.
    if (index < 0)
        managed::Throw<managed::InvalidOperationException>("Nullable object must have a value.");
    return index;
}

void LocalizedSprite::Remove(Ref<String> language) { entries->RemoveAt(RequiredIndexOf(language)); }

bool LocalizedSprite::Contains(Ref<String> language) { return IndexOf(std::move(language)) >= 0; }

void LocalizedSprite::Set(Ref<String> language, Ref<String> spriteId)
{
    // Only the sprite ID changes, so the list stays sorted without another Sort.
    entries->get_Item(RequiredIndexOf(language))->spriteId = std::move(spriteId);
}

Ref<String> LocalizedSprite::Lookup(Ref<String> language)
{
    // Tested before the search, so an entry listed under the default key is not consulted here.
    if (managed::StringEquals(language, String::FromUtf8(kDefaultKey)))
        return DefaultSpriteId();
    const int32_t index = IndexOf(std::move(language));
    return index < 0 ? Ref<String>() : entries->get_Item(index)->spriteId;
}

Ref<String> LocalizedSprite::DefaultSpriteId()
{
    // Until Awake has stored an ID, the answer comes from the component, or is null without one.
    if (defaultSpriteId)
        return defaultSpriteId;
    Ref<AtlasSprite> sprite = GetComponent<AtlasSprite>();
    return sprite ? sprite->spriteId : Ref<String>();
}

Ref<String> LocalizedSprite::Resolve(Ref<String> language)
{
    Ref<String> id = Lookup(std::move(language));
    // Null (no entry) and an empty ID both fall back to the stored field, which is null until
    // Awake has run.
    return managed::IsNullOrEmpty(id) ? defaultSpriteId : id;
}

void LocalizedSprite::Apply(Ref<String> language)
{
    Ref<SpriteDef> sprite = SpriteAtlas::get_Instance()->GetSprite(Resolve(std::move(language)));
    GetComponent<AtlasSprite>()->SetSprite(sprite, false);
}

managed::IEnumerator LocalizedSprite::GetEnumerator() { return entries->GetEnumerator(); }

// Must be stored before the first Apply, which replaces the sprite on this same component.
void LocalizedSprite::Awake() { defaultSpriteId = GetComponent<AtlasSprite>()->spriteId; }

void LocalizedSprite::OnEnable()
{
    TypedEventHub<LanguageChanged>::AddListener(
        TypedEventHub<LanguageChanged>::Handler::FromMethod(Ref<LocalizedSprite>(this), &LocalizedSprite::OnLanguageChanged));
    // Changes sent while this was disabled did not reach it, so each enable applies the current
    // language.
    Apply(LocalizationManager::get_Instance()->get_CurrentLanguage());
}

void LocalizedSprite::OnDisable()
{
    // Built from the same object and method as in OnEnable, so that it names the handler added
    // there.
    TypedEventHub<LanguageChanged>::RemoveListener(
        TypedEventHub<LanguageChanged>::Handler::FromMethod(Ref<LocalizedSprite>(this), &LocalizedSprite::OnLanguageChanged));
}

void LocalizedSprite::OnLanguageChanged(LanguageChanged change) { Apply(change.language); }
}  // namespace Game
