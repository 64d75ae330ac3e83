#pragma once
// The fixture of game tests against the cloud fake: the cloud services a test made end with it,
// while its home is still there, so that the files they write as they end (the registry, the
// event log, the stored scores) stay under the test's own folder.
#include "Bindings/native/BindingShutdown.h"
#include "TestSupport/CloudFake/CloudFakeTest.h"

namespace gametest
{
class CloudGameTest : public testsupport::CloudFakeTest
{
protected:
    ~CloudGameTest() override { svc::bind::shutdown(); }
};
}  // namespace gametest
