/*
 * Loads the game's configuration once at start-up and answers questions about it from then on.
 * Awake reads a JSON text from the resources through Read, which fills a GameConfigData that
 * already holds the defaults and collects the faults for Awake to log. The static getters of
 * GameConfig go through Current, which gives the loaded data or, before there is any, a shared set
 * of defaults, so callers need no null test. Awake also clears FlagE when no cloud server address
 * is set and replaces the prefab with a live copy.
 */
#include "Game/Framework/GameConfig.h"

#include "Game/Services/SvcGlobals.h"
#include "Game/Utility/WebLink.h"
#include "Platform/Managed/Json/JsonFieldReader.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextAsset.h"

// Registers the data fields only; the class's getters and setters are not listed. A field added in
// the header needs its own line here.
MANAGED_REGISTER(Game::GameConfigData, Game::kGameImage, "", "GameConfigData")
{
    builder.Sealed();
    MANAGED_FIELD(FlagH);
    MANAGED_FIELD(FlagE);
    MANAGED_FIELD(AnalyticsEnabled);
    MANAGED_FIELD(FlagD);
    MANAGED_FIELD(FlagK);
    MANAGED_FIELD(FlagF);
    MANAGED_FIELD(StringC);
    MANAGED_FIELD(StringD);
    MANAGED_FIELD(StringF);
    MANAGED_FIELD(StringE);
    MANAGED_FIELD(StringB);
    MANAGED_FIELD(StringA);
    MANAGED_FIELD(FlagC);
    MANAGED_FIELD(FlagG);
    MANAGED_FIELD(FlagB);
    MANAGED_FIELD(FlagA);
    MANAGED_FIELD(FlagI);
    MANAGED_FIELD(FlagJ);
    MANAGED_FIELD(SaveFilePassword);
    MANAGED_FIELD(DocumentPassword);
    MANAGED_FIELD(KeyedValuesPassword);
    MANAGED_FIELD(AchievementsPassword);
    MANAGED_FIELD(ClientSecret);
    MANAGED_FIELD(AppTrackPublisherId);
    MANAGED_FIELD(TestTimings);
}

// Read and LinkOf are left out of the registration, so they can be reached from C++ code only.
MANAGED_REGISTER(Game::GameConfig, Game::kGameImage, "", "GameConfig")
{
    builder.Sealed();
    MANAGED_FIELD(Prefab);
    MANAGED_FIELD(Data);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Current);
    MANAGED_METHOD(get_FlagH);
    MANAGED_METHOD(get_FlagE);
    MANAGED_METHOD(get_AnalyticsEnabled);
    MANAGED_METHOD(get_FlagD);
    MANAGED_METHOD(get_TestTimings);
    MANAGED_METHOD(get_FlagK);
    MANAGED_METHOD(get_FlagF);
    MANAGED_METHOD(get_StringC);
    MANAGED_METHOD(get_StringD);
    MANAGED_METHOD(get_StringE);
    MANAGED_METHOD(get_StringB);
    MANAGED_METHOD(get_StringA);
    MANAGED_METHOD(get_FlagC);
    MANAGED_METHOD(get_FlagG);
    MANAGED_METHOD(get_FlagB);
    MANAGED_METHOD(get_FlagA);
    MANAGED_METHOD(get_FlagI);
    MANAGED_METHOD(get_FlagJ);
    MANAGED_METHOD(get_ConstantTrue);
    MANAGED_METHOD(IsStringAEqualToLiteral);
    MANAGED_METHOD(IsStringCEqualToLiteral);
    MANAGED_METHOD(IsStringDEqualToLiteral);
    MANAGED_METHOD(ClearFlagE);
    MANAGED_METHOD(OpenLink);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// The passwords the game's files were first written with; kept as defaults so they stay readable.
const char* const kDefaultSaveFilePassword = "pg-progress-7Q2v";
const char* const kDefaultDocumentPassword = "pg-contraption-K4t9";
const char* const kDefaultKeyedValuesPassword = "pg-values-R8m3";
const char* const kDefaultAchievementsPassword = "pg-achievements-W5c1";

// Build data: the pages the game links to, by kind.
const char* const kLinks[GameConfig::kLinkKindCount] = {
    "https://zelvo.example/support",  "https://zelvo.example/privacy", "https://zelvo.example/terms",
    "https://zelvo.example/news",     "https://zelvo.example/videos",  "https://zelvo.example/community",
    "https://zelvo.example/store",    "https://zelvo.example/rate",    nullptr,
    nullptr,                          nullptr,                         nullptr,
    nullptr,                          nullptr,                         nullptr,
    nullptr,                          "https://zelvo.example/more-games",
    nullptr,                          nullptr,                         nullptr,
    nullptr,                          nullptr,                         nullptr,
    "https://zelvo.example/rate",
};

// Case counts: "Menu-Off" does not equal "menu-off". A null text equals nothing, not even an empty
// literal.
bool EqualsLiteral(const Ref<String>& text, const char16_t* literal)
{
    return text && text->View() == std::u16string_view(literal);
}

void Report(const std::string& line)
{
    std::string message = "The game configuration '";
    message += GameConfig::kConfigPath;
    message += "': ";
    message += line;
    ZelvoEngine::Debug::LogError(String::FromUtf8(message));
}
}  // namespace

// These defaults are in place before the JSON is read, so a text that leaves one out keeps it. The
// other texts start as null and the flags as false.
GameConfigData::GameConfigData()
    : SaveFilePassword(String::FromUtf8(kDefaultSaveFilePassword)), DocumentPassword(String::FromUtf8(kDefaultDocumentPassword)),
      KeyedValuesPassword(String::FromUtf8(kDefaultKeyedValuesPassword)),
      AchievementsPassword(String::FromUtf8(kDefaultAchievementsPassword))
{
}

Ref<GameConfigData> GameConfig::Read(std::string_view text, std::vector<std::string>& problems)
{
    Ref<GameConfigData> data = managed::New<GameConfigData>();
    managed::JsonFieldReport report = managed::ReadJsonFields(text, *data);
    // The text as a whole could not be read, so there is one line for it and the untouched
    // defaults are returned.
    if (!report.read)
    {
        problems.push_back(report.error.ToString() + "; every switch keeps its default");
        return data;
    }
    // Here the text was read and only single members failed; the others already hold their values
    // in `data`.
    for (std::string& problem : report.problems)
        problems.push_back(std::move(problem) + "; the switch keeps its default");
    return data;
}

// The order matters: the instance and Data must be set before ClearFlagE, which writes through
// Current. Otherwise it would change the shared defaults and leave the loaded data as it was.
void GameConfig::Awake()
{
    SetPersistentInstance();
    Ref<ZelvoEngine::TextAsset> asset = managed::As<ZelvoEngine::TextAsset>(
        ZelvoEngine::Resources::Load(String::FromUtf8(kConfigPath), managed::TypeObjectOf<ZelvoEngine::TextAsset>()));
    if (!asset)
    {
        Report("the text is missing; every switch keeps its default");
        // Data that is already set is kept when the asset is missing, whereas a text that is found
        // replaces it whole, even if it cannot be read.
        if (!Data)
            Data = managed::New<GameConfigData>();
    }
    else
    {
        // The bytes, not the text: a text decoder would quietly replace bytes that are not UTF-8.
        Ref<managed::Array<uint8_t>> bytes = asset->get_bytes();
        // The length is passed along because the bytes need not end in a zero. An asset without
        // bytes goes through Read as an empty text.
        const std::string_view text = bytes ? std::string_view(static_cast<const char*>(bytes->GetData()), bytes->GetLength())
                                            : std::string_view();
        std::vector<std::string> problems;
        Data = Read(text, problems);
        for (const std::string& problem : problems)
            Report(problem);
    }
    // The ads' switch: without a cloud service to fetch them from there are none to wait for.
    if (!SvcGlobals::HasProgramServerAddress())
        ClearFlagE();
    if (Prefab)
    {
        Ref<ZelvoEngine::GameObject> clone = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(Prefab.Get()));
        // From here on Prefab refers to the live copy and no longer to the template it was made
        // from.
        Prefab = clone;
        clone->SetActive(true);
    }
}

Ref<GameConfigData> GameConfig::Current()
{
    // Made on the first call and shared by all later ones, so a change made through Current before
    // Awake lands here and does not carry over to the loaded data.
    static Ref<GameConfigData> s_Defaults = managed::New<GameConfigData>();
    if (instance && instance->Data)
        return instance->Data;
    return s_Defaults;
}

bool GameConfig::IsStringAEqualToLiteral() { return EqualsLiteral(Current()->StringA, kStringALiteral); }
bool GameConfig::IsStringCEqualToLiteral() { return EqualsLiteral(Current()->StringC, kStringCLiteral); }
bool GameConfig::IsStringDEqualToLiteral() { return EqualsLiteral(Current()->StringD, kStringDLiteral); }

// The range is checked before the table is read: -1 and 24 give null, as do kinds inside it
// without a page, such as 8. Kinds 7 and 23 lead to the same page.
const char* GameConfig::LinkOf(int32_t kind) { return kind >= 0 && kind < kLinkKindCount ? kLinks[kind] : nullptr; }

void GameConfig::OpenLink(int32_t kind)
{
    const char* link = LinkOf(kind);
    // Tested before leaving full screen, so a kind without a page leaves the display as it is.
    if (link == nullptr)
        return;
    ZelvoEngine::Screen::set_fullScreen(false);
    WebLink::Open(String::FromUtf8(link));
}
}  // namespace Game
