// The cloud client's services that a test made (through the online services) end with the test,
// as they end with the player program: their threads never outlive the process's statics.
#include <gtest/gtest.h>

#include "Bindings/native/BindingShutdown.h"

namespace bindingshutdownatexit
{
class BindingShutdownListener final : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { svc::bind::shutdown(); }
};

const bool kListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new BindingShutdownListener);
    return true;
}();
}  // namespace bindingshutdownatexit
