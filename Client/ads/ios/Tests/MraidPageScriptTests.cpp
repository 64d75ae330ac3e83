// The MRAID page script, run in duktape: its events and listener sets, the
// property checks and the commands it sends to native code.

#include <memory>
#include <string>
#include <vector>

#include "Client/ads/ios/MraidPageScript.h"
#include "Platform/WebView/WebView.h"
#include "Platform/WebPage/Script/WebViewScripts.h"

namespace {

// Stands in for native code: it records the address of each navigation the page asks for and
// refuses it, so a command never replaces the page that sent it and several can be collected in a
// row.
class Commands : public webview::WebViewDelegate
{
public:
    bool ShouldStartLoad(webview::WebView&, const webview::Navigation& navigation) override
    {
        sent.push_back(navigation.url);
        return false;
    }
    std::vector<std::string> sent;
};

class MraidScript : public ::testing::Test
{
protected:
    // The engine and the delegate are set before the page script runs, so the script has something
    // to run in and its commands are caught. The error listener comes last, as it needs the mraid
    // object; from then on each error is noted as "error message / action", which is the form the
    // tests compare.
    MraidScript() : page(std::make_shared<webpage::WebViewScripts>())
    {
        view.SetScriptEngine(page);
        view.SetDelegate(&commands);
        run(svc::ads::mraidPageScript());
        run("var heard = []; function note(text) { heard.push(text); }"
            "mraid.addEventListener('error', function (message, action) { note('error ' + message + ' / ' + action); });");
    }

    std::string run(const std::string& script) { return view.EvaluateScript(script); }
    // Reads back what the listeners noted, in order and joined by bars. Tests empty the page's
    // array themselves when they start a new step.
    std::string heard() { return run("heard.join('|')"); }

    webview::WebView view;
    std::shared_ptr<webpage::WebViewScripts> page;
    Commands commands;
};

TEST_F(MraidScript, TheFirstDefaultStateIsNoChangeAndReadyFollows)
{
    // The ready listener notes the state at the moment it is called, which shows that "default"
    // was taken over although no stateChange was heard for it.
    run("mraid.addEventListener('stateChange', function (s) { note('state ' + s); });"
        "mraid.addEventListener('ready', function () { note('ready ' + mraid.getState()); });");
    run("mraidbridge.fireChangeEvent({\"state\":\"default\"});");
    run("mraidbridge.fireChangeEvent({\"screenSize\":{\"width\":960,\"height\":640},\"maxSize\":{\"width\":960,"
        "\"height\":640},\"support\":{\"inlineVideo\":true},\"placementType\":\"inline\"});");
    run("mraidbridge.fireReadyEvent();");
    run("mraidbridge.fireChangeEvent({\"state\":\"expanded\"});");
    EXPECT_EQ(heard(), "ready default|state expanded");
    // The page never set an expand width, so the 960 reported here comes from the sizes native
    // code sent.
    EXPECT_EQ(run("mraid.getPlacementType() + ' ' + mraid.supports('inlineVideo') + ' ' + mraid.getScreenSize().width"
                  " + ' ' + mraid.getExpandProperties().width + ' ' + mraid.getVersion()"),
              "inline true 960 960 2.0");
    EXPECT_TRUE(page->GetScript().GetErrors().empty());
}

TEST_F(MraidScript, ListenersAreKeptByTheirSourceText)
{
    // The same function is added twice, then two separate functions with equal text. Each pair
    // counts as one listener, so one ready event gives "one|two" and not four notes.
    run("var f = function one() { note('one'); };"
        "mraid.addEventListener('ready', f); mraid.addEventListener('ready', f);"
        "mraid.addEventListener('ready', function two() { note('two'); });"
        "mraid.addEventListener('ready', function two() { note('two'); });"
        "mraidbridge.fireReadyEvent();");
    EXPECT_EQ(heard(), "one|two");

    // Without a listener argument the whole event is cleared, so the ready event is heard by
    // nobody. Removing f afterwards is an error, because the event has no listeners left at all.
    run("heard = []; mraid.removeEventListener('ready');"
        "mraidbridge.fireReadyEvent(); mraid.removeEventListener('ready', f);");
    EXPECT_EQ(heard(), "error No listeners currently registered for event / removeEventListener");

    // Three faulty calls give three errors, each naming the call it came from, and none of them
    // throws.
    run("heard = []; mraid.addEventListener('ready'); mraid.addEventListener('tap', f); mraid.removeEventListener();");
    EXPECT_EQ(heard(), "error Both event and listener are required. / addEventListener|"
                       "error Unknown event: tap / addEventListener|error Must specify an event. / removeEventListener");

    // A listener that throws ends its broadcast.
    run("heard = []; mraid.addEventListener('viewableChange', function () { throw 'x'; });"
        "mraid.addEventListener('viewableChange', function (v) { note('viewable ' + v); });"
        "mraidbridge.fireChangeEvent({\"viewable\":true});");
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(run("String(mraid.isViewable())"), "true");
}

// A function's text is its source, as in a browser: anonymous listeners of different bodies are
// two listeners, while two of the same text are one.
TEST_F(MraidScript, AnonymousListenersAreToldApartByTheirBodies)
{
    // The comparison by text depends on this: an engine that gave all functions the same text
    // would merge the anonymous listeners below into one.
    EXPECT_EQ(run("String(function () { return 1; })"), "function () { return 1; }");
    // Four functions are added, but the last two have the same text, so three notes are heard.
    run("mraid.addEventListener('ready', function () { note('first'); });"
        "mraid.addEventListener('ready', function () { note('second'); });"
        "mraid.addEventListener('ready', function () { note('same'); });"
        "mraid.addEventListener('ready', function () { note('same'); });"
        "mraidbridge.fireReadyEvent();");
    EXPECT_EQ(heard(), "first|second|same");

    // The function passed here is a new object; it removes the earlier listener because their
    // texts match.
    run("heard = []; mraid.removeEventListener('ready', function () { note('second'); });"
        "mraidbridge.fireReadyEvent();");
    EXPECT_EQ(heard(), "first|same") << "the one it names goes";
    // Since ready still has listeners, a function that matches none of them is passed over without
    // an error, unlike the removal from an emptied event above.
    run("heard = []; mraid.removeEventListener('ready', function () { note('other'); }); mraidbridge.fireReadyEvent();");
    EXPECT_EQ(heard(), "first|same") << "one that was never added removes nothing";
}

TEST_F(MraidScript, PropertiesAreCheckedBeforeAnythingIsCopied)
{
    // The width of 49 is refused, and the valid height and offsets beside it are not kept either.
    // resize therefore finds no properties, reports that and sends no command.
    run("mraid.setResizeProperties({width: 49, height: 100, offsetX: 0, offsetY: 0}); mraid.resize();");
    EXPECT_EQ(heard(), "error Value of property width<49> is not valid type. / setResizeProperties|"
                       "error Resize properties are not set / resize");
    EXPECT_TRUE(commands.sent.empty());

    // The valid width stands before the unknown name, yet it is not taken over: the width still
    // reads -1.
    run("heard = []; mraid.setExpandProperties({width: 300, bogus: 1});");
    EXPECT_EQ(heard(), "error Invalid property specified - bogus. / setExpandProperties");
    EXPECT_EQ(run("mraid.getExpandProperties().width"), "-1");

    // A width set by the page survives the maximum size sent later, and the height stays at -1
    // instead of becoming 640. The isModal value passed in has no effect and reads true.
    run("mraid.setExpandProperties({width: 300, isModal: false});"
        "mraidbridge.fireChangeEvent({\"maxSize\":{\"width\":960,\"height\":640}});");
    EXPECT_EQ(run("var p = mraid.getExpandProperties(); p.width + ',' + p.height + ',' + p.isModal"), "300,-1,true");

    // A full, valid set goes out as one command with its values in a fixed order. The height of 50
    // is accepted here, where a width of 49 was not.
    run("heard = []; mraid.setResizeProperties({width: 320, height: 50, offsetX: 10, offsetY: -5,"
        " customClosePosition: 'center', allowOffscreen: false}); mraid.resize();");
    EXPECT_EQ(heard(), "");
    ASSERT_EQ(commands.sent.size(), 1u);
    EXPECT_EQ(commands.sent[0], "js-call:resize?width=320&height=50&offsetX=10&offsetY=-5&customClosePosition=center"
                                "&allowOffscreen=false");

    // These calls exist so that an ad may make them, but each one just reports that it is not
    // supported.
    run("heard = []; mraid.setOrientationProperties({}); mraid.storePicture('u'); mraid.createCalendarEvent({});");
    EXPECT_EQ(heard(), "error setOrientationProperties not supported / setOrientationProperties|"
                       "error storePicture is not supported / storePicture|"
                       "error createCalendarEvent is not supported / createCalendarEvent");
}

TEST_F(MraidScript, CommandsCarryTheirArgumentsInOrder)
{
    // Seven calls send six commands, because open with an empty address ends in an error.
    // Addresses are percent-encoded, so the "&r=2" inside one travels as "%26r%3D2" and cannot be
    // mistaken for a further argument of the command.
    run("mraid.expand(); mraid.expand('http://a.test/x y'); mraid.open(''); mraid.open('http://a.test/?q=1&r=2');"
        "mraid.playVideo('http://v.test/a.mp4'); mraid.useCustomClose(true); mraid.close();");
    EXPECT_EQ(commands.sent, (std::vector<std::string>{
                                 "js-call:expand?url=&width=-1&height=-1&useCustomClose=false",
                                 "js-call:expand?url=http%3A%2F%2Fa.test%2Fx%20y&width=-1&height=-1&useCustomClose=false",
                                 "js-call:open?url=http%3A%2F%2Fa.test%2F%3Fq%3D1%26r%3D2",
                                 "js-call:playVideo?url=http%3A%2F%2Fv.test%2Fa.mp4",
                                 "js-call:useCustomClose?useCustomClose=true",
                                 "js-call:close",
                             }));
    EXPECT_EQ(heard(), "error URL is required. / open");
    // The page keeps the flag as well as sending it. Both expand commands above say false because
    // they were sent before it was set.
    EXPECT_EQ(run("String(mraid.getExpandProperties().useCustomClose)"), "true");

    // The state native code reports decides what is allowed: expand and resize are refused while
    // expanded, and close while hidden. A refused call gives an error and no command.
    commands.sent.clear();
    run("heard = []; mraidbridge.fireChangeEvent({\"state\":\"expanded\"}); mraid.expand(); mraid.resize();"
        "mraidbridge.fireChangeEvent({\"state\":\"hidden\"}); mraid.close();");
    EXPECT_EQ(heard(), "error Ad is already expanded / expand|error Ad is in expanded state / resize|"
                       "error Ad is already hidden / close");
    EXPECT_TRUE(commands.sent.empty());

    // The first position reported becomes the default one as well. The second changes the current
    // position alone, so the widths read 30 and 70.
    run("mraidbridge.fireChangeEvent({\"currentPosition\":{\"x\":1,\"y\":2,\"width\":30,\"height\":40}});"
        "mraidbridge.fireChangeEvent({\"currentPosition\":{\"x\":5,\"y\":6,\"width\":70,\"height\":80}});");
    EXPECT_EQ(run("var d = mraid.getDefaultPosition(), c = mraid.getCurrentPosition(); d.width + ' ' + c.width"),
              "30 70");
}

}
