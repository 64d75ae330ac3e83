/*
 * Checks popovers, the numbering of action sheet buttons and hit testing that a view redirects. A
 * popover enters a shared list of visible ones when presented and leaves it when dismissed or
 * destroyed, and its handler runs only for a dismissal made as the user. The hit-test case uses a
 * small view class that claims touches on its image views.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/PopoverController.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace
{
// Hands touches on its image views to itself.
class Catching : public uikit::View
{
public:
    explicit Catching(uikit::Rect frame) : View(frame) {}
    uikit::View* HitTest(uikit::Point point) override
    {
        // A miss gives null, which the cast leaves null, so it is passed on unchanged.
        uikit::View* hit = View::HitTest(point);
        return dynamic_cast<uikit::ImageView*>(hit) != nullptr ? this : hit;
    }
};
}  // namespace

TEST(Popovers, OnlyAPlayersDismissalIsReported)
{
    uikit::View anchor(uikit::Rect{0, 0, 100, 100});
    uikit::ViewController content;
    uikit::PopoverController popover(&content);
    int dismissed = 0;
    popover.SetDidDismissHandler([&](uikit::PopoverController& which) {
        EXPECT_EQ(&which, &popover);
        EXPECT_FALSE(which.IsPopoverVisible());
        ++dismissed;
    });
    popover.PresentFromRect(uikit::Rect{5, 6, 7, 8}, &anchor, uikit::kPopoverArrowDirectionAny, true);
    ASSERT_EQ(uikit::PopoverController::GetVisiblePopovers().size(), 1u);
    EXPECT_EQ(popover.GetPresentedFromRect(), (uikit::Rect{5, 6, 7, 8}));
    EXPECT_EQ(popover.GetPresentedInView(), &anchor);
    EXPECT_EQ(popover.GetContentViewController(), &content);
    popover.Dismiss(true);
    EXPECT_EQ(dismissed, 0);
    EXPECT_TRUE(uikit::PopoverController::GetVisiblePopovers().empty());

    popover.PresentFromRect(uikit::Rect{}, &anchor, uikit::kPopoverArrowDirectionUp, false);
    // The second call finds the popover already gone and does nothing, so the count stops at 1.
    popover.DismissByUser();
    popover.DismissByUser();
    EXPECT_EQ(dismissed, 1);
    {
        uikit::PopoverController gone(&content);
        gone.PresentFromRect(uikit::Rect{}, &anchor, uikit::kPopoverArrowDirectionAny, false);
    }
    EXPECT_TRUE(uikit::PopoverController::GetVisiblePopovers().empty());
}

TEST(Popovers, SheetButtonsAddedLaterFollowTheCancelButton)
{
    uikit::ActionSheet sheet("Pick", {}, "Cancel");
    // With no other titles the cancel button is at 0, and later buttons count on from there.
    EXPECT_EQ(sheet.GetCancelButtonIndex(), 0);
    EXPECT_EQ(sheet.AddButtonWithTitle("first"), 1);
    EXPECT_EQ(sheet.AddButtonWithTitle("second"), 2);
    EXPECT_EQ(sheet.GetButtonTitle(2), "second");
    uikit::ActionSheet noCancel("Pick", {}, "");
    EXPECT_EQ(noCancel.AddButtonWithTitle("first"), 0);
    EXPECT_EQ(noCancel.GetCancelButtonIndex(), -1);
}

TEST(Popovers, AViewMayHandATouchToAnotherView)
{
    uikit::View root(uikit::Rect{0, 0, 100, 100});
    Catching catching(uikit::Rect{10, 10, 50, 50});
    uikit::ImageView image(uikit::Rect{0, 0, 20, 20});
    image.SetUserInteractionEnabled(true);
    uikit::View plain(uikit::Rect{30, 30, 10, 10});
    root.AddSubview(&catching);
    catching.AddSubview(&image);
    catching.AddSubview(&plain);
    // Inside the catching view this is (5, 5), on the image, so the catching view answers in its
    // place. The next point becomes (35, 35), on the plain view, which keeps its touch.
    EXPECT_EQ(root.HitTest(uikit::Point{15, 15}), &catching);
    EXPECT_EQ(root.HitTest(uikit::Point{45, 45}), &plain);
    EXPECT_EQ(root.HitTest(uikit::Point{90, 90}), &root);
}
