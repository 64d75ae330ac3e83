#pragma once
// A label drawn on a background pattern image.

#include "Platform/UIKit/Image.h"
#include "Platform/UIKit/Label.h"

namespace svc {
namespace ads {

class PatternLabel : public uikit::Label
{
public:
    using uikit::Label::Label;

    uikit::ImagePtr getPattern() const { return m_pattern; }
    void setPattern(uikit::ImagePtr pattern) { m_pattern = std::move(pattern); }

private:
    uikit::ImagePtr m_pattern;
};

}
}
