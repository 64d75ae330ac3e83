/*
 * Gives the process its one pasteboard, created at first use and never destroyed.
 */
#include "Platform/UIKit/Pasteboard.h"

namespace uikit
{
Pasteboard& Pasteboard::General()
{
    static auto* general = new Pasteboard();
    return *general;
}
}  // namespace uikit
