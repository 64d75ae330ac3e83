/*
 * Makes every messaging test start logged in: the constructor registers the account with the
 * identity fake and stores its refresh token before makeAccount builds the identity, then diverts
 * retry pauses into a vector.
 */
#pragma once
// A logged-in account ("alice") against the cloud fake's messaging service,
// with the retry pauses recorded instead of waited.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Client/identity/Tests/IdentityFixture.h"
#include "Client/messaging/MessagingContext.h"
#include "TestSupport/CloudFake/FakeMessagingService.h"

namespace messagingtest {

class MessagingFixture : public identitytest::IdentityFixture
{
protected:
    MessagingFixture() : service(fake)
    {
        storeRefreshToken(fake.identity().addAccount("alice"));
        account = makeAccount();
        // The hook captures this, so the destructor clears it before the members go. The lock
        // allows it to run on another thread.
        svc::setMessagingRetrySleep([this](uint32_t millis) {
            std::lock_guard<std::mutex> lock(pauseMutex);
            pauses.push_back(millis);
        });
    }
    ~MessagingFixture() override { svc::setMessagingRetrySleep(nullptr); }

    std::vector<uint32_t> recordedPauses()
    {
        std::lock_guard<std::mutex> lock(pauseMutex);
        return pauses;
    }

    testsupport::FakeMessagingService service;
    lang::Ptr<identitytest::TestAccountIdentity> account;
    std::mutex pauseMutex;
    std::vector<uint32_t> pauses;
};

}
