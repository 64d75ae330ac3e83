#pragma once
// The platform's date-of-birth and gender dialog as the age query service
// drives it. The views' library installs a factory; without one no dialog
// exists and the service shows nothing.

#include <functional>
#include <memory>

namespace svc {

class SAgeQueryControllerDelegate;

// Channels from 0 to 1.
struct AgeQueryColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

class AgeQueryDialog
{
public:
    virtual ~AgeQueryDialog() = default;
    // Not owned; null detaches it.
    virtual void setDelegate(SAgeQueryControllerDelegate* delegate) = 0;
    virtual void setCancellable(bool cancellable) = 0;
    // Null or empty keeps the default title.
    virtual void setTitleText(const char* utf8) = 0;
    virtual void setTextColor(const AgeQueryColor& color) = 0;
    virtual void setButtonTextColor(const AgeQueryColor& color) = 0;
    virtual void setHighlightColor(const AgeQueryColor& color) = 0;
    virtual void setRequiresGender(bool required) = 0;
    // Opaque: presented modally; otherwise as a dimmed overlay.
    virtual void present(bool opaque) = 0;
};

using AgeQueryDialogFactory = std::function<std::unique_ptr<AgeQueryDialog>()>;
// Main thread; an empty factory removes it.
void setAgeQueryDialogFactory(const AgeQueryDialogFactory& factory);
std::unique_ptr<AgeQueryDialog> makeAgeQueryDialog();

}
