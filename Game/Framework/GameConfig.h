#pragma once
// GameConfig: the build's configuration: flags and texts that switch features on or off. Until its
// reader comes, its data is whatever the scene or a test sets, all off or empty by default. The two
// cipher passwords are settings here, not literals of their users, with the defaults the game's
// files were written with; they are never logged.
#include "Game/Framework/SingletonBehaviour.h"

namespace Game
{
class GameConfigData final : public managed::Object
{
    MANAGED_CLASS(GameConfigData, managed::Object)
public:
    bool FlagA = false;
    bool FlagB = false;
    bool FlagC = false;
    bool FlagD = false;
    bool FlagE = false;
    bool AnalyticsEnabled = false;
    managed::Ref<managed::String> StringA;
    managed::Ref<managed::String> StringB;
    // Password of the progress store's save file.
    managed::Ref<managed::String> SaveFilePassword;
    // Password of the saved contraption documents.
    managed::Ref<managed::String> DocumentPassword;

    GameConfigData();
};

class GameConfig final : public SingletonBehaviour<GameConfig>
{
    MANAGED_CLASS(GameConfig, SingletonBehaviour<GameConfig>)
public:
    managed::Ref<GameConfigData> Data;

    void Awake();

    // The live configuration's data, or the defaults while none woke.
    static managed::Ref<GameConfigData> Current();
    static bool get_FlagA() { return Current()->FlagA; }
    static bool get_FlagB() { return Current()->FlagB; }
    static bool get_FlagC() { return Current()->FlagC; }
    static bool get_FlagD() { return Current()->FlagD; }
    static managed::Ref<managed::String> get_StringA() { return Current()->StringA; }
    static managed::Ref<managed::String> get_StringB() { return Current()->StringB; }
};
}  // namespace Game
