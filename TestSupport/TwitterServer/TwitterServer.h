#pragma once
// The microblog's endpoints on 127.0.0.1 for tests: POST
// "/1.1/statuses/update.json", GET "/1.1/friends/ids.json" (with "cursor"),
// and the reverse-authentication pair POST "/oauth/request_token" and POST
// "/oauth/access_token". Every request must carry a valid OAuth 1.0a
// HMAC-SHA1 signature, checked here with a base string built on its own (not
// the client's signer): by a known device account, or by the application for
// the request token. A bad signature is answered 401 and counted. GET
// "/images/<name>" serves the images a test adds.
//
//   testsupport::TwitterServer server;
//   server.addAccount(TwitterServer::testAccount("ann"));
//   ... the client sends to server.root() ...
//   server.statuses();   // {"Hello"}

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackServer.h"

namespace testsupport {

struct TwitterTestAccount
{
    std::string description;  // what the device shows
    std::string username;
    std::string consumerKey;  // the device's signing credentials
    std::string consumerSecret;
    std::string token;
    std::string tokenSecret;
    std::string userId;  // what the access token answer names
};

class TwitterServer
{
public:
    // The application's consumer key and secret the server knows.
    static const char* const kAppConsumerKey;
    static const char* const kAppConsumerSecret;
    // A device account "@<name>" with credentials made from the name.
    static TwitterTestAccount testAccount(const std::string& name, const std::string& userId = "42");

    TwitterServer();
    ~TwitterServer();

    std::string root() const;
    void addAccount(const TwitterTestAccount& account);

    // The next status updates answer with these, one each, then {"id": n} again.
    void queueStatusReply(const LoopbackReply& reply);
    // The friends page for a cursor: that many ids (1000, 1001, ...) and the
    // next cursor; unknown cursors get an empty page.
    void setFriendsPage(const std::string& cursor, size_t idCount, const std::string& nextCursor);
    void setFriendsReply(const std::string& cursor, const LoopbackReply& reply);
    void setImage(const std::string& name, const std::string& bytes);

    std::vector<std::string> statuses() const;
    std::vector<std::string> cursors() const;
    size_t badSignatures() const;
    size_t accessTokenRequests() const;
    LoopbackServer& http() { return *m_server; }

    // The signature check alone: true when the request is signed by one of
    // the known credentials (by the application when appOnly).
    bool verify(const RecordedRequest& request, bool appOnly, std::string* accountToken = nullptr) const;

private:
    LoopbackReply statusUpdate(const RecordedRequest& request);
    LoopbackReply friendsIds(const RecordedRequest& request);
    LoopbackReply requestToken(const RecordedRequest& request);
    LoopbackReply accessToken(const RecordedRequest& request);
    LoopbackReply refused();

    mutable std::mutex m_mutex;
    std::vector<TwitterTestAccount> m_accounts;
    std::vector<LoopbackReply> m_statusReplies;
    std::map<std::string, LoopbackReply> m_friendsReplies;
    std::vector<std::string> m_statuses;
    std::vector<std::string> m_cursors;
    size_t m_badSignatures = 0;
    size_t m_accessTokenRequests = 0;
    long long m_nextId = 1000;
    std::string m_issuedReverseParameters;
    std::unique_ptr<LoopbackServer> m_server;
};

}
