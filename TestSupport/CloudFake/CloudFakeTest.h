#pragma once
// The fixture of tests against the cloud fake. Each test gets a fresh
// application home in a temporary folder (documents as the application-data
// folder, caches, the keychain), its own registry key, a running fake whose
// certificate the client trusts, an empty event queue, a network time-out of a
// few seconds, and test clocks: the monotonic and wall clocks stand still
// until the test moves them. Everything is put back afterwards.

#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport/CloudFake/CloudFake.h"
#include "TestSupport/CloudFake/FakeConfigurationService.h"
#include "TestSupport/CloudFake/FakeIdentityService.h"
#include "TestSupport/CloudFake/FakeSessionService.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"

namespace testsupport {

class CloudFakeTest : public ::testing::Test
{
protected:
    CloudFakeTest();
    ~CloudFakeTest() override;

    // Moves both test clocks forward.
    static void advanceClocks(int64_t millis);
    static int64_t monotonicNow();
    static int64_t wallNow();
    // Moves the clocks, then pumps the client's event queue once.
    static void pump(int64_t millis = 0);
    // Pumps for the time in steps of the pump's longest step (0.2 s).
    static void pumpFor(double seconds);
    // Pumps (without moving the clocks) until the condition holds or the
    // time-out of real time passes; true when it holds.
    template <class Condition>
    static bool pumpUntil(Condition condition, double timeoutSeconds = 20.0);
    // Runs every queued call, whatever its delay.
    static void drainEvents();

    std::string documentsPath() const;

    TempDirectory home;
    CloudFake fake;
    LogCollector log;

private:
    // One pump without moving the clocks, then a yield to the workers.
    static void pumpOnce();
};

template <class Condition>
bool CloudFakeTest::pumpUntil(Condition condition, double timeoutSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pumpOnce();
    }
    return true;
}

}
