#pragma once
// A label drawn on a background pattern image (its background colour made of the image).

#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/Label.h"

namespace svc {
namespace ads {

class PatternLabel : public uikit::Label
{
public:
    using uikit::Label::Label;

    uikit::ImagePtr getPattern() const { return GetBackgroundPattern(); }
    void setPattern(uikit::ImagePtr pattern) { SetBackgroundPattern(std::move(pattern)); }
};

}
}
