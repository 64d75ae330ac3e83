// The ads' UI utilities: command arguments, texts made into URLs, and the
// controllers to present on.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Client/ads/ios/AdsUtils.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"
#include "TestSupport/UIDriver/UIDriver.h"

namespace {

using svc::ads::AdsUtils;
using Args = std::map<std::string, std::string>;

TEST(AdsUtils, CommandArgumentsAreSplitUndecoded)
{
    // A command paired with the arguments it must yield. nullopt stands for a command that carries
    // no argument text, which is a different answer from an empty map.
    struct Case
    {
        std::string command;
        std::optional<Args> args;
    };
    // The arguments start after the first question mark, so the later one in "a=b?c" stays in the
    // value. Pairs split at their first equals sign: "k=1=2" gives k the value "1=2". In
    // "width=300&height=&x", height is kept with an empty value and x is dropped for want of an
    // equals sign. A repeated key keeps its last value, and "=v" is stored under the empty key.
    const std::vector<Case> cases = {
        {"close", std::nullopt},
        {"close?", std::nullopt},
        {"open?url=a%20b", Args{{"url", "a%20b"}}},
        {"resize?width=300&height=&x", Args{{"width", "300"}, {"height", ""}}},
        {"c?k=1=2", Args{{"k", "1=2"}}},
        {"c?id=1&id=2", Args{{"id", "2"}}},
        {"c?&&=v&a=b?c", Args{{"", "v"}, {"a", "b?c"}}},
        {"c?x", Args{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsUtils::parseArgsFromURL(c.command), c.args) << c.command;
}

TEST(AdsUtils, TextsBecomeURLsAndImagesComeFromTheAdsFolder)
{
    EXPECT_EQ(AdsUtils::stringToURL("/var/ads/page.html")->GetAbsoluteString(), "file:///var/ads/page.html");
    EXPECT_TRUE(AdsUtils::stringToURL("/var/ads/page.html")->IsFileURL());
    // Text with no scheme and no leading slash still parses, as a relative URL with an empty
    // scheme.
    const std::optional<webview::URL> relative = AdsUtils::stringToURL("page.html");
    ASSERT_TRUE(relative.has_value());
    EXPECT_EQ(relative->GetScheme(), "");
    EXPECT_FALSE(AdsUtils::stringToURL("").has_value());
    EXPECT_FALSE(AdsUtils::stringToURL("http://a b").has_value());
    EXPECT_EQ(AdsUtils::pathToImage("ads_close"), "vantordata/images/ads/ads_close");
}

TEST(AdsUtils, PresentationGoesOnTheTopmostController)
{
    testsupport::UIDriver driver;
    EXPECT_EQ(AdsUtils::getRootViewController(), &driver.GetRootController());
    uikit::ViewController first;
    uikit::View firstView;
    first.SetView(&firstView);
    uikit::ViewController second;
    AdsUtils::presentViewController(&first, false);
    EXPECT_EQ(AdsUtils::getPresentedViewController(&driver.GetRootController()), &first);
    // The root already presents first, so second has to land on first.
    AdsUtils::presentViewController(&second, false);
    EXPECT_EQ(first.GetPresentedViewController(), &second);
    EXPECT_EQ(AdsUtils::getCurrentViewController(), &second);
    AdsUtils::dismissViewController(&second, false);
    EXPECT_EQ(AdsUtils::getCurrentViewController(), &first);
    AdsUtils::dismissViewController(&first, false);
    EXPECT_EQ(AdsUtils::getCurrentViewController(), &driver.GetRootController());
    // firstView is declared after first and so is destroyed before it; clearing the pointer keeps
    // first from holding a view that is gone.
    first.SetView(nullptr);
}

}
