#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Hash.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "TestSupport/WebRequests/ScriptedWWW.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

using namespace testsupport;

namespace wwwtests_detail
{
const double kTimeout = 20.0;

struct TestStream
{
    std::vector<WebStreamFile> files = {{"CAB-one", NoiseBytes(100000, 1)}, {"CAB-two", NoiseBytes(200000, 2)}};
    std::vector<uint8_t> bytes;
    uint64_t firstLevelEnd = 0;

    explicit TestStream(bool compressed = true, int levelsRequired = -1)
    {
        WebStreamBody body = BuildWebStreamBody(files);
        firstLevelEnd = body.fileEnds[0];
        WebStreamWriterOptions options;
        options.compressed = compressed;
        if (levelsRequired >= 0)
        {
            options.levels = {{0, (uint32_t)body.fileEnds[0]}, {0, (uint32_t)body.fileEnds[1]}};
            options.levelsRequired = levelsRequired;
        }
        bytes = WriteWebStream(body, options);
    }

    uint32_t Crc() const
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (const WebStreamFile& file : files)
            crc = Crc32Update(crc, file.bytes.data(), file.bytes.size());
        return ~crc;
    }
};

// Owns the creator's reference.
struct RequestHandle
{
    ScriptedWWW* request;
    explicit RequestHandle(ScriptedWWW* created) : request(created) {}
    ~RequestHandle() { request->Release(); }
    ScriptedWWW* operator->() { return request; }
    ScriptedWWW& operator*() { return *request; }
};

void WaitForDecoder(WWW& request)
{
    ASSERT_NE(request.GetStreamDownload(), nullptr);
    WaitForDownload(*request.GetStreamDownload());
}

class FrameClock : public GameTimeSource
{
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return frame; }
    double time = 10.0;
    int frame = 1;
};

// The object model with a delayed-call manager and an object that waits.
class CallWhenDoneTest : public ::testing::Test
{
protected:
    CallWhenDoneTest()
    {
        static bool s_Registered = [] {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            CallClassRegisterCallbacks();
            BuildDerivedFromBitset();
            GetManagerContext().InitializeClassIDs();
            return true;
        }();
        (void)s_Registered;
        SetGameTimeSource(&m_Clock);
        m_Manager = static_cast<DelayedCallManager*>(
            Object::CreateByClassID(kDelayedCallManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kDelayedCallManager, m_Manager);
        m_Waiter = &CreateGameObjectWithComponents("Waiter", {"Transform"});
    }
    ~CallWhenDoneTest() override
    {
        if (m_Waiter != nullptr)
            DestroyGameObjectHierarchy(*m_Waiter);
        SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
        DeleteObject(m_Manager);
        SetGameTimeSource(nullptr);
    }

    void RunFrame()
    {
        ++m_Clock.frame;
        m_Manager->Update(kRunAfterUpdate);
    }

    FrameClock m_Clock;
    DelayedCallManager* m_Manager = nullptr;
    GameObject* m_Waiter = nullptr;
    ScriptedRequests m_Requests;
};

struct Waiting
{
    int calls = 0;
    int cleanups = 0;
};

void CountCall(Object*, void* userData) { ++static_cast<Waiting*>(userData)->calls; }
void CountCleanup(void* userData) { ++static_cast<Waiting*>(userData)->cleanups; }
}  // namespace wwwtests_detail

using namespace wwwtests_detail;

TEST(WWWTest, WebUrlsCarryTheEngineVersionHeader)
{
    ScriptedRequests requests;
    struct Case
    {
        const char* url;
        bool versioned;
    };
    const Case cases[] = {{"http://127.0.0.1/a", true}, {"https://127.0.0.1/a", true}, {"http", true},
                          {"HTTP://127.0.0.1/a", false}, {"file:///tmp/a", false}, {"htt", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        RequestHandle request(requests.Create(c.url, {{"X-Zelvo-Version", "1.0"}, {"Accept", "x/y"}}));
        const WWW::HeaderMap& headers = request->GetHeaders();
        EXPECT_EQ(headers.at("X-Zelvo-Version"), c.versioned ? "4.6.9f1" : "1.0");
        EXPECT_EQ(headers.at("Accept"), "x/y");
    }
}

TEST(WWWTest, StreamBytesReachADownloadFromTheFirstByteOnceTheHeaderIsComplete)
{
    ScriptedRequests requests;
    TestStream stream;
    RequestHandle request(requests.Create("http://127.0.0.1/bundle", {}, false, stream.Crc()));
    request->SetThreadPriority(kBelowNormalPriority);

    request->Deliver(stream.bytes, 0, 10, false);
    EXPECT_EQ(request->GetStreamDownload(), nullptr);
    request->Deliver(stream.bytes, 10, 5000, false);
    ASSERT_NE(request->GetStreamDownload(), nullptr);
    EXPECT_EQ(request->GetStreamDownload()->GetDecoderThreadPriority(), kBelowNormalPriority);
    EXPECT_EQ(request->GetStreamDownload()->GetExpectedCrc(), stream.Crc());
    EXPECT_FALSE(request->IsCached());
    for (size_t at = 5000; at < stream.bytes.size(); at += 7000)
        request->Deliver(stream.bytes, at, std::min(at + 7000, stream.bytes.size()), false);
    request->Deliver(stream.bytes, stream.bytes.size(), stream.bytes.size(), true);
    WaitForDecoder(*request);

    StreamDownload& download = *request->GetStreamDownload();
    ASSERT_FALSE(download.IsFailed()) << download.GetError();
    EXPECT_EQ(GetExpectedStreamSize(*request), download.GetHeader().fileSize);
    EXPECT_EQ(request->GetExpectedSize(), download.GetHeader().fileSize);
    for (const WebStreamFile& file : stream.files)
    {
        FileStreamEntry entry;
        ASSERT_TRUE(download.GetFileStream()->FindFile(file.name, entry));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(CopyFileStreamEntry(entry, bytes));
        EXPECT_EQ(bytes, file.bytes) << file.name;
    }
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), "");
}

TEST(WWWTest, OtherBytesNeverGetADownload)
{
    ScriptedRequests requests;
    RequestHandle request(requests.Create("http://127.0.0.1/page", {}, true));
    std::vector<uint8_t> page(200000, 'a');
    request->Deliver(page, 0, 100, false);
    request->Deliver(page, 100, page.size(), true);
    EXPECT_EQ(request->GetStreamDownload(), nullptr);
    EXPECT_TRUE(request->IsCached());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetSize(), page.size());
    EXPECT_EQ(GetExpectedStreamSize(*request), 0u);
}

TEST(WWWTest, AStreamIsDoneOnceItsRequiredLevelsAreThereBeforeTheRequestEnds)
{
    ScriptedRequests requests;
    TestStream stream(false, 1);
    RequestHandle request(requests.Create("http://127.0.0.1/levels"));
    request->Deliver(stream.bytes, 0, stream.bytes.size(), false);
    StreamDownload& download = *request->GetStreamDownload();
    // Full chunks are decoded before the request ends; the first level lies within them.
    ASSERT_TRUE(download.WaitForDecoder(stream.firstLevelEnd, kTimeout));
    EXPECT_FALSE(request->IsDone());
    UpdateStreamingDownloads();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsRequestDone());
    request->Deliver(stream.bytes, stream.bytes.size(), stream.bytes.size(), true);
}

TEST(WWWTest, AFailedDownloadIsTheRequestsErrorEvenWhenThePlatformHasItsOwnTexts)
{
    ScriptedRequests requests;
    TestStream stream;
    struct Case
    {
        const char* platformError;
        bool crcMismatch;
        const char* expected;
    };
    const Case cases[] = {
        {"", true, "CRC Mismatch."},
        {"", false, ""},
        {"404: not found", false, "404: not found"},
        {"404: not found", true, "404: not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.platformError);
        RequestHandle request(requests.Create("http://user:pass@127.0.0.1/crc?access_token=secret", {}, false,
                                              stream.Crc() + (c.crcMismatch ? 1 : 0)));
        request->m_PlatformError = c.platformError;
        request->Deliver(stream.bytes, 0, stream.bytes.size(), true);
        WaitForDecoder(*request);
        EXPECT_TRUE(request->IsDone());
        std::string error = request->GetError();
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        if (c.crcMismatch && c.platformError[0] == '\0')
        {
            // The host only: the rest of the URL may hold a token.
            ASSERT_NE(error.rfind(" URL: "), std::string::npos) << error;
            EXPECT_EQ(error.substr(error.rfind(" URL: ")), " URL: 127.0.0.1");
        }
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
        EXPECT_EQ(error.find("pass"), std::string::npos) << error;
    }
}

TEST(WWWTest, TimeRemainingDividesByAtLeastATenthOfASecond)
{
    // A start in the future counts as 0.1 seconds elapsed.
    const double future = GetTimeSinceStartup() + 1000.0;
    EXPECT_DOUBLE_EQ(EstimateTimeRemaining(100, 1100, future), 1.0);
    EXPECT_DOUBLE_EQ(EstimateTimeRemaining(500, 1000, future), 0.1);
    EXPECT_DOUBLE_EQ(EstimateTimeRemaining(2000, 1000, future), 0.0);
    EXPECT_DOUBLE_EQ(EstimateTimeRemaining(1000, 1000, future), 0.0);
}

TEST_F(CallWhenDoneTest, TheCallbackComesOnceInALaterFrameAfterTheRequestIsDone)
{
    ScriptedWWW* request = m_Requests.Create("http://127.0.0.1/wait");
    request->Deliver({1, 2, 3}, 0, 3, true);
    Waiting waiting;
    ASSERT_TRUE(WWW::CallWhenDone(*request, CountCall, m_Waiter, &waiting, CountCleanup));
    // The creator lets go; the waiting call keeps the request alive.
    request->Release();
    m_Manager->Update(kRunAfterUpdate);
    EXPECT_EQ(waiting.calls, 0);
    RunFrame();
    EXPECT_EQ(waiting.calls, 1);
    EXPECT_EQ(waiting.cleanups, 1);
    RunFrame();
    EXPECT_EQ(waiting.calls, 1);
    EXPECT_EQ(m_Manager->GetPendingCount(), 0u);
}

TEST_F(CallWhenDoneTest, APendingRequestIsPolledAndADestroyedWaiterOnlyCleansUp)
{
    ScriptedWWW* request = m_Requests.Create("http://127.0.0.1/wait");
    Waiting waiting;
    ASSERT_TRUE(WWW::CallWhenDone(*request, CountCall, m_Waiter, &waiting, CountCleanup));
    RunFrame();
    RunFrame();
    EXPECT_EQ(waiting.calls, 0);
    request->Deliver({1}, 0, 1, true);
    RunFrame();
    EXPECT_EQ(waiting.calls, 1);

    Waiting abandoned;
    ASSERT_TRUE(WWW::CallWhenDone(*request, CountCall, m_Waiter, &abandoned, CountCleanup));
    DestroyGameObjectHierarchy(*m_Waiter);
    m_Waiter = nullptr;
    RunFrame();
    EXPECT_EQ(abandoned.calls, 0);
    EXPECT_EQ(abandoned.cleanups, 1);
    request->Release();
}
