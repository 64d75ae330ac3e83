#include "Client/identity/views/SLabel.h"

#include "Client/identity/views/SUtils.h"

namespace svc {

void SLabel::DrawTextInRect(uikit::Rect rect)
{
    const double inset = SUtils::isTablet() ? 15.0 : 10.0;
    uikit::Label::DrawTextInRect(uikit::Rect{rect.x, rect.y + inset, rect.width, rect.height - inset});
}

}
