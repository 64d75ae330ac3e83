#pragma once
// A promotion element placed on this screen: its frames in points at rest and
// while pressed, the image for the screen's resolution class and the address
// a tap opens. Single precision throughout, as the overlay draws it.

#include <cstdint>
#include <string>

#include "Client/channel/VideoInfo.h"

namespace channel {

struct PromoFrame
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct PromoElementLayout
{
    PromoFrame rect;
    PromoFrame rectPressed;
    float durationInSeconds = 0.0f;  // 0 or less: no time limit
    std::string type;
    std::string name;
    std::string imageUrl;  // empty: the element is not shown
    std::string actionUrl;
    std::string animationType;
    std::string animationFromDirection;
};

// "High" above 1900 pixels on either side, "Low" up to 899 on both, else "Medium".
std::string promoResolutionClass(int32_t widthPixels, int32_t heightPixels);

// The screen's size in pixels and its scale. A reference width of 0 or less
// (a bad setting) stands for 2048, so no frame divides by zero. Image and
// action addresses other than https are dropped.
PromoElementLayout layoutPromoElement(const PromoViewParams& element, int32_t widthPixels, int32_t heightPixels,
                                      float scale);

}
