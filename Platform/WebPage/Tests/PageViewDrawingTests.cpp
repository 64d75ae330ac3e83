/*
 * Drives a 120 by 80 page view with no window around it: a page is loaded from a string, its
 * pending reports are run, and then the layer, the wheel and made-up touches are used directly.
 * Drawing happens when the layer is asked to update, so a change to the view shows in the picture
 * only after the next UpdateContents. The touch test refuses every navigation but the page's own
 * load, so the same tall page stays in place while links and forms are tried on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/Touch.h"
#include "Platform/WebPage/PageView.h"

namespace {

struct Links : webpage::PageViewDelegate
{
    // The page's own load goes ahead; a link or a form is noted and goes nowhere.
    bool ShouldStartLoad(webpage::PageView&, const webpage::Navigation& navigation) override
    {
        if (navigation.type == webpage::kNavigationTypeOther)
            return true;
        // Address and kind go into one string, so a single comparison checks both; a link click
        // ends in " 0".
        asked.push_back(navigation.url + " " + std::to_string(navigation.type));
        return false;
    }
    std::vector<std::string> asked;
};

// A finger that goes down at one point, moves through the others and comes up at the last.
void Stroke(webpage::PageView& view, const std::vector<uikit::Point>& points)
{
    uikit::Touch touch;
    touch.SetView(&view);
    touch.SetLocations(points.front(), points.front());
    // One touch and one event serve the whole stroke; between the calls only the touch's position
    // and phase change.
    const uikit::TouchEvent event(0.0, {&touch});
    view.TouchesBegan({&touch}, event);
    for (size_t i = 1; i < points.size(); ++i)
    {
        touch.MoveTo(points[i]);
        // The last point both moves and ends the touch. Three points give began, moved, ended; two
        // points give began and ended with no move reported between.
        touch.SetPhase(i + 1 == points.size() ? uikit::kTouchPhaseEnded : uikit::kTouchPhaseMoved);
        if (i + 1 == points.size())
            view.TouchesEnded({&touch}, event);
        else
            view.TouchesMoved({&touch}, event);
    }
    // A single point never enters the loop, so without this the touch would begin and never end.
    if (points.size() == 1)
        view.TouchesEnded({&touch}, event);
}

// The link fills page rows 0 to 50 and the green block the next 1000, so the form's button lies at
// 1050 or below, out of sight until the page is scrolled to its end.
const char* const kTallPage =
    "<body style='margin:0'><a href='top.html' style='display:block;height:50px'>top</a>"
    "<div style='height:1000px;background:#00ff00'></div>"
    "<form action='find'><input type='hidden' name='q' value='x y'><button style='display:block;height:40px'>go</button>"
    "</form></body>";

}

TEST(WebPagePageViewDrawing, ThePageIsDrawnIntoTheLayerAgainOnlyWhenItChanged)
{
    webpage::PageView view(uikit::Rect{0, 0, 120, 80});
    view.LoadHTMLString(kTallPage, "http://pages.test/tall.html");
    webpage::PageView::RunPendingReports();
    uikit::Layer& layer = view.GetLayer();
    layer.UpdateContents();
    ASSERT_NE(layer.GetContents(), nullptr);
    EXPECT_EQ(layer.GetContents()->width, 120);
    EXPECT_EQ(layer.GetContents()->height, 80);
    const std::uint64_t version = layer.GetContentsVersion();
    layer.UpdateContents();
    layer.UpdateContents();
    EXPECT_EQ(layer.GetContentsVersion(), version) << "nothing changed, nothing drawn";
    // Three updates so far, but only the first had anything to draw.
    EXPECT_EQ(view.GetPageSurface().GetDrawCount(), 1u);

    view.ScrollWheel(0.0, -1.0);
    EXPECT_EQ(view.GetPageSurface().GetScrollOffset().y, webpage::PageSurface::kWheelNotch);
    layer.UpdateContents();
    EXPECT_GT(layer.GetContentsVersion(), version) << "scrolled, drawn again";
    view.SetContentScaleFactor(2.0);
    layer.UpdateContents();
    EXPECT_EQ(layer.GetContents()->width, 240) << "a new scale, drawn again at it";
    view.SetOpaque(false);
    layer.UpdateContents();
    // One draw each for the first update, the scroll, the new scale and the change of opacity.
    EXPECT_EQ(view.GetPageSurface().GetDrawCount(), 4u);
}

TEST(WebPagePageViewDrawing, APictureSomeoneStillHoldsIsNeverDrawnIntoAndOneNoOneHoldsIsReused)
{
    webpage::PageView view(uikit::Rect{0, 0, 120, 80});
    view.LoadHTMLString(kTallPage, "http://pages.test/tall.html");
    webpage::PageView::RunPendingReports();
    uikit::Layer& layer = view.GetLayer();
    layer.UpdateContents();
    // Held, as a presenter holds the picture it shows.
    std::shared_ptr<const uikit::LayerImage> shown = layer.GetContents();
    // A copy of the bytes, because the held picture compared with itself would show nothing.
    const std::vector<std::uint8_t> shownPixels = shown->bgra;
    view.ScrollWheel(0.0, -1.0);
    layer.UpdateContents();
    // Only the address is kept. A shared pointer here would count as a holder and keep this
    // picture from being drawn into again.
    const uikit::LayerImage* second = layer.GetContents().get();
    view.ScrollWheel(0.0, -1.0);
    layer.UpdateContents();
    EXPECT_NE(layer.GetContents().get(), shown.get());
    EXPECT_EQ(shown->bgra, shownPixels) << "the held picture kept its pixels";
    shown.reset();
    view.ScrollWheel(0.0, -1.0);
    layer.UpdateContents();
    EXPECT_EQ(layer.GetContents().get(), second) << "the one before the last, held by no one, drawn into again";
}

TEST(WebPagePageViewDrawing, DragsScrollTheViewAndTapsFollowLinksAndSendForms)
{
    Links links;
    webpage::PageView view(uikit::Rect{0, 0, 120, 80});
    view.SetDelegate(&links);
    view.LoadHTMLString(kTallPage, "http://pages.test/tall.html");
    webpage::PageView::RunPendingReports();

    // The finger slips 2 across and 1 down and it still counts as a tap; row 20 is inside the
    // link.
    Stroke(view, {{20, 20}, {22, 21}});
    EXPECT_EQ(links.asked, (std::vector<std::string>{"http://pages.test/top.html 0"})) << "a tap is a link click";
    // From row 70 up to row 10 is 60 points, which is the offset expected below.
    Stroke(view, {{20, 70}, {20, 40}, {20, 10}});
    EXPECT_EQ(view.GetPageSurface().GetScrollOffset().y, 60.0) << "a drag scrolls, and follows no link";
    EXPECT_EQ(links.asked.size(), 1u);
    // Past the end the page stops at its last screen, where the form's button is.
    Stroke(view, {{20, 70}, {20, 0}, {20, -5000}});
    // This drag asks for 5070 points on top of the 60 already scrolled, far more than the page
    // has.
    const double bottom = view.GetPageSurface().GetScrollOffset().y;
    EXPECT_EQ(bottom, view.GetPageSurface().GetRenderer().GetContentHeight() - 80);
    EXPECT_GT(bottom, 1000);
    Stroke(view, {{20, 60}});
    // The form's relative action is resolved against the page's address, and the space in the
    // hidden value is sent as a plus.
    EXPECT_EQ(links.asked.back(), "http://pages.test/find?q=x+y " + std::to_string(webpage::kNavigationTypeFormSubmitted)) << "the button sends its form";
    view.ScrollWheel(0.0, 100.0);
    EXPECT_EQ(view.GetPageSurface().GetScrollOffset().y, 0.0) << "the wheel stops at the top";
}
