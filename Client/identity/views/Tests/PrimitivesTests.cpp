// The layout and text primitives: the one- and two-row box, the lowered
// label, the link label and the error popup.

#include <gtest/gtest.h>

#include "Client/identity/views/SBaseView.h"
#include "Client/identity/views/SErrorPopup.h"
#include "Client/identity/views/SHVBox.h"
#include "Client/identity/views/SLabel.h"
#include "Client/identity/views/SLinkLabel.h"
#include "Client/identity/views/Tests/ViewsFixture.h"
#include "Platform/UIKit/Touch.h"
#include "Platform/UIKit/URLOpener.h"

namespace {

using uikit::Rect;
using viewstest::ViewsTest;

// A 10-point label: 5 points a character, 10 high before the box sizes it.
std::unique_ptr<uikit::Label> label(const std::string& text, double height)
{
    // The width starts at 0, so the widths the tests expect come from the box. The x of 3.7 is
    // replaced by 0 in a single row.
    auto made = std::make_unique<uikit::Label>(Rect{3.7, 0.0, 0.0, height});
    made->SetFont(uikit::Font{"OpenSans", 10.0});
    made->SetText(text);
    return made;
}

TEST_F(ViewsTest, TheBoxKeepsOneRowWhileTheContentFitsAndBreaksOnePointNarrower)
{
    // The labels are 4 * 5 = 20 and 6 * 5 = 30 wide, and with the spacing of 10 they fill the 60
    // points exactly.
    svc::SHVBox box(Rect{0.0, 0.0, 60.0, 30.0});
    box.setSpacing(10);
    auto first = label("aaaa", 20.0);
    auto second = label("bbbbbb", 30.0);
    box.AddSubview(first.get());
    box.AddSubview(second.get());
    box.LayoutSubviews();
    EXPECT_FALSE(box.isTwoRowLayout());
    // The shorter label sits on the bottom edge.
    EXPECT_EQ(first->GetFrame(), (Rect{0.0, 10.0, 20.0, 20.0}));
    EXPECT_EQ(second->GetFrame(), (Rect{30.0, 0.0, 30.0, 30.0}));

    // Setting the frame is enough for a new layout; LayoutSubviews is not called again.
    box.SetFrame(Rect{0.0, 0.0, 59.0, 30.0});
    EXPECT_TRUE(box.isTwoRowLayout());
    // Without spacing both still fit the first row, centred, at the row's y.
    EXPECT_EQ(first->GetFrame(), (Rect{4.0, 0.0, 20.0, 20.0}));
    // The centring leaves the spacing out: (59 - 50) / 2 = 4.5, cut to 4. The spacing still goes
    // between the labels, so the second starts at 4 + 20 + 10 = 34.
    EXPECT_EQ(second->GetFrame(), (Rect{34.0, 0.0, 30.0, 30.0}));
}

TEST_F(ViewsTest, AFirstSubviewWiderThanTheBoxSendsEveryoneToTheSecondRow)
{
    svc::SHVBox box(Rect{0.0, 0.0, 20.0, 40.0});
    auto wide = label("aaaaaa", 12.0);
    auto small = label("b", 12.0);
    box.AddSubview(wide.get());
    box.AddSubview(small.get());
    box.LayoutSubviews();
    ASSERT_TRUE(box.isTwoRowLayout());
    // The first label needs 30 points and the box has 20. The second row begins one label height
    // down, at y 12, and the small label follows the wide one at 3 + 30 = 33.
    EXPECT_EQ(wide->GetFrame(), (Rect{3.0, 12.0, 30.0, 12.0}));
    EXPECT_EQ(small->GetFrame(), (Rect{33.0, 12.0, 5.0, 12.0}));
}

TEST_F(ViewsTest, TheLoweredLabelDrawsBelowItsInset)
{
    svc::SLabel lowered(Rect{0.0, 0.0, 100.0, 40.0});
    lowered.Draw();
    EXPECT_EQ(lowered.GetLastTextRect(), (Rect{0.0, 10.0, 100.0, 30.0}));
    // The same label is drawn again after the device changes, so the inset is worked out at
    // drawing time. It is 10 on the phone and 15 on the tablet, taken off the height of 40.
    setDevice(1, 768.0, 1024.0);
    lowered.Draw();
    EXPECT_EQ(lowered.GetLastTextRect(), (Rect{0.0, 15.0, 100.0, 25.0}));
}

TEST_F(ViewsTest, ErrorPopupsSizeToTheirTextAndStayOnScreen)
{
    svc::SErrorPopup popup;
    popup.setText("Wrong");
    popup.anchorToRect(Rect{250.0, 100.0, 20.0, 20.0});
    // 211 wide, right edge 8 right of the icon, 2 points over its bottom.
    EXPECT_EQ(popup.GetFrame(), (Rect{67.0, 118.0, 211.0, 32.0}));
    EXPECT_EQ(popup.getLabel().GetFrame(), (Rect{0.0, 0.0, 211.0, 32.0}));

    popup.setText("Password must contain at least 8 characters and a few more words");
    const uikit::Size natural = popup.naturalSize();
    EXPECT_LE(natural.width, 240.0);
    EXPECT_EQ(natural.height, 44.0);
    popup.anchorToRect(Rect{0.0, 0.0, 20.0, 20.0});
    // The same sum would give 0 + 20 + 8 minus at least 211, which is left of the screen, so x
    // stops at 0.
    EXPECT_EQ(popup.GetFrame().x, 0.0);
    EXPECT_EQ(popup.GetFrame().y, 18.0);
    // 211 is the least width; a longer text may widen the popup up to 240.
    EXPECT_EQ(popup.GetFrame().width, 211.0 > natural.width ? 211.0 : natural.width);
}

TEST_F(ViewsTest, ALinkOpensOnlyWhenReleasedInsideItsEdges)
{
    testsupport::UIDriver driver;
    uikit::URLOpener::ClearRecordedURLs();
    svc::SLinkLabel link("https://example.invalid/terms");
    link.SetFrame(Rect{10.0, 10.0, 100.0, 20.0});
    link.SetTextColor(uikit::Color::White());
    driver.GetRootView().AddSubview(&link);

    // The touch is handed straight to the link, so a point outside its frame reaches it too. The
    // press turns the text red, and the release must bring back the colour set before, whether or
    // not the link opens.
    const auto release = [&](uikit::Point windowPoint) {
        uikit::Touch touch;
        touch.SetView(&link);
        touch.SetLocations(windowPoint, windowPoint);
        const uikit::TouchList touches{&touch};
        link.TouchesBegan(touches, uikit::TouchEvent(0.0, touches));
        EXPECT_EQ(link.GetTextColor(), uikit::Color::Red());
        link.TouchesEnded(touches, uikit::TouchEvent(0.0, touches));
        EXPECT_EQ(link.GetTextColor(), uikit::Color::White());
    };
    release(uikit::Point{111.0, 20.0});
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    // The frame runs from x 10 to 110, and its right edge still counts as inside; 111 above did
    // not.
    release(uikit::Point{110.0, 20.0});
    EXPECT_EQ(uikit::URLOpener::GetRecordedURLs(), std::vector<std::string>{"https://example.invalid/terms"});

    svc::SLinkLabel empty("");
    empty.SetFrame(Rect{0.0, 0.0, 10.0, 10.0});
    driver.GetRootView().AddSubview(&empty);
    uikit::URLOpener::ClearRecordedURLs();
    driver.Tap(empty);
    EXPECT_TRUE(uikit::URLOpener::GetRecordedURLs().empty());
    // The underline lies under the text: 20 + 0.5 + descender (-2 at 10 points).
    link.SetFont(uikit::Font{"OpenSans", 10.0});
    EXPECT_EQ(link.getUnderlineRect(), (Rect{0.0, 18.5, 100.0, 1.0}));

    int layouts = 0;
    svc::SBaseView base([&]() { ++layouts; });
    base.SetFrame(Rect{0.0, 0.0, 5.0, 5.0});
    // One change of frame runs the layout callback exactly once, within SetFrame.
    EXPECT_EQ(layouts, 1);
}

}
