#pragma once
// Sends the client's own log to the server log of this test device. Once a
// level is set ("DEBUG", "INFO", "WARN", "ERROR", exactly), every log record
// at least as severe is buffered as {"message", "time", "tag", "level"} and
// uploaded to "session" "1" "apps/<client id>/test_devices/<id>/logs": at once
// when ten are waiting, else every 5 seconds of the event pump. A failed
// upload switches it off until the next setLogLevel. Without an identity it
// never starts.
//
// One instance serves the process (getInstance); uploads and the periodic
// flush keep its state and the identity alive while they run.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace util {
class JSON;
}

namespace svc {

class IdentityLevel2;

class ServerLogger
{
public:
    // The process's logger, made by the first call with its identity (later
    // arguments are ignored). The identity is held through lang::Ptr.
    static ServerLogger* getInstance(IdentityLevel2* identity);

    explicit ServerLogger(IdentityLevel2* identity);
    ~ServerLogger();
    ServerLogger(const ServerLogger&) = delete;
    ServerLogger& operator=(const ServerLogger&) = delete;

    bool isActive() const;
    // The upload path; empty without an identity.
    const std::string& getPath() const;
    void setLogLevel(const std::string& levelName);
    // Hands the buffered records to an upload thread; with `reschedule`, runs
    // again 5 seconds later while active.
    void flush(bool reschedule);
    // Sends one batch on the calling thread.
    void upload(const std::vector<util::JSON>& records);

    // The threshold of a level name: 4, 3, 2, 1, else 0.
    static int32_t levelOf(const std::string& name);
    // The name an uploaded record carries: "ERROR", "WARN", "INFO", "DEBUG", else "OFF".
    static const char* uploadedLevelName(int32_t level);

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
