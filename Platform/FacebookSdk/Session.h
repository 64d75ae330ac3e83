#pragma once
// The active session of the library: opened with read permissions (from a
// stored token without any interface, or through the login interface when
// allowed), given publish permissions on request, closed, and told about
// opened URLs and the application becoming active. The state handler given
// when it opens is kept and called on every later change of state. Handlers
// are called in a later turn of the main run loop (at once without an
// application). The answers are scripted (ScriptedFacebook.h). Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/FacebookSdk/FacebookError.h"

namespace facebooksdk
{
enum SessionState
{
    kSessionCreated = 0,
    kSessionCreatedTokenLoaded = 1,
    kSessionOpening = 2,
    kSessionOpen = 3,
    kSessionOpenTokenExtended = 4,
    kSessionClosedLoginFailed = 5,
    kSessionClosed = 6,
};

bool IsOpenState(SessionState state);

enum DefaultAudience
{
    kAudienceOnlyMe = 0,
    kAudienceFriends = 1,
    kAudienceEveryone = 2,
};

class Session
{
public:
    using StateHandler = std::function<void(Session& session, SessionState state, const std::optional<Error>& error)>;
    using PermissionsHandler = std::function<void(Session& session, const std::optional<Error>& error)>;

    static Session& Active();

    bool IsOpen() const;
    SessionState GetState() const;
    std::vector<std::string> GetPermissions() const;
    // Empty while closed.
    std::string GetAccessToken() const;

    // True when the session opened at once from a stored token. Without one
    // and without the interface it stays closed and the handler is not called.
    bool OpenWithReadPermissions(const std::vector<std::string>& permissions, bool allowLoginUI, StateHandler handler);
    void RequestNewPublishPermissions(const std::vector<std::string>& permissions, DefaultAudience audience,
                                      PermissionsHandler handler);
    void Close();
    void CloseAndClearTokenInformation();
    // True when the library takes the URL as its own.
    bool HandleOpenURL(const std::string& url);
    void HandleDidBecomeActive();

private:
    Session() = default;
};
}  // namespace facebooksdk
