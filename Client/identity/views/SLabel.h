#pragma once
// A label that draws its text lower than a plain label: 10 points (15 on a
// tablet) off the top of the rectangle.

#include "Platform/UIKit/Label.h"

namespace svc {

class SLabel : public uikit::Label
{
public:
    using uikit::Label::Label;
    void DrawTextInRect(uikit::Rect rect) override;
};

}
