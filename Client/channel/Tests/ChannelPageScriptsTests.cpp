/*
 * Drives a channel from opening to closing through a page whose own script talks to the native
 * side. The fixture serves that page from a loopback server, points the front address at it and
 * logs in as a guest; the test then creates the core and pumps events until the page's messages
 * have taken effect. Native calls into the page are observed through its calls array, which the
 * test reads by evaluating script. Calls back to native code are observed through the listener's
 * reports and the view state. Script evaluator, poster and advertising state belong to the
 * process, so the destructor resets them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Client/ads/Config.h"
#include "Client/ads/ConversionTracker.h"
#include "Client/channel/ChannelCore.h"
#include "Client/channel/ChannelListener.h"
#include "Client/channel/ChannelView.h"
#include "Client/identity/Tests/GuestFixture.h"
#include "Platform/MediaPlayer/MoviePlayer.h"
#include "Platform/WebPage/PageView.h"
#include "Platform/WebPage/Script/InstallPageScripts.h"
#include "Platform/WebPage/Script/PageViewScripts.h"
#include "Quillon/source/lang/EventPump.h"
#include "Quillon/source/lang/Ptr.h"
#include "TestSupport/LoopbackServer/LoopbackServer.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace channelpagescripts {
// A channel page of the kind the front end serves: its own script sends ready, fills its list
// when the native side initialises it and closes at the back key.
const char* const kFrontPage = R"HTML(<!DOCTYPE html><html><head><title>Front</title></head><body>
<ul id="list"></ul>
<script>
function send(message) {
  var frame = document.createElement('IFRAME');
  frame.setAttribute('src', 'js-call:' + encodeURIComponent(message));
  document.documentElement.appendChild(frame);
  frame.parentNode.removeChild(frame);
}
var Tamber = { Front: { Channel: { API: { v2: {} } } }, Platform: { WebView: {} } };
var api = Tamber.Front.Channel.API, calls = [];
api.v2.onInitialized = function (settings) {
  calls.push('initialized ' + settings.groupId);
  var video = { id: 'v1', title: 'One', contentUrl: 'http://127.0.0.1:1/v1.mp4' };
  var item = document.createElement('li');
  item.innerHTML = '<a style="display:block;height:40px" href="js-call:' +
      encodeURIComponent('Tamber.Platform.Channel.v2.openVideo(' + JSON.stringify(video) + ')') + '">One</a>';
  document.getElementById('list').appendChild(item);
};
api.v2.openDefaultView = function (which) { calls.push('default ' + which.groupId); };
api.show = function () { calls.push('show'); };
api.onBackKeyUp = function () { calls.push('back'); send('Tamber.Platform.Channel.close'); };
send('Tamber.Platform.Channel.ready');
</script></body></html>)HTML";

struct Reports : channel::ChannelListener
{
    void onChannelFailed() override { reports.push_back("failed"); }
    void onChannelOpened() override { reports.push_back("opened"); }
    void onShowCredits() override {}
    void onChannelClosed() override { reports.push_back("closed"); }
    void onChannelCancelled() override {}
    void onChannelRedirected() override {}
    void onNewContentCount(int32_t) override {}
    std::string loadState() override { return std::string(); }
    void saveState(const std::string&) override {}
    // Matches whole strings in everything reported so far, so it stays true once a report has come
    // in and suits polling.
    bool has(const std::string& report) const
    {
        return std::find(reports.begin(), reports.end(), report) != reports.end();
    }
    // Kept in order of arrival, so front() tells which came first, opened or failed.
    std::vector<std::string> reports;
};

// In the file's namespace: compiled in one unit with other test files, its names stay its own.
class ChannelPageScriptsTest : public identitytest::GuestFixture
{
protected:
    ChannelPageScriptsTest()
    {
        // Tasks the page view posts become events on the lang queue. They run only while a test
        // pumps that queue, not inside the call that posted them.
        webpage::PageView::SetPoster([](std::function<void()> task) {
            lang::event::post(lang::event::processEvent, std::function<void()>(std::move(task)));
        });
        webpage::InstallPageScripts();
        server.route("GET", "/front", {testsupport::LoopbackReply::text(200, kFrontPage)});
        // The server picks its address at run time, so the front address has to be put into the
        // configuration answer here.
        fake.configuration().setAnswer("{\"config\":{\"channel.front_url\":\"" + server.url("/front") + "\"}}");
        logInAsGuest();
    }
    ~ChannelPageScriptsTest() override
    {
        // The core was given raw pointers to the listener and the identity, so it goes first.
        // Draining the queue next lets leftover events run while the identity still exists.
        core = nullptr;
        drainEvents();
        identity.reset();
        svc::ads::ConversionTracker::forget();
        svc::ads::Config::resetProcessState();
        webpage::PageView::SetScriptEvaluatorMaker(nullptr);
        webpage::PageView::SetPoster(nullptr);
    }

    // Takes the last page view in the list. The list must not be empty, so call it only after the
    // channel has made its page.
    webpage::PageView& page() { return *webpage::PageView::GetAllPageViews().back(); }
    std::string run(const std::string& script)
    {
        return webpage::PageViewScripts::Of(page())->GetScript().Evaluate(script);
    }
    channel::ChannelView::State state() { return core->getView()->getState(); }

    testsupport::UIDriver driver;
    testsupport::LoopbackServer server;
    Reports reports;
    lang::Ptr<channel::ChannelCore> core;
};

TEST_F(ChannelPageScriptsTest, ThePagesOwnReadyOpensTheChannelAndItsLinkOpensTheVideo)
{
    core = new channel::ChannelCore(&reports, identity.get(), "client-7");
    core->open("en_EN", 0, 0, "", "menu", false, "reelcast", "", "");
    // Waiting for either report ends the wait at once on a failure; the next check then tells the
    // two apart.
    ASSERT_TRUE(pumpUntil([this]() { return reports.has("opened") || reports.has("failed"); }));
    EXPECT_EQ(reports.reports.front(), "opened") << "ready came from the page's own inline script";
    // The page logs show last, so once it is there the earlier calls have been logged too and the
    // whole list can be compared.
    ASSERT_TRUE(pumpUntil([this]() { return run("calls.join()").find("show") != std::string::npos; }));
    // The native side's calls ran in the page, in the order it sent them.
    EXPECT_EQ(run("calls.join()"), "initialized reelcast,default reelcast,show");
    EXPECT_EQ(run("document.getElementById('list').children.length"), "1");
    EXPECT_EQ(state(), channel::ChannelView::ChannelShown);

    // A tap on the title the page's script made follows its link into the bridge.
    page().GetPageSurface().GetRenderer().SetViewport(320, 480);
    // The link is a block 40 pixels high, which gives the tap a target that does not depend on the
    // size of the text.
    const webpage::PageTap tap = page().GetPageSurface().GetRenderer().Tap(60, 40, 0, 0);
    // encodeURIComponent leaves dots and the opening bracket as they are, so the call's name is
    // readable in the link; only the JSON after it is escaped. An rfind from position 0 succeeds
    // only for a prefix.
    ASSERT_EQ(tap.href.rfind("js-call:Tamber.Platform.Channel.v2.openVideo(", 0), 0u) << tap.href;
    // Counted before the tap, so that players which already exist do not matter.
    const size_t players = mediaplayer::MoviePlayer::GetAllPlayers().size();
    page().TapLink(tap.href);
    EXPECT_EQ(state(), channel::ChannelView::PlayingVideo);
    EXPECT_GT(mediaplayer::MoviePlayer::GetAllPlayers().size(), players) << "its video plays";

    // The back key leaves the video, then the page closes the channel.
    core->onBackKeyUp();
    EXPECT_EQ(state(), channel::ChannelView::ChannelShown);
    // The first back key was used up by the video; this one reaches the page, which logs it and
    // sends its close message.
    core->onBackKeyUp();
    // pop also removes the entry from the page's log.
    EXPECT_EQ(run("calls.pop()"), "back");
    // The page's close takes effect after a tenth of a second.
    pumpFor(0.2);
    EXPECT_TRUE(reports.has("closed"));
}

}  // namespace channelpagescripts
