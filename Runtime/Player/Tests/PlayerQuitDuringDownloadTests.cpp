// Quitting the player while a web request still streams a download: the
// shell's quit path (ShutdownPlayer, then the runtime's clean-up, which stops
// every download) must leave nothing waiting for a decoder that is gone. It
// runs in a child process, since the clean-up ends the runtime for good; an
// alarm turns a hang into a failure.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/WebRequest/WWW.h"
#include "Runtime/WebStream/DownloadChunkPool.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/WaitFor.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

using namespace playertest;
using testsupport::LoopbackReply;
using testsupport::LoopbackServer;
using testsupport::WaitFor;

namespace playerquittests_detail
{
const unsigned kSecondsBeforeAHangCounts = 60;

class PlayerQuitDuringDownloadTest : public PlayerTest
{
protected:
    // Runs in the child: exits 0 once the quit is over and the request is gone.
    void QuitInTheMiddleOfADownload()
    {
        alarm(kSecondsBeforeAHangCounts);
        CompileDataFolder(R"({"mainData": {"objects": [)" + GlobalManagerObjects() + "]}}");
        if (!StartPlayer())
            std::_Exit(2);

        // A plain stream many chunks long; the server holds all but its first two chunks.
        std::vector<WebStreamFile> files = {{"CAB-big", NoiseBytes(24 * kDownloadChunkSize, 3)}};
        WebStreamWriterOptions options;
        options.compressed = false;
        std::vector<uint8_t> stream = WriteWebStream(BuildWebStreamBody(files), options);
        LoopbackServer server;
        server.route("GET", "/big.zelvo3d", {LoopbackReply::text(200, std::string(stream.begin(), stream.end()))
                                                 .heldAfter(2 * kDownloadChunkSize)});
        WWW* request = WWW::Create(server.url("/big.zelvo3d"), nullptr, -1, {}, false, 0, 0);
        if (!WaitFor([&] { return request->GetStreamDownload() != nullptr; }) ||
            !request->GetStreamDownload()->WaitForDecoder(kDownloadChunkSize, 20.0))
            std::_Exit(3);
        RunFrames(2);

        // The quit path of the shell; the rest of the stream arrives after the decoders are gone.
        ShutDown();
        CleanupRuntime();
        server.releaseHeldReplies();
        request->BlockUntilDone();
        if (!request->IsRequestDone())
            std::_Exit(4);
        request->Release();
        std::_Exit(0);
    }
};
}  // namespace playerquittests_detail

using namespace playerquittests_detail;

TEST_F(PlayerQuitDuringDownloadTest, QuittingWhileAStreamDownloadRunsEndsTheRequestInsteadOfHanging)
{
    // The child starts afresh, so the server's threads run in it too.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(QuitInTheMiddleOfADownload(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
