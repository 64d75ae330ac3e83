/*
 * Pins down three things about a service: the short name it derives, how it counts holders, and
 * when it tells its listener. The listener here records each service pointer it is handed, so a
 * test can check both how often it was told and about whom.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Bindings/native/Service.h"

namespace {

struct RecordingListener : svc::ServiceListener {
    void onServiceReleased(svc::Service* service) override { released.push_back(service); }
    std::vector<svc::Service*> released;
};

}  // namespace

TEST(BindingService, KeepsTheClassNameAfterItsLastColon)
{
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    // The text after the last colon is kept: "svc::ServiceAds" gives "ServiceAds", while a name
    // without a colon, even an empty one, comes back whole.
    EXPECT_EQ(svc::Service("svc::ServiceAds", listener).getName(), "ServiceAds");
    EXPECT_EQ(svc::Service("ServiceAds", listener).getName(), "ServiceAds");
    EXPECT_EQ(svc::Service("", listener).getName(), "");
}

TEST(BindingService, ARetainThenAReleaseTellsTheListenerOnceWithTheService)
{
    auto listener = std::make_shared<RecordingListener>();
    svc::Service service("svc::ServiceTime", listener);
    EXPECT_EQ(service.getHolderCount(), 0);
    service.retain();
    EXPECT_EQ(service.getHolderCount(), 1);
    EXPECT_TRUE(listener->released.empty());
    service.release();
    EXPECT_EQ(service.getHolderCount(), 0);
    ASSERT_EQ(listener->released.size(), 1u);
    EXPECT_EQ(listener->released[0], &service);
}

TEST(BindingService, AReleaseAtZeroStaysAtZeroAndStillTellsTheListener)
{
    auto listener = std::make_shared<RecordingListener>();
    svc::Service service("svc::ServiceTime", listener);
    service.release();
    EXPECT_EQ(service.getHolderCount(), 0);
    EXPECT_EQ(listener->released.size(), 1u);
    // The count goes 0, 1, 2 and back to 1, so the list keeps its single earlier entry.
    service.retain();
    service.retain();
    service.release();
    EXPECT_EQ(listener->released.size(), 1u) << "one holder is left";
}

TEST(BindingService, OnceTheListenerIsGoneAReleaseOnlyCounts)
{
    auto listener = std::make_shared<RecordingListener>();
    svc::Service service("svc::ServiceTime", listener);
    service.retain();
    // Expiry after the reset proves that the service holds no owning reference to its listener.
    std::weak_ptr<RecordingListener> watch = listener;
    listener.reset();
    ASSERT_TRUE(watch.expired());
    service.release();
    EXPECT_EQ(service.getHolderCount(), 0);
}
