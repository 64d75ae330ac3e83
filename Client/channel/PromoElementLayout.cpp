/*
 * Computes where a promotion element goes on the screen, in its normal and its pressed state, and
 * which image and address it uses. layoutPromoElement works in pixels throughout: sizes come
 * first, positions are derived from them, and only the finished frames are divided by the scale.
 * It keeps no state, so a changed screen size needs a new call.
 */
#include "Client/channel/PromoElementLayout.h"

#include "Client/channel/PageCommands.h"

namespace channel {

namespace {

const float kMargin = 0.02f;
const float kFarMargin = 0.98f;
const int32_t kDefaultRefWidth = 2048;

// Both ends are excluded, so a size of 0 or of 1 and more falls back to the full screen side.
bool isFraction(float value)
{
    return value > 0.0f && value < 1.0f;
}

PromoFrame scaled(float x, float y, float width, float height, float scale)
{
    return PromoFrame{x / scale, y / scale, width / scale, height / scale};
}

}

std::string promoResolutionClass(int32_t widthPixels, int32_t heightPixels)
{
    // One long side is enough for "High", but both must be short for "Low": 1920 by 1080 is
    // "High", 1900 by 900 "Medium", 899 by 600 "Low".
    if (widthPixels > 1900 || heightPixels > 1900)
        return "High";
    if (widthPixels <= 899 && heightPixels <= 899)
        return "Low";
    return "Medium";
}

PromoElementLayout layoutPromoElement(const PromoViewParams& element, int32_t widthPixels, int32_t heightPixels,
                                      float scale)
{
    const float W = static_cast<float>(widthPixels);
    const float H = static_cast<float>(heightPixels);
    // Keeps the division in scaled from meeting a zero or negative scale.
    const float s = scale > 0.0f ? scale : 1.0f;
    PromoElementLayout layout;
    layout.durationInSeconds = element.durationInSeconds;

    float width = W;
    float pressedWidth = W;
    if (isFraction(element.normalWidth))
    {
        width = element.normalWidth * W;
        pressedWidth = element.pressedWidth * W;
    }
    float height = H;
    float pressedHeight = H;
    if (isFraction(element.normalHeight))
    {
        const int32_t refWidth = element.refWidth > 0 ? element.refWidth : kDefaultRefWidth;
        // The height follows the width's scale, not the screen's height, which keeps the element's
        // proportions. With a reference of 2048 by 1536 and a width of 1024 the base is 768, so a
        // fraction of 0.25 gives 192.
        const float base = static_cast<float>(element.refHeight) * (W / static_cast<float>(refWidth)) / H * H;
        height = base * element.normalHeight;
        pressedHeight = base * element.pressedHeight;
    }

    float x = static_cast<float>(element.x);
    float y = static_cast<float>(element.y);
    float pressedX = x;
    float pressedY = y;
    // One word is enough to replace both coordinates; the axis without a known word is centred.
    if (!element.positionX.empty() || !element.positionY.empty())
    {
        const float margin = kMargin * W;
        if (element.positionX == "left")
            x = pressedX = margin;
        else if (element.positionX == "right")
        {
            // Each state gets its own left edge so that the right edges coincide: for a width of
            // 1000, elements of 200 and 180 start at 780 and 800.
            x = kFarMargin * W - width;
            pressedX = kFarMargin * W - pressedWidth;
        }
        else
        {
            x = (W - width) / 2.0f;
            pressedX = (W - pressedWidth) / 2.0f;
        }
        // The top margin is taken from the width too, so both margins match.
        if (element.positionY == "top")
            y = pressedY = margin;
        else if (element.positionY == "bottom")
        {
            y = kFarMargin * H - height;
            pressedY = kFarMargin * H - pressedHeight;
        }
        else
        {
            y = (H - height) / 2.0f;
            pressedY = (H - pressedHeight) / 2.0f;
        }
    }
    layout.rect = scaled(x, y, width, height, s);
    layout.rectPressed = scaled(pressedX, pressedY, pressedWidth, pressedHeight, s);

    layout.name = element.name;
    layout.type = element.type;
    layout.animationType = element.animationType;
    layout.animationFromDirection = element.animationFromDirection;

    const std::string resolution = promoResolutionClass(widthPixels, heightPixels);
    // There is no fallback to another size: if the chosen address is empty, the layout has no
    // image.
    layout.imageUrl = resolution == "High"     ? element.highResImageUrl
                      : resolution == "Medium" ? element.mediumResImageUrl
                                               : element.lowResImageUrl;
    if (!element.appStoreUrl.empty())
        layout.actionUrl = element.appStoreUrl;
    // Comes second on purpose of order: when both addresses are present, the redirect replaces the
    // store address.
    if (!element.redirectUrl.empty())
        layout.actionUrl = element.redirectUrl;
    // The content names these addresses: only https ones are loaded or opened.
    if (!isOpenableUrl(layout.imageUrl, false))
        layout.imageUrl.clear();
    if (!isOpenableUrl(layout.actionUrl, false))
        layout.actionUrl.clear();
    return layout;
}

}
