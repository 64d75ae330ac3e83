#pragma once
// App tracking: the application's events and sales, forwarded to one
// outside attribution or audience-measurement package chosen by name. The
// package is reached through its adapter class, the name followed by
// "Sdk", found at run time; without that class, or with the session
// configuration's "<name>Enabled" at "false", every operation does nothing.
// The host maps its event kinds to the package's own tokens. No lock: the
// caller's thread.

#include <map>
#include <memory>
#include <string>

#include "Quillon/source/lang/Ptr.h"

namespace svc {

class AppTrackSdk;
class Identity;

class AppTrack
{
public:
    struct Params
    {
        // The package's name: its adapter is this name followed by "Sdk".
        std::string sdkName;
        // Handed to the package; for some packages a secret, never logged.
        std::string publisherId;
        // The package's application token or client id.
        std::string appId;
        // The package's test set-up.
        bool debugMode = false;
    };

    // The host's event kinds; kind 0's token names the package event that sales are reported under.
    enum Event : int
    {
        Sale = 0,
    };
    using EventTokens = std::map<Event, std::string>;

    // A null identity throws svc::Exception: the service needs one.
    AppTrack(Identity* identity, const Params& params);
    ~AppTrack();
    AppTrack(const AppTrack&) = delete;
    AppTrack& operator=(const AppTrack&) = delete;

    // Replaces the tokens; a token for kind 0 becomes the sale token, else the previous one stays.
    void setEventTokens(const EventTokens& tokens);
    // Nothing for a kind without a token.
    void event(Event event);
    void event(const std::string& token);
    // The amount is decimal text. Until kind 0 has a token no sale is reported (it is logged).
    void sale(const std::string& amount, const std::string& currency);

    const Params& getParams() const { return m_params; }

private:
    Params m_params;
    struct State;
    std::unique_ptr<State> m_state;
};

}
