#pragma once
// Video decodes through OpenH264 while one lives, as on a machine without libavcodec.

#include "Platform/Media/AvCodecLibrary.h"

class OnlyOpenH264
{
public:
    explicit OnlyOpenH264(bool on = true) { media::TurnOffAvCodec(on); }
    ~OnlyOpenH264() { media::TurnOffAvCodec(false); }
    OnlyOpenH264(const OnlyOpenH264&) = delete;
    OnlyOpenH264& operator=(const OnlyOpenH264&) = delete;
};
