/*
 * Makes a PlayerLayer for a view, returned as the base type.
 */
#include "Platform/Video/PlayerLayer.h"

namespace video
{
std::unique_ptr<uikit::Layer> PlayerLayer::Make(uikit::View& view)
{
    return std::make_unique<PlayerLayer>(view);
}
}  // namespace video
