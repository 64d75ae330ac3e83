#pragma once
// One decoded video sample: its picture and the time it is to be shown at.

#include <memory>

#include "Platform/Video/ImageBuffer.h"
#include "Platform/Video/MediaTime.h"

namespace video
{
struct SampleBuffer
{
    ImageBufferRef imageBuffer;
    MediaTime presentationTime;
};
typedef std::shared_ptr<const SampleBuffer> SampleBufferRef;
}  // namespace video
