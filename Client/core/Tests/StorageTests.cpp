#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/core/CloudRegistry.h"
#include "Client/core/HttpDataWriter.h"
#include "Quillon/source/io/AppData.h"
#include "Quillon/source/io/DataFolders.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/net/HttpRequest.h"
#include "Quillon/source/net/HttpRequestException.h"
#include "Quillon/source/util/RegistryAccessor.h"
#include "Quillon/source/util/RegistryKey.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/QuillonLog/LogCollector.h"
#include "TestSupport/TempDirectory.h"

using svc::CloudRegistry;
using util::JSON;
using util::RegistryAccessor;

namespace {

// Takes `limit` bytes, then fails the way its kind says.
class FailingStream : public io::OutputStream
{
public:
    enum Kind
    {
        Throws,
        TakesNothing,
    };

    FailingStream(Kind kind, size_t limit) : kind(kind), limit(limit) {}

    int32_t write(const void*, int32_t count) override
    {
        if (taken + static_cast<size_t>(count) <= limit)
        {
            taken += static_cast<size_t>(count);
            return count;
        }
        if (kind == Throws)
            throw io::IOException(lang::Format("disk full"));
        return 0;
    }

    Kind kind;
    size_t limit;
    size_t taken = 0;
};

net::HttpRequest::WriteFunction writeThrough(svc::HttpDataWriter& writer)
{
    return [&writer](const char* data, unsigned long length) { return writer.writeFunc(data, length); };
}

}

class ClientStorage : public ::testing::Test
{
protected:
    ClientStorage()
    {
        io::setAppDataPath(folder.Path());
        util::setRegistryKey(std::vector<unsigned char>(32, 7));
    }
    ~ClientStorage() override
    {
        util::setRegistryKey({});
        io::setAppDataPath(".");
    }

    static std::string registryText()
    {
        RegistryAccessor access;
        return RegistryAccessor::getRegistry().toString(false);
    }

    testsupport::TempDirectory folder;
    CloudRegistry registry;
};

TEST_F(ClientStorage, CloudValuesAreStringsUnderTheCloudObject)
{
    EXPECT_EQ(registry.getValue("never"), "");
    registry.setValue("a", "1");
    registry.setValue("a", "2");
    EXPECT_EQ(registry.getValue("a"), "2");
    registry.setValue("empty", "");
    EXPECT_EQ(registry.getValue("empty"), "");
    EXPECT_EQ(registryText(), "{\"cloud\":{\"a\":\"2\",\"empty\":\"\"}}");
}

TEST_F(ClientStorage, OtherMembersAndKindsAreLeftAlone)
{
    {
        RegistryAccessor access;
        JSON& root = RegistryAccessor::getRegistry();
        root["id"]["dob"] = "2000-01-01";
        root["cloud"]["number"] = 5;
    }
    EXPECT_EQ(registry.getValue("number"), "");
    registry.setValue("k", "v");
    EXPECT_EQ(registryText(), "{\"cloud\":{\"k\":\"v\",\"number\":5},\"id\":{\"dob\":\"2000-01-01\"}}");

    {
        RegistryAccessor access;
        RegistryAccessor::getRegistry()["cloud"] = "not an object";
    }
    const std::string before = registryText();
    EXPECT_THROW(registry.setValue("k", "v"), JSON::BadType);
    EXPECT_EQ(registryText(), before);
    EXPECT_EQ(registry.getValue("k"), "");
}

TEST_F(ClientStorage, AValueThatWasNotSavedIsReportedToTheCaller)
{
    registry.setValue("refresh", "old-token");
    {
        testsupport::FileSizeLimit limit(0);
        EXPECT_THROW(registry.setValue("refresh", "new-token"), io::IOException);
    }
    EXPECT_EQ(registry.getValue("refresh"), "old-token");
}

TEST_F(ClientStorage, ADownloadLandsInAnAppDataFileThroughTheWriter)
{
    testsupport::LoopbackServer server;
    std::string content(700 * 1024 + 3, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 31 + 7);
    server.route("GET", "/asset", {testsupport::LoopbackReply::text(200, content).chunkedFraming()});

    lang::Ptr<io::AppDataOutputStream> stream = io::appdata::openOutputStream("assets_service/level.bin", true);
    svc::HttpDataWriter writer(lang::Ptr<io::OutputStream>(stream.get()));
    net::HttpRequest request;
    request.setTimeout(5000);
    request.setWriteFunction(writeThrough(writer));
    EXPECT_TRUE(request.get(server.url("/asset")).body.empty());
    stream->close();

    EXPECT_EQ(writer.getBytesWritten(), content.size());
    std::string stored;
    ASSERT_TRUE(testsupport::ReadFileBytes(folder.File("assets_service/level.bin"), stored));
    EXPECT_TRUE(stored == content);
}

TEST_F(ClientStorage, AStreamThatFailsEndsTheDownload)
{
    testsupport::LoopbackServer server;
    server.route("GET", "/asset", {testsupport::LoopbackReply::text(200, std::string(300 * 1024, 'x'))});

    for (FailingStream::Kind kind : {FailingStream::Throws, FailingStream::TakesNothing})
    {
        testsupport::LogCollector log;
        lang::Ptr<FailingStream> stream = new FailingStream(kind, 64 * 1024);
        svc::HttpDataWriter writer(lang::Ptr<io::OutputStream>(stream.get()));
        net::HttpRequest request;
        request.setTimeout(5000);
        request.setWriteFunction(writeThrough(writer));
        try
        {
            request.get(server.url("/asset"));
            ADD_FAILURE() << "the download went through";
        }
        catch (const net::HttpRequestException& e)
        {
            EXPECT_STREQ(e.what(), "Operation was aborted by a call-back function");
        }
        EXPECT_LE(writer.getBytesWritten(), 64u * 1024);
        if (kind == FailingStream::Throws)
        {
            ASSERT_EQ(log.records().size(), 1u);
            const testsupport::LoggedRecord record = log.records()[0];
            EXPECT_EQ(record.tag, "HttpDataWriter");
            EXPECT_EQ(record.level, lang::log::Error);
            EXPECT_EQ(record.message, "Write failed: disk full");
        }
    }
}
