/*
 * Answers for the game network out of one State, which ScriptedGameKit sets up and LocalPlayer
 * reads. A request counts itself, settles its outcome at once and hands the answer to Deliver, so
 * IsAuthenticated can be true before a handler has heard of it. Answers for the kept handler go
 * through CallKeptHandler, which looks the handler up only when the call runs; the other requests
 * carry their own handler and results along.
 */
#include "Platform/GameKit/LocalPlayer.h"

#include <memory>

#include "Platform/GameKit/ScriptedGameKit.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace gamekit
{
namespace
{
struct State
{
    SignIn signIn = SignIn::kSucceeds;
    std::string playerID = "local-player";
    std::string alias = "Player";
    bool respondsToHandler = true;
    std::vector<std::string> friends;
    bool friendsFail = false;
    std::vector<Player> players;
    bool playersFail = false;

    bool authenticated = false;
    LocalPlayer::AuthenticateHandler handler;
    bool signInShown = false;
    GameKitCalls calls;
};

State& TheState()
{
    // Never deleted, so a call made while static objects are being destroyed still finds it.
    static auto* state = new State();
    return *state;
}

// The sign-in screen: one controller with its view for the process.
uikit::ViewController& SignInController()
{
    // Neither is ever deleted, so the controller passed to a handler stays valid, and every
    // sign-in shows the same one.
    static auto* view = new uikit::View();
    static auto* controller = [] {
        auto* made = new uikit::ViewController();
        made->SetView(view);
        return made;
    }();
    return *controller;
}

const Error kSignInError{2, "The player did not sign in."};
const Error kLoadError{3, "The request could not be completed."};

// As the network does: a later turn of the main run loop.
void Deliver(std::function<void()> call)
{
    // Without a run loop the handler runs inside the request itself, so callers finish changing
    // the state before they deliver.
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->Post(std::move(call));
    else
        call();
}

// Calls the handler kept at the time of the call, with the state then.
void CallKeptHandler(uikit::ViewController* controller, std::optional<Error> error)
{
    Deliver([controller, error]() {
        // A copy, since the handler may set another one while it runs, which would destroy the
        // function being called. If A and then B are set before the loop turns, two calls are
        // posted and B gets both.
        const LocalPlayer::AuthenticateHandler handler = TheState().handler;
        if (handler)
            handler(controller, error);
    });
}

void StartSignIn()
{
    State& state = TheState();
    ++state.calls.authenticate;
    switch (state.signIn)
    {
    case SignIn::kSucceeds:
        state.authenticated = true;
        CallKeptHandler(nullptr, std::nullopt);
        break;
    case SignIn::kFails:
        CallKeptHandler(nullptr, kSignInError);
        break;
    case SignIn::kNeedsView:
        // Lets GetSignInViewController answer and FinishSignInView act; authenticated does not
        // change until the latter.
        state.signInShown = true;
        CallKeptHandler(&SignInController(), std::nullopt);
        break;
    }
}
}  // namespace

LocalPlayer& LocalPlayer::Local()
{
    static LocalPlayer player;
    return player;
}

bool LocalPlayer::IsAuthenticated() const { return TheState().authenticated; }

std::string LocalPlayer::GetPlayerID() const { return IsAuthenticated() ? TheState().playerID : ""; }

std::string LocalPlayer::GetAlias() const { return IsAuthenticated() ? TheState().alias : ""; }

bool LocalPlayer::RespondsToSetAuthenticateHandler() const { return TheState().respondsToHandler; }

void LocalPlayer::SetAuthenticateHandler(AuthenticateHandler handler)
{
    // Stored first, because without a run loop StartSignIn calls the kept handler before it
    // returns.
    TheState().handler = std::move(handler);
    StartSignIn();
}

void LocalPlayer::AuthenticateWithCompletionHandler(CompletionHandler completion)
{
    State& state = TheState();
    ++state.calls.authenticate;
    // The older form has no screen of its own: a sign-in that needs one fails.
    if (state.signIn == SignIn::kSucceeds)
        state.authenticated = true;
    // Judged by the flag, not the outcome: a player signed in earlier gets no error even under
    // kFails.
    const std::optional<Error> error = state.authenticated ? std::nullopt : std::optional<Error>(kSignInError);
    Deliver([completion, error]() {
        if (completion)
            completion(error);
    });
}

void LocalPlayer::LoadFriends(FriendsHandler handler)
{
    State& state = TheState();
    ++state.calls.loadFriends;
    const bool fail = state.friendsFail || !state.authenticated;
    // Copied at the time of asking, so a later SetFriends does not change an answer under way.
    const std::vector<std::string> friends = fail ? std::vector<std::string>() : state.friends;
    Deliver([handler, friends, fail]() {
        if (handler)
            handler(friends, fail ? std::optional<Error>(kLoadError) : std::nullopt);
    });
}

void LocalPlayer::LoadPlayersForIdentifiers(const std::vector<std::string>& playerIDs, PlayersHandler handler)
{
    State& state = TheState();
    ++state.calls.loadPlayers;
    std::vector<Player> found;
    // Results follow the order of playerIDs, and unknown ids are left out without an error: a, x,
    // b with only a and b known gives a, b. Unlike LoadFriends, this does not ask for a signed-in
    // player.
    if (!state.playersFail)
        for (const std::string& id : playerIDs)
            for (const Player& player : state.players)
                if (player.playerID == id)
                    found.push_back(player);
    const bool fail = state.playersFail;
    Deliver([handler, found, fail]() {
        if (handler)
            handler(found, fail ? std::optional<Error>(kLoadError) : std::nullopt);
    });
}

bool IsGameCenterAvailable() { return true; }

// Calls already posted still run: one for the kept handler finds none, while the other requests'
// handlers are called as usual.
void ScriptedGameKit::Reset() { TheState() = State(); }

void ScriptedGameKit::SetSignIn(SignIn outcome) { TheState().signIn = outcome; }

void ScriptedGameKit::SetLocalPlayer(const std::string& playerID, const std::string& alias)
{
    TheState().playerID = playerID;
    TheState().alias = alias;
}

void ScriptedGameKit::SetRespondsToSetAuthenticateHandler(bool responds) { TheState().respondsToHandler = responds; }

void ScriptedGameKit::SetFriends(const std::vector<std::string>& playerIDs) { TheState().friends = playerIDs; }

void ScriptedGameKit::SetFriendsFail(bool fail) { TheState().friendsFail = fail; }

void ScriptedGameKit::SetPlayers(const std::vector<Player>& players) { TheState().players = players; }

void ScriptedGameKit::SetPlayersFail(bool fail) { TheState().playersFail = fail; }

uikit::ViewController* ScriptedGameKit::GetSignInViewController()
{
    return TheState().signInShown ? &SignInController() : nullptr;
}

void ScriptedGameKit::FinishSignInView(bool signedIn)
{
    State& state = TheState();
    if (!state.signInShown)
        return;
    state.signInShown = false;
    state.authenticated = signedIn;
    // The screen closes itself when the player leaves it.
    if (SignInController().GetPresentingViewController() != nullptr)
        SignInController().DismissViewController(false);
    CallKeptHandler(nullptr, signedIn ? std::nullopt : std::optional<Error>(kSignInError));
}

void ScriptedGameKit::SignOut()
{
    TheState().authenticated = false;
    // These are the arguments of a successful sign-in too, so a handler must ask IsAuthenticated
    // to tell the two apart.
    CallKeptHandler(nullptr, std::nullopt);
}

void ScriptedGameKit::CallAuthenticateHandlerAgain() { CallKeptHandler(nullptr, std::nullopt); }

GameKitCalls ScriptedGameKit::GetCalls() { return TheState().calls; }
}  // namespace gamekit
