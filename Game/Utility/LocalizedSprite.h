#pragma once
// LocalizedSprite: switches the atlas sprite on its object to the sprite listed for the current
// language, and again on every LanguageChanged while enabled. A language without an entry, or with
// an empty sprite ID, shows the sprite the object was authored with.
#include "Game/Framework/GameEvents.h"
#include "Game/Utility/AtlasSprite.h"
#include "Platform/Managed/List.h"

namespace Game
{
class LanguageSpriteEntry final : public managed::Object
{
    MANAGED_CLASS(LanguageSpriteEntry, managed::Object)
public:
    LanguageSpriteEntry() = default;
    LanguageSpriteEntry(managed::Ref<managed::String> language_, managed::Ref<managed::String> spriteId_)
        : language(std::move(language_)), spriteId(std::move(spriteId_))
    {
    }
    // By language, culture-aware.
    int32_t CompareTo(const managed::Ref<LanguageSpriteEntry>& other) const;

    managed::Ref<managed::String> language;
    managed::Ref<managed::String> spriteId;
};

class LocalizedSprite : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LocalizedSprite, ZelvoEngine::MonoBehaviour)
public:
    using EntryList = managed::List<managed::Ref<LanguageSpriteEntry>>;

    // The language key that always selects the default sprite.
    static constexpr const char* kDefaultKey = "default";

    void Construct();

    void Add(managed::Ref<managed::String> language, managed::Ref<managed::String> spriteId);
    // InvalidOperationException when the language has no entry.
    void Remove(managed::Ref<managed::String> language);
    bool Contains(managed::Ref<managed::String> language);
    // InvalidOperationException when the language has no entry.
    void Set(managed::Ref<managed::String> language, managed::Ref<managed::String> spriteId);
    // The entry's index in the sorted list; -1 when there is none.
    int32_t IndexOf(managed::Ref<managed::String> language);
    // The default key's: DefaultSpriteId; else the entry's sprite ID, or null without an entry.
    managed::Ref<managed::String> Lookup(managed::Ref<managed::String> language);
    managed::Ref<managed::String> DefaultSpriteId();
    managed::Ref<managed::String> Resolve(managed::Ref<managed::String> language);
    // NullReferenceException when the atlas does not know the resolved ID: the sprite keeps its mesh.
    void Apply(managed::Ref<managed::String> language);
    // The entries in sorted order.
    managed::IEnumerator GetEnumerator();

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnLanguageChanged(LanguageChanged change);

    managed::Ref<EntryList> entries;
    managed::Ref<managed::String> defaultSpriteId;

private:
    int32_t RequiredIndexOf(const managed::Ref<managed::String>& language);
};
}  // namespace Game
