// Decodes arbitrary blocks as compressed rotation curves, as a compressed clip's read transfer
// hands them over. The first byte chooses how the rest is used: bit 0 clear lays the bytes over
// a sample curve's stored block (bit 1 picks one with separate out-slopes), so mutations keep most
// of the structure; bit 0 set reads the bytes as they are. A block that decodes must compress and
// decode again to as many keys. Any crash, hang or sanitizer report is a finding.

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/SampleOverlay.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

std::vector<uint8_t> SampleBlock(bool separateOutSlopes)
{
    AnimationCurveQuat curve;
    for (int i = 0; i < 3; ++i)
    {
        AnimationCurveQuat::KeyframeType key(i * 0.4f, Quaternionf(0, 0.6f * i / 2, 0, 0.8f));
        key.inSlope = Quaternionf(0.1f, 0.2f, 0.3f, 0.4f);
        key.outSlope = separateOutSlopes ? Quaternionf(-0.1f, 0, 0, 0) : key.inSlope;
        curve.AddKey(key);
    }
    CompressedAnimationCurve compressed;
    compressed.CompressQuatCurve("Root/Arm", curve);
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().Init(sink);
    TransferCompressedCurve(compressed, transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

std::vector<uint8_t> Input(const uint8_t* data, size_t size)
{
    static const std::vector<uint8_t> s_Samples[2] = {SampleBlock(false), SampleBlock(true)};
    return OverlayOnSample(data, size, s_Samples);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Quiet = [] {
        SetConsolePrintHook(Quiet);
        return true;
    }();
    (void)s_Quiet;
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes = Input(data, size);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    CompressedAnimationCurve compressed;
    TransferCompressedCurve(compressed, transfer);
    if (transfer.GetCachedReader().IsOutOfBounds())
        return 0;
    AnimationCurveQuat curve;
    if (!compressed.DecompressQuatCurve(curve))
        return 0;
    CompressedAnimationCurve again;
    again.CompressQuatCurve(compressed.m_Path, curve);
    AnimationCurveQuat back;
    if (!again.DecompressQuatCurve(back) || back.GetKeyCount() != curve.GetKeyCount())
        std::abort();
    return 0;
}
