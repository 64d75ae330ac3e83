#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/UIKit/URLOpener.h"
#include "TestSupport/TempDirectory.h"
#include "TestSupport/WaitFor.h"

namespace
{
class URLOpenerTest : public ::testing::Test
{
protected:
    ~URLOpenerTest() override
    {
        uikit::URLOpener::ClearRecordedURLs();
        uikit::URLOpener::SetHandlerProgram("");
    }
};

TEST_F(URLOpenerTest, WithoutAWindowSystemTheURLIsRecordedNotOpened)
{
    uikit::URLOpener::SetHandlerProgram("/nonexistent/handler");
    EXPECT_TRUE(uikit::URLOpener::Open("https://example.org/a?b=c", false));
    EXPECT_TRUE(uikit::URLOpener::Open("mailto:someone@example.org", false));
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(),
              (std::vector<std::string>{"https://example.org/a?b=c", "mailto:someone@example.org"}));
}

TEST_F(URLOpenerTest, RefusesWhatTheHandlerWouldTakeForAnOption)
{
    for (bool windowSystem : {false, true})
    {
        EXPECT_FALSE(uikit::URLOpener::Open("", windowSystem));
        EXPECT_FALSE(uikit::URLOpener::Open("--help", windowSystem));
    }
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    uikit::URLOpener::SetHandlerProgram("/nonexistent/handler");
    EXPECT_FALSE(uikit::URLOpener::Open("https://example.org", true));
}

// The handler gets the URL as one argument, untouched by any shell: here the
// handler is sh and the URL a script path full of shell syntax, which reports
// the path it was started with through a FIFO.
TEST_F(URLOpenerTest, TheHandlerIsStartedWithTheURLAsItsOnlyArgument)
{
    testsupport::TempDirectory folder;
    const std::string fifo = folder.File("reply");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = folder.File("a b;$(exit 3)&&`id` >x");
    ASSERT_TRUE(testsupport::WriteFileText(script, "printf '%s' \"$0\" > '" + fifo + "'\n"));

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    uikit::URLOpener::SetHandlerProgram("sh");
    ASSERT_TRUE(uikit::URLOpener::Open(script, true));

    std::string reply;
    pollfd waiting = {reader, POLLIN, 0};
    while (poll(&waiting, 1, 10000) > 0)
    {
        char buffer[512];
        const ssize_t got = read(reader, buffer, sizeof(buffer));
        if (got <= 0)
            break;
        reply.append(buffer, static_cast<size_t>(got));
    }
    close(reader);
    EXPECT_EQ(reply, script);
}

// A handler that ends in failure (a desktop whose browser cannot start) leaves its URL among the
// failed ones, taken once; a handler that succeeds leaves nothing.
TEST_F(URLOpenerTest, AHandlerThatFailsLeavesItsURLToBeTakenOnce)
{
    uikit::URLOpener::SetHandlerProgram("false");
    ASSERT_TRUE(uikit::URLOpener::Open("https://example.org/failed", true));
    EXPECT_TRUE(testsupport::WaitFor([] { return uikit::URLOpener::TakeFailure("https://example.org/failed"); }, 10.0));
    EXPECT_FALSE(uikit::URLOpener::TakeFailure("https://example.org/failed")) << "taken once";
    EXPECT_FALSE(uikit::URLOpener::TakeFailure("https://example.org/other"));
}
}  // namespace
