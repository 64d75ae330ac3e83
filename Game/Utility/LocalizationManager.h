#pragma once
// LocalizationManager: chooses the game's language from the device's system language, reads the
// texts of that language (and of the default language) from one XML text asset of the resources,
// loads the font the language needs, and answers lookups by key; a key without a text shows the key
// and is reported once, as a warning.
// On resume after a change of the system language it reloads and sends LanguageChanged.
// A persistent singleton. Main thread only.
#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Utility/LocalizedText.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Xml/XmlDocument.h"

namespace Game
{
class LocalizationManager : public SingletonBehaviour<LocalizationManager>
{
    MANAGED_CLASS(LocalizationManager, SingletonBehaviour<LocalizationManager>)
public:
    using TextTable = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<LocalizedText>>;

    static constexpr const char* kDefaultLanguage = "en";
    static constexpr const char* kDocumentPath = "Localization/Texts";
    static constexpr const char* kRootElement = "Localization";
    static constexpr const char* kSettingsElement = "LanguageSettings";
    static constexpr const char* kFontElement = "Font";
    static constexpr const char* kEntryElement = "Entry";
    static constexpr const char* kKeyElement = "Key";
    static constexpr const char* kSizeFactorAttribute = "sizeFactor";
    static constexpr const char* kSpacingFactorAttribute = "spacingFactor";
    static constexpr const char* kFontPathPrefix = "Fonts/";
    static constexpr const char* kNoFontName = "None";

    void Construct();

    managed::Ref<managed::String> get_CurrentLanguage() { return currentLanguage; }
    managed::Ref<ZelvoEngine::Object> get_CurrentFont() { return currentFont; }
    managed::Ref<ZelvoEngine::Object> get_DefaultFont() { return defaultFont; }

    void Awake();
    void OnApplicationPause(bool paused);
    managed::Ref<managed::String> DetermineLanguage();
    // The code of an engine system language value (the default code outside the ten languages).
    static managed::Ref<managed::String> CodeOfSystemLanguage(int32_t systemLanguage);
    void LoadLanguage(managed::Ref<managed::String> code);
    // The document's root element; NullReferenceException when it has none of the expected name.
    static managed::Ref<managed::XmlElement> RootElement(managed::Ref<managed::XmlDocument> document);
    // The text entries under the root into the texts (and, on the first load, the default texts);
    // NullReferenceException for an entry without a key or a text of either language, entries
    // before it kept.
    void ReadTexts(managed::Ref<managed::XmlElement> root, managed::Ref<managed::String> code, bool firstLoad);
    bool LoadFont(managed::Ref<managed::String> fontName);
    void Reload();
    // The entry of the key in the language (the default code: the default texts); an entry holding
    // the key when there is none or its text is empty, with one warning per key until a reload.
    managed::Ref<LocalizedText> GetEntry(managed::Ref<managed::String> key, managed::Ref<managed::String> code);
    static managed::Ref<ZelvoEngine::Object> GetFontFor(managed::Ref<managed::String> code);
    // The key of a text that holds a count: the key with ".one" for a count of 1, ".other" for any
    // other (the plural rule of both of the game's languages).
    static managed::Ref<managed::String> CountedKey(const char* key, int64_t count);
    // The text of the key in the language (null: the current one); the key itself without a manager.
    static managed::Ref<managed::String> Translate(const managed::Ref<managed::String>& key,
                                                  const managed::Ref<managed::String>& code = nullptr);
    // That text with its placeholders {0}, {1}, ... filled.
    template <class... A>
    static managed::Ref<managed::String> FormatText(const managed::Ref<managed::String>& key, const A&... args)
    {
        return managed::Format(Translate(key), args...);
    }
    static managed::Ref<managed::XmlDocument> LoadDocument();
    // FormatException for a factor that is not a number. A size factor that is not a positive
    // number (NaN, infinite, zero or below, subnormal) or a spacing factor that is not finite is
    // refused with a warning naming the entry, and the factor stays 1.
    static managed::Ref<LocalizedText> ParseEntry(managed::Ref<managed::XmlElement> element);
    // The same, the warning naming the entry by its key.
    static managed::Ref<LocalizedText> ParseEntryOfKey(const managed::Ref<managed::String>& key,
                                                       const managed::Ref<managed::XmlElement>& element);

    managed::Ref<managed::Array<managed::Ref<managed::String>>> supportedLanguages;
    managed::Ref<TextTable> texts;
    managed::Ref<TextTable> defaultTexts;
    managed::Ref<ZelvoEngine::Object> currentFont;
    managed::Ref<ZelvoEngine::Object> defaultFont;
    bool loaded = false;
    managed::Ref<managed::String> currentLanguage;
    // Keys looked up without a text, each with the entry that shows it.
    managed::Ref<TextTable> missingTexts;

private:
    // The factor of the attribute, or `fallback` when it is absent or not one that `usable` takes.
    static float ReadFactor(const managed::Ref<managed::String>& key, const managed::Ref<managed::XmlElement>& element,
                            const char* attribute, bool (*usable)(float), float fallback);
    // The first element named by the code among the children of every settings section.
    static managed::Ref<managed::XmlElement> FindLanguageSettings(const managed::Ref<managed::XmlElement>& root,
                                                                  const managed::Ref<managed::String>& code);
};
}  // namespace Game
