/*
 * Loads the texts and the font of one language from an XML resource and answers look-ups by key.
 * Awake and Reload pick a language, then LoadLanguage reads the document, sets the fonts and fills
 * the tables through ReadTexts. The current language's table is emptied and refilled on a reload,
 * while the default language's table and font are kept once loaded. A key without a text yields a
 * record that shows the key itself. Translate and GetFontFor reach all this through the singleton
 * instance.
 */
#include "Game/Utility/LocalizationManager.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextAsset.h"

#include <cmath>
#include <string>

MANAGED_REGISTER(Game::LocalizedText, Game::kGameImage, "", "LocalizedText")
{
    builder.Sealed();
    MANAGED_FIELD(text);
    MANAGED_FIELD(sizeFactor);
    MANAGED_FIELD(spacingFactor);
}

MANAGED_REGISTER(Game::LocalizationManager, Game::kGameImage, "", "LocalizationManager")
{
    MANAGED_FIELD(supportedLanguages);
    MANAGED_FIELD(texts).Private();
    MANAGED_FIELD(defaultTexts).Private();
    MANAGED_FIELD(currentFont).Private();
    MANAGED_FIELD(defaultFont).Private();
    MANAGED_FIELD(loaded).Private();
    MANAGED_FIELD(currentLanguage).Private();
    MANAGED_FIELD(missingTexts).Private();
    MANAGED_METHOD(get_CurrentLanguage);
    MANAGED_METHOD(get_CurrentFont);
    MANAGED_METHOD(get_DefaultFont);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnApplicationPause);
    MANAGED_METHOD(DetermineLanguage);
    MANAGED_METHOD(LoadLanguage);
    MANAGED_METHOD(LoadFont);
    MANAGED_METHOD(Reload);
    MANAGED_METHOD(GetEntry);
    MANAGED_METHOD(GetFontFor);
    MANAGED_METHOD(ParseEntry);
}

namespace Game
{
using managed::Ref;
using managed::String;
using managed::XmlElement;

namespace
{
Ref<String> Utf8Text(const char* utf8) { return String::FromUtf8(utf8); }

// A null string equals nothing, so a null language code is never taken for the default one.
bool SameText(const Ref<String>& a, const char* b) { return !a.IsNull() && a->View() == Utf8Text(b)->View(); }

// The first child element of that name, or null.
Ref<XmlElement> ChildNamed(const Ref<XmlElement>& parent, const Ref<String>& name)
{
    // Searches direct children only, in document order; the parent must not be null.
    const Ref<managed::Array<Ref<XmlElement>>> children = parent->GetChildElements();
    for (const Ref<XmlElement>& child : *children)
        if (child->get_Name()->View() == name->View())
            return child;
    return {};
}

Ref<ZelvoEngine::Object> LoadFontResource(const Ref<String>& name)
{
    return ZelvoEngine::Resources::Load(Utf8Text(LocalizationManager::kFontPathPrefix) + name);
}
}  // namespace

void LocalizationManager::Construct()
{
    SingletonBehaviour::Construct();
    // The default table is left null here, because LoadLanguage takes that as the sign of a first
    // load.
    texts = managed::New<TextTable>();
    currentLanguage = String::New(u"");
    supportedLanguages = managed::Array<Ref<String>>::New(0);
}

void LocalizationManager::Awake()
{
    SetPersistentInstance();
    currentLanguage = DetermineLanguage();
    LoadLanguage(currentLanguage);
    loaded = true;
}

void LocalizationManager::OnApplicationPause(bool paused)
{
    // Acts on resume only: the system language may have changed while the application was paused.
    // If the choice comes out the same, the loaded tables stay as they are.
    if (!paused && DetermineLanguage()->View() != currentLanguage->View())
        Reload();
}

Ref<String> LocalizationManager::CodeOfSystemLanguage(int32_t systemLanguage)
{
    // A system language without a case here gets the default language's code.
    switch (systemLanguage)
    {
    case 1: return Utf8Text("ar");
    case 6: return Utf8Text("zh");
    case 14: return Utf8Text("fr");
    case 15: return Utf8Text("de");
    case 21: return Utf8Text("it");
    case 22: return Utf8Text("ja");
    case 27: return Utf8Text("pl");
    case 28: return Utf8Text("pt");
    case 30: return Utf8Text("ru");
    case 34: return Utf8Text("es");
    default: return Utf8Text(kDefaultLanguage);
    }
}

Ref<String> LocalizationManager::DetermineLanguage()
{
    Ref<String> chosen = CodeOfSystemLanguage(ZelvoEngine::Application::get_systemLanguage());
    // Without a list of supported languages the system's one is taken as it is; entries that lack
    // it then fall back to the default language one by one in ReadTexts.
    if (supportedLanguages.IsNull() || supportedLanguages->GetLength() == 0)
        return chosen;
    for (const Ref<String>& supported : *supportedLanguages)
        if (!supported.IsNull() && supported->View() == chosen->View())
            return chosen;
    // A system language outside the list ends here: with "de" and "fr" supported, "pl" gives the
    // default code.
    return Utf8Text(kDefaultLanguage);
}

Ref<XmlElement> LocalizationManager::FindLanguageSettings(const Ref<XmlElement>& root, const Ref<String>& code)
{
    const Ref<managed::Array<Ref<XmlElement>>> sections = root->GetChildElements();
    for (const Ref<XmlElement>& section : *sections)
    {
        if (!SameText(section->get_Name(), kSettingsElement))
            continue;
        // A section without this code does not end the search, so the settings may be spread over
        // several sections.
        if (Ref<XmlElement> found = ChildNamed(section, code))
            return found;
    }
    return {};
}

void LocalizationManager::LoadLanguage(Ref<String> code)
{
    const bool firstLoad = defaultTexts.IsNull();
    if (firstLoad)
        defaultTexts = managed::New<TextTable>();
    const Ref<XmlElement> root = RootElement(LoadDocument());
    const Ref<String> fontName = Utf8Text(kFontElement);
    // A language without a font setting leaves the current font alone; after a Reload that means
    // null, since Reload clears it first.
    if (Ref<XmlElement> settings = FindLanguageSettings(root, code))
        if (Ref<XmlElement> font = ChildNamed(settings, fontName))
            LoadFont(font->get_InnerText());
    const Ref<String> defaultCode = Utf8Text(kDefaultLanguage);
    // Tried again on the next load as long as no default font has been found.
    if (!defaultFont)
        if (Ref<XmlElement> settings = FindLanguageSettings(root, defaultCode))
            if (Ref<XmlElement> font = ChildNamed(settings, fontName))
                defaultFont = LoadFontResource(font->get_InnerText());
    ReadTexts(root, code, firstLoad);
}

Ref<XmlElement> LocalizationManager::RootElement(Ref<managed::XmlDocument> document)
{
    Ref<XmlElement> root = document->get_DocumentElement();
    // A root of another name is refused like a missing one, so a wrong document fails here instead
    // of giving an empty table.
    if (root.IsNull() || !SameText(root->get_Name(), kRootElement))
        managed::Throw<managed::NullReferenceException>("The localisation document has no root element.");
    return root;
}

void LocalizationManager::ReadTexts(Ref<XmlElement> root, Ref<String> code, bool firstLoad)
{
    const Ref<String> defaultCode = Utf8Text(kDefaultLanguage);
    const Ref<String> keyName = Utf8Text(kKeyElement);
    const Ref<managed::Array<Ref<XmlElement>>> entries = root->GetChildElements();
    for (const Ref<XmlElement>& entry : *entries)
    {
        if (!SameText(entry->get_Name(), kEntryElement))
            continue;
        // Each entry element must have a key child, as its text is read without a null test.
        Ref<String> key = ChildNamed(entry, keyName)->get_InnerText();
        Ref<XmlElement> element = ChildNamed(entry, code);
        // An entry not translated into this language shows its default text instead of counting as
        // missing.
        if (!element)
            element = ChildNamed(entry, defaultCode);
        if (texts->ContainsKey(key))
            continue;  // the first entry of a key wins
        texts->Add(key, ParseEntryOfKey(key, element));
        // Filled during the first load only: Reload empties the other table but not this one. The
        // default text is parsed into a record of its own, even when the current language is the
        // default.
        if (firstLoad && !defaultTexts->ContainsKey(key))
            defaultTexts->Add(key, ParseEntryOfKey(key, ChildNamed(entry, defaultCode)));
    }
}

bool LocalizationManager::LoadFont(Ref<String> fontName)
{
    // This name asks for no font of its own: it counts as success and leaves the current font
    // unchanged.
    if (SameText(fontName, kNoFontName))
        return true;
    currentFont = LoadFontResource(fontName);
    // False when nothing was loaded; the current font is then null, not the previous one.
    return static_cast<bool>(currentFont);
}

void LocalizationManager::Reload()
{
    // Must come before the load: ReadTexts skips keys already in the table, so without this the
    // old language's texts would stay.
    texts->Clear();
    currentFont = nullptr;
    // A key missing in the old language may exist in the new one; if it is still missing, it is
    // warned about again.
    missingTexts = nullptr;
    currentLanguage = DetermineLanguage();
    LoadLanguage(currentLanguage);
    // Sent last, so that listeners asking for texts or fonts already get the new language.
    TypedEventHub<LanguageChanged>::Send(LanguageChanged(currentLanguage));
}

Ref<LocalizedText> LocalizationManager::GetEntry(Ref<String> key, Ref<String> code)
{
    // The code only chooses between two tables: the default code reads the default one, any other,
    // null included, reads that of the current language.
    const Ref<TextTable>& table = SameText(code, kDefaultLanguage) ? defaultTexts : texts;
    Ref<LocalizedText> entry;
    // An entry whose text is empty counts as missing, so its key is shown.
    if (!table.IsNull() && !key.IsNull() && table->TryGetValue(key, entry) && !managed::IsNullOrEmpty(entry->text))
        return entry;
    // An empty key is a label with nothing to say, not a text someone forgot.
    if (managed::IsNullOrEmpty(key))
        return managed::New<LocalizedText>(key);
    if (missingTexts.IsNull())
        missingTexts = managed::New<TextTable>();
    // The first miss logs a warning and stores the record; later misses of that key return the
    // same record silently, so a label asking every frame does not flood the log. The table is
    // shared by both languages, hence one warning per key until the next Reload.
    if (!missingTexts->TryGetValue(key, entry))
    {
        entry = managed::New<LocalizedText>(key);
        missingTexts->Add(key, entry);
        ZelvoEngine::Debug::LogWarning(String::FromUtf8("No text for the key \"" + key->ToUtf8() + "\" in the language \"" +
                                                        (code.IsNull() ? currentLanguage : code)->ToUtf8() + "\"; the key is shown"));
    }
    return entry;
}

Ref<String> LocalizationManager::CountedKey(const char* key, int64_t count)
{
    // Knows two forms only: a count of 1 turns "coin" into "coin.one", and every other count, 0
    // and negative ones included, gives "coin.other".
    return Utf8Text((std::string(key) + (count == 1 ? ".one" : ".other")).c_str());
}

Ref<String> LocalizationManager::Translate(const Ref<String>& key, const Ref<String>& code)
{
    Ref<LocalizationManager> manager = get_Instance();
    // Without a manager the key itself is the text, and a null result becomes the empty string, so
    // callers need no null test.
    Ref<String> text = manager ? manager->GetEntry(key, code)->text : key;
    return text ? text : String::Empty();
}

Ref<ZelvoEngine::Object> LocalizationManager::GetFontFor(Ref<String> code)
{
    Ref<LocalizationManager> manager = get_Instance();
    // Call it only once the manager exists; unlike Translate it has no answer without one. The
    // font returned may be null.
    return SameText(code, kDefaultLanguage) ? manager->defaultFont : manager->currentFont;
}

Ref<managed::XmlDocument> LocalizationManager::LoadDocument()
{
    Ref<ZelvoEngine::TextAsset> asset = managed::As<ZelvoEngine::TextAsset>(
        ZelvoEngine::Resources::Load(Utf8Text(kDocumentPath), managed::TypeObjectOf<ZelvoEngine::TextAsset>()));
    if (!asset)
        ZelvoEngine::Debug::Break();
    Ref<managed::XmlDocument> document = managed::New<managed::XmlDocument>();
    document->LoadXml(asset->get_text());
    return document;
}

Ref<LocalizedText> LocalizationManager::ParseEntry(Ref<XmlElement> element)
{
    // The null key only affects a possible warning, which then names the entry by its text.
    return ParseEntryOfKey(nullptr, element);
}

Ref<LocalizedText> LocalizationManager::ParseEntryOfKey(const Ref<String>& key, const Ref<XmlElement>& element)
{
    // The element must not be null. The new record's own initial factors serve as the fallbacks
    // below, so an entry without attributes keeps them.
    Ref<LocalizedText> entry = managed::New<LocalizedText>(element->get_InnerText());
    // A label scaled by nothing, a negative or an endless size draws nothing or garbage.
    entry->sizeFactor = ReadFactor(key, element, kSizeFactorAttribute, [](float v) { return std::isnormal(v) && v > 0; },
                                   entry->sizeFactor);
    // Looser than the size test: zero and negative spacing are accepted, only infinite values and
    // NaN are refused.
    entry->spacingFactor = ReadFactor(key, element, kSpacingFactorAttribute, [](float v) { return std::isfinite(v); },
                                      entry->spacingFactor);
    return entry;
}

// Reads one numeric attribute and lets the given test decide on it. A missing attribute gives the
// fallback silently, a refused value gives it with a warning: a size factor of "0" or "-1" is
// logged and the default size stays, while "1.5" is taken.
float LocalizationManager::ReadFactor(const Ref<String>& key, const Ref<XmlElement>& element, const char* attribute,
                                      bool (*usable)(float), float fallback)
{
    const Ref<String> name = Utf8Text(attribute);
    if (!element->HasAttribute(name))
        return fallback;
    const Ref<String> written = element->GetAttribute(name);
    const float value = managed::Single::Parse(written);
    if (usable(value))
        return value;
    // Appended piece by piece: g++ 12 warns falsely (-Wstringop-overflow) on `"literal" + std::string` at -O2.
    std::string line = "Texts: the entry ";
    if (key.IsNull())
        line.append("with the text \"").append(element->get_InnerText()->ToUtf8()).append("\"");
    else
        line.append("\"").append(key->ToUtf8()).append("\"");
    line.append(" in \"").append(element->get_Name()->ToUtf8()).append("\" has ").append(attribute);
    line.append("=\"").append(written->ToUtf8()).append("\", which is refused; the default is kept");
    ZelvoEngine::Debug::LogWarning(String::FromUtf8(line));
    return fallback;
}
}  // namespace Game
