/*
 * Runs layoutPromoElement and promoResolutionClass on hand-built promotion elements and compares
 * the results with worked numbers. An element starts from the PromoViewParams defaults and sets
 * only the fields under test. The trailing arguments are the screen width and height in pixels and
 * the scale by which the expected rectangles are divided.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Client/channel/PromoElementLayout.h"

using channel::PromoViewParams;

TEST(PromoElementLayout, ResolutionClassesPickTheImage)
{
    // The longer side picks the class, whichever way the screen is turned. The rows pin the
    // limits: 899 is still Low, 960 and 1900 are Medium, 1901 is High.
    const struct
    {
        int32_t width;
        int32_t height;
        const char* resolution;
    } cases[] = {{2048, 1536, "High"}, {1136, 640, "Medium"}, {960, 640, "Medium"}, {480, 320, "Low"},
                 {899, 899, "Low"}, {1900, 1000, "Medium"}, {1000, 1901, "High"}};
    PromoViewParams element;
    element.highResImageUrl = "https://img.example/High";
    element.mediumResImageUrl = "https://img.example/Medium";
    element.lowResImageUrl = "https://img.example/Low";
    for (const auto& c : cases)
    {
        EXPECT_EQ(channel::promoResolutionClass(c.width, c.height), c.resolution) << c.width << "x" << c.height;
        EXPECT_EQ(channel::layoutPromoElement(element, c.width, c.height, 1.0f).imageUrl,
                  std::string("https://img.example/") + c.resolution);
    }
    // A missing image is not replaced by one of another class: the result stays empty although the
    // High and Low URLs are still set.
    element.mediumResImageUrl.clear();
    EXPECT_EQ(channel::layoutPromoElement(element, 1136, 640, 1.0f).imageUrl, "");
}

TEST(PromoElementLayout, PositionWordsUseMarginsOfTheWidth)
{
    PromoViewParams element;
    element.normalWidth = 0.25f;
    element.pressedWidth = 0.3f;
    element.normalHeight = 0.1f;
    element.pressedHeight = 0.12f;
    element.positionX = "left";
    element.positionY = "top";
    const channel::PromoElementLayout topLeft = channel::layoutPromoElement(element, 2048, 1536, 2.0f);
    // The left and top margins are both 2% of the width: 2048 x 0.02 / 2 = 20.48. A top margin
    // taken from the height would give 15.36.
    EXPECT_NEAR(topLeft.rect.x, 20.48f, 1e-3f);
    EXPECT_NEAR(topLeft.rect.y, 20.48f, 1e-3f);
    EXPECT_NEAR(topLeft.rect.width, 256.0f, 1e-3f);
    EXPECT_NEAR(topLeft.rect.height, 76.8f, 1e-3f);  // 1536 x 0.1 / 2
    EXPECT_NEAR(topLeft.rectPressed.width, 307.2f, 1e-3f);

    element.positionX = "right";
    element.positionY = "bottom";
    const channel::PromoElementLayout bottomRight = channel::layoutPromoElement(element, 2048, 1536, 2.0f);
    // Right and bottom end at 98% of their own axis, so the size is subtracted first: (2007.04 -
    // 512) / 2 = 747.52. The wider pressed rectangle starts further left, at 696.32, keeping the
    // same right edge.
    EXPECT_NEAR(bottomRight.rect.x, (0.98f * 2048 - 512) / 2, 1e-2f);
    EXPECT_NEAR(bottomRight.rectPressed.x, (0.98f * 2048 - 614.4f) / 2, 1e-2f);
    EXPECT_NEAR(bottomRight.rect.y, (0.98f * 1536 - 153.6f) / 2, 1e-2f);

    // An unknown word and an empty one both centre the element. The divisor 4 is 2 for centring
    // times the scale of 2, giving x = 384.
    element.positionX = "middle";
    element.positionY = "";
    const channel::PromoElementLayout centred = channel::layoutPromoElement(element, 2048, 1536, 2.0f);
    EXPECT_NEAR(centred.rect.x, (2048 - 512) / 4.0f, 1e-2f);
    EXPECT_NEAR(centred.rect.y, (1536 - 153.6f) / 4.0f, 1e-2f);
}

TEST(PromoElementLayout, WholeScreenSizesAndTheStoredPosition)
{
    PromoViewParams element;
    element.normalWidth = 1.0f;
    // A valid fraction, yet the pressed width is expected to be the full 1136 / 2 = 568, because
    // the normal width of 1.0 already means full size.
    element.pressedWidth = 0.5f;
    element.x = 10;
    element.y = 20;
    const channel::PromoElementLayout layout = channel::layoutPromoElement(element, 1136, 640, 2.0f);
    EXPECT_FLOAT_EQ(layout.rect.width, 568.0f);
    EXPECT_FLOAT_EQ(layout.rectPressed.width, 568.0f);
    EXPECT_FLOAT_EQ(layout.rect.height, 320.0f);
    // Centring a full-size element would give 0, so 5 and 10 can only come from the stored 10 and
    // 20 divided by the scale.
    EXPECT_FLOAT_EQ(layout.rect.x, 5.0f);
    EXPECT_FLOAT_EQ(layout.rect.y, 10.0f);
}

TEST(PromoElementLayout, ABadReferenceWidthFallsBackAndTheRedirectWins)
{
    PromoViewParams element;
    element.normalHeight = 0.5f;
    element.pressedHeight = 0.5f;
    element.refWidth = 0;
    const channel::PromoElementLayout layout = channel::layoutPromoElement(element, 1024, 768, 1.0f);
    EXPECT_TRUE(std::isfinite(layout.rect.height));
    // The width 0 is replaced by 2048, so the height is 1536 x 0.5 x 0.5 = 384 instead of a
    // division by zero.
    EXPECT_NEAR(layout.rect.height, 1536.0f * (1024.0f / 2048.0f) * 0.5f, 1e-2f);

    element.appStoreUrl = "https://store.example/app";
    EXPECT_EQ(channel::layoutPromoElement(element, 1024, 768, 1.0f).actionUrl, "https://store.example/app");
    element.redirectUrl = "https://go.example/r";
    EXPECT_EQ(channel::layoutPromoElement(element, 1024, 768, 1.0f).actionUrl, "https://go.example/r");
    // A refused redirect gives an empty action; it does not fall back to the app store URL, which
    // is still set. At 1024 x 768 the Medium image is the one chosen, so its URL is the one
    // tested.
    element.redirectUrl = "javascript:alert(1)";
    element.mediumResImageUrl = "file:///etc/passwd";
    EXPECT_EQ(channel::layoutPromoElement(element, 1024, 768, 1.0f).actionUrl, "");
    EXPECT_EQ(channel::layoutPromoElement(element, 1024, 768, 1.0f).imageUrl, "");
}
