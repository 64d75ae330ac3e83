#include <gtest/gtest.h>

#include <string>

#include "Bindings/generated/script/ServiceManager.h"
#include "Bindings/generated/script/VersionInfo.h"
#include "Bindings/script/BindingScriptClasses.h"
#include "Bindings/script/PendingExceptionStore.h"
#include "Bindings/script/SdkGlobals.h"
#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/StandardExceptions.h"
#include "TestSupport/BindingProbe/Probe.h"
#include "TestSupport/BindingProbeProxies/ProbeProxyClasses.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/generated/script/Probe.h"

using bindtest::Probe;
using managed::Ref;
using managed::String;

namespace {

Ref<String> Text(const char* text) { return String::FromUtf8(text); }

// The script-level exception a call throws, or null.
template <class Body>
Ref<managed::Exception> Thrown(Body body) {
    try {
        body();
    } catch (const managed::ManagedException& thrown) {
        return thrown.GetException();
    }
    return {};
}

Ref<String> ParamNameOf(const Ref<managed::Exception>& exception) {
    return static_cast<managed::ArgumentException*>(exception.Get())->get_ParamName();
}

}  // namespace

class Proxies : public ::testing::Test {
protected:
    Proxies() {
        RegisterBindingScriptClasses();
        testsupport::RegisterProbeProxyClasses();
    }
    ~Proxies() override {
        managed::Finalizers::RunPending();
        EXPECT_EQ(Svc::PendingExceptionStore::GetPendingCount(), 0);
    }
};

TEST_F(Proxies, GetNativePtrIsZeroForNoProxyAndForADisposedOne)
{
    EXPECT_EQ(Svc::Probe::getNativePtr({}), nullptr);
    Ref<Svc::Probe> probe = managed::New<Svc::Probe>(Text("p"));
    ASSERT_NE(Svc::Probe::getNativePtr(probe), nullptr);
    EXPECT_EQ(static_cast<Probe*>(Svc::Probe::getNativePtr(probe))->name, "p");
    probe->Dispose();
    EXPECT_EQ(Svc::Probe::getNativePtr(probe), nullptr);
}

TEST_F(Proxies, ASecondDisposeDeletesNothingAndAMemberOfADisposedProxyThrowsBeforeItsStub)
{
    Ref<Svc::Probe> probe = managed::New<Svc::Probe>(Text("p"));
    int32_t before = Probe::deletions();
    probe->Dispose();
    probe->Dispose();
    EXPECT_EQ(Probe::deletions(), before + 1);
    EXPECT_MANAGED_THROW(probe->echo(Text("x")), managed::ObjectDisposedException);
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
}

TEST_F(Proxies, ANonOwningProxyLeavesItsNativeObjectAlone)
{
    Probe native("borrowed");
    Ref<Svc::Probe> view = managed::New<Svc::Probe>(&native, false);
    EXPECT_EQ(view->echo(Text("seen"))->ToUtf8(), "seen");
    int32_t before = Probe::deletions();
    view->Dispose();
    view = {};
    managed::Finalizers::RunPending();
    EXPECT_EQ(Probe::deletions(), before);
}

TEST_F(Proxies, TheFinalizerOfTheLastReleaseDisposesOnceAndADisposedProxyIsNotFinalized)
{
    int32_t before = Probe::deletions();
    {
        Ref<Svc::Probe> dropped = managed::New<Svc::Probe>(Text("dropped"));
    }
    managed::Finalizers::RunPending();
    EXPECT_EQ(Probe::deletions(), before + 1);
    {
        Ref<Svc::Probe> disposed = managed::New<Svc::Probe>(Text("disposed"));
        disposed->Dispose();
    }
    managed::Finalizers::RunPending();
    EXPECT_EQ(Probe::deletions(), before + 2);
}

TEST_F(Proxies, AnArgumentNullReportOfTheWrapperIsThrownAfterTheCallAndNothingStaysPending)
{
    Ref<Svc::Probe> probe = managed::New<Svc::Probe>(Text("p"));
    Ref<managed::Exception> thrown = Thrown([&] { probe->join(Ref<String>(), Text("b")); });
    ASSERT_FALSE(thrown.IsNull());
    EXPECT_EQ(thrown->GetClass(), managed::ArgumentNullException::StaticClass());
    EXPECT_EQ(thrown->get_Message()->ToUtf8(), "null string");
    EXPECT_TRUE(ParamNameOf(thrown).IsNull());
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    EXPECT_EQ(static_cast<Probe*>(Svc::Probe::getNativePtr(probe))->calls, 0);

    thrown = Thrown([&] { probe->measure({}); });
    EXPECT_EQ(thrown->get_Message()->ToUtf8(), "bindtest::Probe::Record const & type is null");
    probe->Dispose();
}

TEST_F(Proxies, NativeErrorsArriveAsTheirScriptLevelKinds)
{
    Ref<Svc::Probe> probe = managed::New<Svc::Probe>(Text("p"));
    Ref<managed::Exception> range = Thrown([&] { probe->fail(1); });
    EXPECT_EQ(range->GetClass(), managed::ArgumentOutOfRangeException::StaticClass());
    EXPECT_EQ(ParamNameOf(range)->ToUtf8(), "index");
    Ref<managed::Exception> invalid = Thrown([&] { probe->fail(2); });
    EXPECT_EQ(invalid->GetClass(), managed::ArgumentException::StaticClass());
    ASSERT_FALSE(ParamNameOf(invalid).IsNull()) << "an empty parameter name, not an absent one";
    EXPECT_EQ(ParamNameOf(invalid)->get_Length(), 0);
    Ref<managed::Exception> client = Thrown([&] { probe->fail(3); });
    EXPECT_EQ(client->GetClass(), managed::InvalidOperationException::StaticClass());
    EXPECT_EQ(client->get_Message()->ToUtf8(), "Probe: refused.");
    EXPECT_EQ(probe->fail(0), 7);
    probe->Dispose();
}

TEST_F(Proxies, TextsRoundTripUnchangedAndAnEmptyResultIsEmptyNotNull)
{
    Ref<Svc::Probe> probe = managed::New<Svc::Probe>(Text("p"));
    const std::u16string text = u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600";
    Ref<String> echoed = probe->echo(String::New(text));
    ASSERT_FALSE(echoed.IsNull());
    EXPECT_EQ(std::u16string(echoed->View()), text);
    EXPECT_EQ(static_cast<Probe*>(Svc::Probe::getNativePtr(probe))->echo("\xC3\xBC"), "\xC3\xBC");
    std::string longText(500, 'x');
    EXPECT_EQ(probe->echo(Text(longText.c_str()))->ToUtf8(), longText);
    Ref<String> empty = probe->echo(Text(""));
    ASSERT_FALSE(empty.IsNull());
    EXPECT_EQ(empty->get_Length(), 0);
    probe->Dispose();
}

TEST_F(Proxies, RecordFieldsAreProperties)
{
    Ref<Svc::Probe_Record> record = managed::New<Svc::Probe_Record>();
    EXPECT_TRUE(record->OwnsNative());
    record->set_name(Text("abc"));
    record->set_count(2);
    EXPECT_MANAGED_THROW(record->set_name({}), managed::ArgumentNullException);
    EXPECT_EQ(record->get_name()->ToUtf8(), "abc");
    Ref<Svc::Probe> probe = managed::New<Svc::Probe>(Text("p"));
    EXPECT_EQ(probe->measure(record), 5);
    probe->adjust(record);
    EXPECT_EQ(record->get_count(), 3);
    EXPECT_EQ(probe->weigh(record), 6);
    EXPECT_EQ(record->get_count(), 3);
    probe->Dispose();
    record->Dispose();
}

TEST_F(Proxies, TheSdkVersionIsABorrowedViewOfTheClientsRecord)
{
    Ref<Svc::VersionInfo> first = Svc::SdkGlobals::get_SdkVersion();
    ASSERT_FALSE(first.IsNull());
    EXPECT_FALSE(first->OwnsNative());
    EXPECT_EQ(first->get_text()->ToUtf8(), "2.4.1.0");
    EXPECT_EQ(first->get_major(), 2);
    void* record = Svc::VersionInfo::getNativePtr(first);
    first->Dispose();
    Ref<Svc::VersionInfo> second = Svc::SdkGlobals::get_SdkVersion();
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(Svc::VersionInfo::getNativePtr(second), record);
    EXPECT_EQ(second->toString()->ToUtf8(), "2.4.1.0");
    EXPECT_EQ(Svc::SdkGlobals::get_FrameworkVersion()->get_text()->ToUtf8(), "1.4.38.0");
}

TEST_F(Proxies, TheManagerRefusesNullParametersAndItsParametersAreOwnedRecords)
{
    Ref<managed::Exception> thrown = Thrown([] { managed::New<Svc::ServiceManager>(Ref<Svc::ServiceManager_Params>()); });
    ASSERT_FALSE(thrown.IsNull());
    EXPECT_EQ(thrown->GetClass(), managed::ArgumentNullException::StaticClass());
    EXPECT_EQ(thrown->get_Message()->ToUtf8(), "svc::ServiceManager::Params const & type is null");

    Ref<Svc::ServiceManager_Params> params = managed::New<Svc::ServiceManager_Params>();
    EXPECT_EQ(params->get_serverUrl()->get_Length(), 0);
    params->set_serverUrl(Text("https://127.0.0.1"));
    EXPECT_MANAGED_THROW(params->set_serverUrl({}), managed::ArgumentNullException);
    EXPECT_EQ(params->get_serverUrl()->ToUtf8(), "https://127.0.0.1");
    EXPECT_NE(params->get_serverUrl().Get(), params->get_serverUrl().Get()) << "a new string every read";
    params->Dispose();
}
