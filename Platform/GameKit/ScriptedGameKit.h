#pragma once
// What the game network answers, as tests script it. By default the player
// signs in at once as "local-player" ("Player"), has no friends, and every
// player asked for is unknown. Main thread.

#include <string>
#include <vector>

#include "Platform/GameKit/Player.h"

namespace uikit
{
class ViewController;
}

namespace gamekit
{
enum class SignIn
{
    kSucceeds,   // at once, without a screen
    kFails,      // at once, with an error
    kNeedsView,  // the handler gets the sign-in screen; FinishSignInView ends it
};

struct GameKitCalls
{
    int authenticate = 0;
    int loadFriends = 0;
    int loadPlayers = 0;
};

class ScriptedGameKit
{
public:
    // Signed out, default answers, no kept handler, calls counted from 0.
    static void Reset();

    static void SetSignIn(SignIn outcome);
    static void SetLocalPlayer(const std::string& playerID, const std::string& alias);
    static void SetRespondsToSetAuthenticateHandler(bool responds);
    static void SetFriends(const std::vector<std::string>& playerIDs);
    static void SetFriendsFail(bool fail);
    // Players that LoadPlayersForIdentifiers knows.
    static void SetPlayers(const std::vector<Player>& players);
    static void SetPlayersFail(bool fail);

    // The sign-in screen shown through the handler, or null.
    static uikit::ViewController* GetSignInViewController();
    // The player leaves the screen, signed in or not: the kept handler is called again.
    static void FinishSignInView(bool signedIn);
    // The system changes the state on its own: the kept handler is called again.
    static void SignOut();
    static void CallAuthenticateHandlerAgain();

    static GameKitCalls GetCalls();
};
}  // namespace gamekit
