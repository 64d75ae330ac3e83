#pragma once
// An ad's video at an http or https address, streamed while it plays: its bytes come through the
// page layer's progressive fetch (no credentials sent, redirects followed only within the address's
// origin, 64 MiB at most) into the media layer's arriving source. Main thread.

#include <string>

#include "Platform/Media/URLAsset.h"

namespace svc {
namespace ads {

// No bytes for an address of any other scheme.
media::StreamedBytes openAdVideoStream(const std::string& url);

}
}
