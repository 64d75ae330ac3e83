#include "Platform/Media/PlayerLayer.h"

namespace media
{
const char* const kLayerVideoGravityResizeAspect = "resizeAspect";

std::unique_ptr<uikit::Layer> PlayerLayer::Make(uikit::View& view) { return std::make_unique<PlayerLayer>(view); }
}  // namespace media
