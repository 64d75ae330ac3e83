/*
 * Plays the login session on one process-wide fake state, which also holds the scripts and
 * records. Opening, closing and token extension go through ChangeState, which updates the state
 * and token first and then passes the news to Deliver. Without a main run loop Deliver calls the
 * handler before returning, so callers must finish their own changes to the fake state beforehand.
 */
#include "Platform/FacebookSdk/Session.h"

#include <algorithm>

#include "Platform/FacebookSdk/FakeState.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/RunLoop.h"

namespace facebooksdk
{
FakeState& TheFakeState()
{
    // Never deleted, so it stays usable while other static objects are destroyed.
    static auto* state = new FakeState();
    return *state;
}

void Deliver(std::function<void()> call)
{
    if (uikit::RunLoop* loop = uikit::GetMainRunLoop())
        loop->Post(std::move(call));
    else
        call();
}

void ChangeState(SessionState state, const std::optional<Error>& error)
{
    // The first opening gives "fake-token-1", an extension keeps it, and closing and reopening
    // gives "fake-token-2".
    FakeState& fake = TheFakeState();
    fake.state = state;
    if (!IsOpenState(state))
    {
        fake.token.clear();
        fake.permissions.clear();
    }
    else if (fake.token.empty())
        fake.token = "fake-token-" + std::to_string(++fake.tokens);
    // The handler kept when the call is delivered, with the state then.
    Deliver([state, error]() {
        // The copy keeps the function alive if the handler opens the session again and so replaces
        // the kept one.
        const Session::StateHandler handler = TheFakeState().handler;
        if (handler)
            handler(Session::Active(), state, error);
    });
}

bool IsOpenState(SessionState state) { return state == kSessionOpen || state == kSessionOpenTokenExtended; }

Session& Session::Active()
{
    static Session session;
    return session;
}

bool Session::IsOpen() const { return IsOpenState(TheFakeState().state); }

SessionState Session::GetState() const { return TheFakeState().state; }

std::vector<std::string> Session::GetPermissions() const { return TheFakeState().permissions; }

std::string Session::GetAccessToken() const { return IsOpen() ? TheFakeState().token : ""; }

// The result tells whether a stored token was used, not whether the session is open: a successful
// login returns false too.
bool Session::OpenWithReadPermissions(const std::vector<std::string>& permissions, bool allowLoginUI,
                                      StateHandler handler)
{
    FakeState& fake = TheFakeState();
    fake.opens.push_back(OpenRecord{permissions, allowLoginUI});
    if (fake.storedToken)
    {
        fake.handler = std::move(handler);
        fake.permissions = permissions;
        ChangeState(kSessionOpen, std::nullopt);
        return true;
    }
    // Leaves before the handler is stored, so one kept from an earlier opening stays in place.
    if (!allowLoginUI)
        return false;
    fake.handler = std::move(handler);
    if (fake.loginError)
    {
        ChangeState(kSessionClosedLoginFailed, fake.loginError);
        return false;
    }
    fake.permissions = permissions;
    // The next opening takes the stored-token branch and needs no login.
    fake.storedToken = true;
    ChangeState(kSessionOpen, std::nullopt);
    return false;
}

// Adds only permissions not yet held: {a, b} asked for {b, c} becomes {a, b, c}. A closed
// session's error outranks the scripted one, and the state handler is not told.
void Session::RequestNewPublishPermissions(const std::vector<std::string>& permissions, DefaultAudience,
                                           PermissionsHandler handler)
{
    FakeState& fake = TheFakeState();
    ++fake.publishRequests;
    const std::optional<Error> error =
        !IsOpen() ? std::optional<Error>(Error{5, "The session is not open."}) : fake.publishError;
    if (!error)
        for (const std::string& permission : permissions)
            if (std::find(fake.permissions.begin(), fake.permissions.end(), permission) == fake.permissions.end())
                fake.permissions.push_back(permission);
    Deliver([handler, error]() {
        if (handler)
            handler(Session::Active(), error);
    });
}

// The stored token survives, so the session can reopen without the login interface. Closing twice
// tells the handler once.
void Session::Close()
{
    if (TheFakeState().state != kSessionClosed)
        ChangeState(kSessionClosed, std::nullopt);
}

void Session::CloseAndClearTokenInformation()
{
    // Cleared before closing, so a handler called at once that reopens the session finds no stored
    // token.
    TheFakeState().storedToken = false;
    Close();
}

bool Session::HandleOpenURL(const std::string& url)
{
    TheFakeState().openedURLs.push_back(url);
    return TheFakeState().consumesURLs;
}

void Session::HandleDidBecomeActive() { ++TheFakeState().activations; }
}  // namespace facebooksdk
