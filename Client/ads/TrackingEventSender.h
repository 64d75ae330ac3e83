#pragma once
// Fires the third-party tracking URLs that an ad's data lists: one GET per
// URL on a worker thread of the sender's own. Failures are logged, never
// retried and reported to no one. Only http and https URLs are fetched, with
// the HTTP client's redirect limit and a small cap on the answer's body.

#include <string>

#include "Quillon/source/lang/Object.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class TaskDispatcher;

namespace ads {

class TrackingEventSender : public lang::Object
{
public:
    ~TrackingEventSender() override;
    // Returns at once.
    virtual void track3rdParty(const std::string& url) = 0;
};

class DefaultTrackingEventSender : public TrackingEventSender
{
public:
    // The most body bytes a tracking answer may bring.
    static const unsigned long MaxBodyBytes = 65536;

    DefaultTrackingEventSender();
    // Waits for the queued requests.
    ~DefaultTrackingEventSender() override;

    void track3rdParty(const std::string& url) override;
    // One request, on the calling thread.
    static void send(const std::string& url);

private:
    lang::Ptr<TaskDispatcher> m_dispatcher;
};

}
}
