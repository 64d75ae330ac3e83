#include "Game/Framework/GameConfig.h"

MANAGED_REGISTER(Game::GameConfigData, Game::kGameImage, "", "GameConfigData")
{
    builder.Sealed();
    MANAGED_FIELD(FlagA);
    MANAGED_FIELD(FlagB);
    MANAGED_FIELD(FlagC);
    MANAGED_FIELD(FlagD);
    MANAGED_FIELD(FlagE);
    MANAGED_FIELD(AnalyticsEnabled);
    MANAGED_FIELD(StringA);
    MANAGED_FIELD(StringB);
    MANAGED_FIELD(SaveFilePassword);
    MANAGED_FIELD(DocumentPassword);
}

MANAGED_REGISTER(Game::GameConfig, Game::kGameImage, "", "GameConfig")
{
    builder.Sealed();
    MANAGED_FIELD(Data);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Current);
    MANAGED_METHOD(get_FlagA);
    MANAGED_METHOD(get_FlagB);
    MANAGED_METHOD(get_FlagC);
    MANAGED_METHOD(get_FlagD);
    MANAGED_METHOD(get_StringA);
    MANAGED_METHOD(get_StringB);
}

namespace Game
{
namespace
{
// The passwords the game's files were first written with; kept as defaults so they stay readable.
const char* const kDefaultSaveFilePassword = "pg-progress-7Q2v";
const char* const kDefaultDocumentPassword = "pg-contraption-K4t9";
}  // namespace

GameConfigData::GameConfigData()
    : SaveFilePassword(managed::String::FromUtf8(kDefaultSaveFilePassword)),
      DocumentPassword(managed::String::FromUtf8(kDefaultDocumentPassword))
{
}

void GameConfig::Awake()
{
    SetPersistentInstance();
    if (!Data)
        Data = managed::New<GameConfigData>();
}

managed::Ref<GameConfigData> GameConfig::Current()
{
    static managed::Ref<GameConfigData> s_Defaults = managed::New<GameConfigData>();
    if (instance && instance->Data)
        return instance->Data;
    return s_Defaults;
}
}  // namespace Game
