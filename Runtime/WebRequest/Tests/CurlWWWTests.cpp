#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/WebRequest/CurlWWW.h"
#include "Runtime/WebRequest/HttpStatusText.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebRequest/WebRequestUrl.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "TestSupport/TempDirectory.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace curlwwwtests_detail
{
// Owns the creator's reference.
struct Request
{
    WWW* request;
    explicit Request(const std::string& url, const WWW::HeaderMap& headers = {})
        : request(WWW::Create(url, nullptr, -1, headers, false, 0, 0))
    {
    }
    ~Request() { request->Release(); }
    WWW* operator->() { return request; }
};

std::string FileUrl(const std::string& path)
{
    return "file://" + path;
}

std::string DataOf(WWW& request)
{
    const uint8_t* data = request.GetData();
    return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), request.GetSize());
}
}  // namespace curlwwwtests_detail

using namespace curlwwwtests_detail;

TEST(CurlWWWTest, FileUrlsReadBundledDataWithoutHeadersOrStatus)
{
    testsupport::TempDirectory directory;
    std::string text(300000, 'z');
    ASSERT_TRUE(testsupport::WriteFileText(directory.File("data.bin"), text));
    Request request(FileUrl(directory.File("data.bin")));
    request->BlockUntilDone();
    EXPECT_TRUE(request->IsRequestDone());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), "");
    EXPECT_EQ(DataOf(*request.request), text);
    EXPECT_EQ(request->GetResponseHeaders(), "");
    EXPECT_EQ(static_cast<CurlWWW*>(request.request)->GetStatus(), 0);
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    EXPECT_EQ(request->GetETA(), 0.0);
    EXPECT_EQ(request->GetExpectedSize(), text.size());
    EXPECT_EQ(request->GetType(), 1);
    EXPECT_EQ(request->GetStreamDownload(), nullptr);
}

TEST(CurlWWWTest, AFileHoldingAWebStreamFeedsADownload)
{
    testsupport::TempDirectory directory;
    std::vector<uint8_t> contents(150000);
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> stream = WriteWebStream(BuildWebStreamBody({{"CAB-a", contents}}), WebStreamWriterOptions());
    ASSERT_TRUE(testsupport::WriteFileBytes(directory.File("a.zelvo3d"), stream.data(), stream.size()));
    Request request(FileUrl(directory.File("a.zelvo3d")));
    request->BlockUntilDone();
    StreamDownload* download = request->GetStreamDownload();
    ASSERT_NE(download, nullptr);
    EXPECT_TRUE(download->IsFinished());
    EXPECT_TRUE(request->IsDone());
    FileStreamEntry entry;
    ASSERT_TRUE(download->GetFileStream()->FindFile("CAB-a", entry));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(CopyFileStreamEntry(entry, bytes));
    EXPECT_EQ(bytes, contents);
}

TEST(CurlWWWTest, AMissingFileOrAnUnsupportedSchemeEndsWithAnError)
{
    testsupport::TempDirectory directory;
    for (const std::string& url : {FileUrl(directory.File("missing")), std::string("ftp://127.0.0.1/x"),
                                   std::string("not a url")})
    {
        SCOPED_TRACE(url);
        Request request(url);
        request->BlockUntilDone();
        EXPECT_TRUE(request->IsDone());
        EXPECT_NE(request->GetError(), "");
        EXPECT_EQ(request->GetSize(), 0u);
    }
}

TEST(CurlWWWTest, UrlsShownInMessagesLeaveOutTheUserInformation)
{
    struct Case
    {
        const char* url;
        const char* shown;
    };
    const Case cases[] = {
        {"http://user:secret@127.0.0.1:8080/a?b=c@d", "http://127.0.0.1:8080/a?b=c@d"},
        {"https://user@host/x", "https://host/x"},
        {"http://host/path@x", "http://host/path@x"},
        {"http://host", "http://host"},
        {"file:///tmp/a@b", "file:///tmp/a@b"},
        {"no scheme@host", "no scheme@host"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveUserInfoFromUrl(c.url), c.shown) << c.url;
}

TEST(CurlWWWTest, StatusTextsNameTheStatusOrItsClass)
{
    EXPECT_STREQ(GetHttpStatusText(404), "not found");
    EXPECT_STREQ(GetHttpStatusText(500), "internal server error");
    EXPECT_STREQ(GetHttpStatusText(499), "client error");
    EXPECT_STREQ(GetHttpStatusText(42), "unknown status");
}
