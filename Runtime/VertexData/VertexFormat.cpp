#include "Runtime/VertexData/VertexFormat.h"

const VertexStreamsLayout kSingleStreamLayout = {{kAllChannelsMask, 0, 0, 0}};
const VertexStreamsLayout kSkinnedStreamLayout = {
    {kPositionChannelMask | kNormalChannelMask | kTangentChannelMask,
     kColorChannelMask | kTexCoord0ChannelMask | kTexCoord1ChannelMask, 0, 0}};

const VertexChannelFormats kFullPrecisionFormats = {{{kChannelFormatFloat, 3},
                                                     {kChannelFormatFloat, 3},
                                                     {kChannelFormatColor, 1},
                                                     {kChannelFormatFloat, 2},
                                                     {kChannelFormatFloat, 2},
                                                     {kChannelFormatFloat, 4}}};
const VertexChannelFormats kHalfPrecisionFormats = {{{kChannelFormatFloat, 3},
                                                     {kChannelFormatFloat16, 4},
                                                     {kChannelFormatColor, 1},
                                                     {kChannelFormatFloat16, 2},
                                                     {kChannelFormatFloat16, 2},
                                                     {kChannelFormatFloat16, 4}}};
const VertexChannelFormats kByteNormalFormats = {{{kChannelFormatFloat, 3},
                                                  {kChannelFormatByte, 4},
                                                  {kChannelFormatColor, 1},
                                                  {kChannelFormatFloat16, 2},
                                                  {kChannelFormatFloat16, 2},
                                                  {kChannelFormatByte, 4}}};

int GetChannelFormatSize(int format)
{
    switch (format)
    {
    case kChannelFormatFloat:
        return 4;
    case kChannelFormatFloat16:
        return 2;
    case kChannelFormatColor:
        return 4;
    case kChannelFormatByte:
        return 1;
    default:
        return 0;
    }
}
