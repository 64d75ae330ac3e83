#pragma once
// The shell's Game Center platform: the player services looked up once, whether they are
// available, the local player (sign-in, name, identifier, age, photo) and the profiles of friends
// and other players with their photos. The service answers on its own thread; every answer is
// handed to the main thread, where it calls script code directly (on the next run-loop turn) or
// queues the call for the player loop (GameCenterCallbackQueue.h). Main thread.

#include <string>
#include <vector>

#include "Platform/Managed/Ref.h"

namespace managed
{
class ArrayBase;
class Object;
}  // namespace managed

namespace playerservices
{
class PlayerServices;
}

namespace uikit
{
class ViewController;
}

struct GameCenterBridge
{
    // The service exists and the system is 4.1 or later; fixed when the bridge is made.
    bool available = false;
    // The texture that stands for the local player's photo.
    managed::Ref<managed::Object> userImage;
};

// The player services, looked up on the first call only (the layer can be absent: null).
playerservices::PlayerServices* LoadGameKit();
// In fixed-step runs the service answers only here, once a frame at its end: every request made
// so far is answered, and the answers reach script code from the next frame on, on the same frame
// in every run whatever the service's thread takes. Other runs: nothing (the service answers as
// soon as it can).
void GiveGameCenterAnswersOfTheFrame();
// Made on first use.
GameCenterBridge& GetGameCenterBridge();
// Whether the device's system version is `version` or later.
bool IsGameCenterSystemAtLeast(const char* version);

void GameCenterAuthenticate(GameCenterBridge& bridge);
bool GameCenterAuthenticated(GameCenterBridge& bridge);
std::string GameCenterUserName(GameCenterBridge& bridge);
std::string GameCenterUserID(GameCenterBridge& bridge);
bool GameCenterUnderage(GameCenterBridge& bridge);
// The stored photo while signed in; otherwise a new placeholder, which is stored.
managed::Object* GameCenterUserImage(GameCenterBridge& bridge);
void GameCenterLoadFriends(GameCenterBridge& bridge);
// A script-level string array; a null element stands for the empty identifier.
void GameCenterLoadUsers(managed::ArrayBase* identifiers);

// The identifiers of a script-level string array (null: none).
std::vector<std::string> GameCenterIdentifiers(managed::ArrayBase* identifiers);

// What presents the service's screens: the application's root view controller, unless replaced
// (tests); null presents nothing.
typedef uikit::ViewController* (*GameCenterPresenterSource)();
void SetGameCenterPresenterSource(GameCenterPresenterSource source);
uikit::ViewController* GetGameCenterPresenter();

// Forgets the bridge, the service looked up, the achievement cache and the screens (tests).
void ResetGameCenterBridge();
