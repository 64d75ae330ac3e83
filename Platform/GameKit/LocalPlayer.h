#pragma once
// The player signed in on this device. Signing in is asked for by setting the
// authenticate handler, which the layer keeps and calls whenever the sign-in
// state may have changed: with a sign-in view controller to present while the
// player must sign in, else with no controller (and an error when signing in
// failed). The older form takes a completion called once. Every handler is
// called in a later turn of the main run loop (at once without an
// application). What the network answers is scripted (ScriptedGameKit.h).
// Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/GameKit/Player.h"

namespace uikit
{
class ViewController;
}

namespace gamekit
{
class LocalPlayer
{
public:
    using AuthenticateHandler = std::function<void(uikit::ViewController* viewController, const std::optional<Error>&)>;
    using CompletionHandler = std::function<void(const std::optional<Error>&)>;
    using FriendsHandler = std::function<void(const std::vector<std::string>& playerIDs, const std::optional<Error>&)>;
    using PlayersHandler = std::function<void(const std::vector<Player>& players, const std::optional<Error>&)>;

    static LocalPlayer& Local();

    bool IsAuthenticated() const;
    // Empty while not signed in.
    std::string GetPlayerID() const;
    std::string GetAlias() const;

    // Whether this system version has the kept handler (else only the older form).
    bool RespondsToSetAuthenticateHandler() const;
    // Replaces the kept handler and starts signing in.
    void SetAuthenticateHandler(AuthenticateHandler handler);
    void AuthenticateWithCompletionHandler(CompletionHandler completion);

    void LoadFriends(FriendsHandler handler);
    static void LoadPlayersForIdentifiers(const std::vector<std::string>& playerIDs, PlayersHandler handler);

private:
    LocalPlayer() = default;
};

// The game network can be used in this build.
bool IsGameCenterAvailable();
}  // namespace gamekit
