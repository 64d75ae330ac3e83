#pragma once
// Brings players together through lobbies of the matchmaking service: list
// the lobbies, join one and wait up to 30 seconds for a match (the matched
// accounts and the id of a flow to meet in), or leave a lobby, which also
// ends a join that waits there. One operation of each kind at a time; each
// runs on a thread of its own and reports on the pumping thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace svc {

class IdentityBase;

class OnlineMatchmaker
{
public:
    struct Response
    {
        enum Code : int32_t
        {
            Success = 0,
            Canceled = 1,
            InvalidLobby = 2,
            NoOtherPlayers = 3,
            ServiceUnreachable = 4,
            InvalidTimeout = 5,
            AlreadyInProgress = 6,
            UnexpectedError = 7,
        };

        std::string message;
        int32_t code = UnexpectedError;
    };

    static const long MaxTimeoutSeconds = 30;

    using LobbiesCallback = std::function<void(const Response&, const std::vector<std::string>&)>;
    using JoinCallback =
        std::function<void(const Response&, const std::vector<std::string>& accounts, const std::string& flowId)>;
    using LeaveCallback = std::function<void(const Response&)>;

    // The account identity; null throws svc::Exception "OnlineMatchmaker: Identity is null.".
    explicit OnlineMatchmaker(IdentityBase* identity);
    // Leaves the lobby of a waiting join; never waits; nothing is reported afterwards.
    virtual ~OnlineMatchmaker();
    OnlineMatchmaker(const OnlineMatchmaker&) = delete;
    OnlineMatchmaker& operator=(const OnlineMatchmaker&) = delete;

    void fetchLobbies(const LobbiesCallback& callback);
    // The time-out, 0 to 30 seconds, is how long the service holds the join.
    void joinLobby(const std::string& lobbyName, long timeoutSeconds, const JoinCallback& callback);
    void leaveLobby(const std::string& lobbyName, const LeaveCallback& callback);

    class Impl;

private:
    Impl* m_impl;
};

}
