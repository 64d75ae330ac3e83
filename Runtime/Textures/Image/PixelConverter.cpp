/*
 * Prepares the record a blit runs with. Setup clears it, looks both layouts up among the standard
 * ones and picks a row routine by kind; layouts without a dedicated routine get shifts and masks
 * derived from their channel masks. The global greyscale table is separate from this and holds
 * zeros until InitGreyscaleWeights has run.
 */
#include "Runtime/Textures/Image/PixelConverter.h"

#include "Runtime/Textures/Image/BlitRoutines.h"

GreyscaleWeight g_GreyscaleWeights[256];

namespace pixelconverter_detail
{
int TopBit(uint32_t mask)
{
    // The mask must not be zero, for which __builtin_clz is undefined; the callers test for that
    // first.
    return 31 - __builtin_clz(mask);
}

// Rule for a colour channel: the top bits of source and destination aligned.
ChannelShift AlignTopBits(uint32_t sourceMask, uint32_t destinationMask)
{
    ChannelShift shift;
    if (sourceMask == 0 || destinationMask == 0)
        return shift;
    // From red 0xF800 to 0xFF0000, d is 8: shift left by 8 with mask 0xF80000. The low bits are
    // not filled, so a full 5-bit 31 becomes 248, not 255. In the other direction d is -8 and the
    // surplus low bits are dropped.
    const int d = TopBit(destinationMask) - TopBit(sourceMask);
    shift.left = d >= 1 ? d : 0;
    shift.right = d >= 1 ? 0 : -d;
    shift.mask = destinationMask & ((sourceMask >> shift.right) << shift.left);
    return shift;
}

// The 8-bit luminance value onto a destination grey mask of n bits.
ChannelShift LuminanceToDestination(uint32_t destinationMask)
{
    ChannelShift shift;
    if (destinationMask == 0)
        return shift;
    // For a 5-bit grey mask 0x1F, n is 5, so the value shifts right by 3 and the mask stays 0x1F.
    const int n = TopBit(destinationMask) + 1;
    if (n - 8 >= 1)
        shift.left = n - 8;
    else
        shift.right = 8 - n;
    shift.mask = destinationMask & ((0xFFu >> shift.right) << shift.left);
    return shift;
}

// A channel normalised to 8 bits for the generic bilinear routines; mask is
// the channel's bits to write back.
ChannelShift NormaliseTo8Bits(uint32_t mask)
{
    ChannelShift shift;
    if (mask == 0)
        return shift;
    // For mask 0x07E0 the top bit is 10, so k is -3 and the channel shifts right by 3. The
    // resulting mask stays at the channel's place in the pixel, so ChannelShift::Apply, which
    // masks after shifting, does not suit these records.
    const int k = 7 - TopBit(mask);
    shift.left = k >= 1 ? k : 0;
    shift.right = k >= 1 ? 0 : -k;
    shift.mask = mask & ((0xFFu >> shift.left) << shift.right);
    return shift;
}
}

using namespace pixelconverter_detail;

void SetupGenericChannelRule(PixelConverter& c)
{
    const PixelFormat& to = c.destinationFormat;
    const PixelFormat& from = c.sourceFormat;
    // Luminance layouts keep their grey in blueMask, so red and green are read from there too.
    const bool greySource = from.Has(kPixelFormatLuminance);
    const uint32_t sourceRed = greySource ? from.blueMask : from.redMask;
    const uint32_t sourceGreen = greySource ? from.blueMask : from.greenMask;
    if (to.Has(kPixelFormatLuminance))
    {
        // For a grey destination each colour is first brought to 8 bits; the luminance shift then
        // places the combined value in the pixel.
        c.red = AlignTopBits(sourceRed, 0xFF);
        c.green = AlignTopBits(sourceGreen, 0xFF);
        c.blue = AlignTopBits(from.blueMask, 0xFF);
        c.luminance = LuminanceToDestination(to.blueMask);
    }
    else
    {
        c.red = AlignTopBits(sourceRed, to.redMask);
        c.green = AlignTopBits(sourceGreen, to.greenMask);
        c.blue = AlignTopBits(from.blueMask, to.blueMask);
    }
    c.alpha = AlignTopBits(from.alphaMask, to.alphaMask);
    // A source without alpha becomes opaque; the fill is 0 if the destination has no alpha either.
    c.alphaFill = from.alphaMask == 0 ? to.alphaMask : 0;
}

namespace pixelconverter_detail
{

void SetupBilinearNormalisation(PixelConverter& c)
{
    const PixelFormat& format = c.sourceFormat;
    if (format.Has(kPixelFormatLuminance))
        c.luminance = NormaliseTo8Bits(format.blueMask);
    else
    {
        c.red = NormaliseTo8Bits(format.redMask);
        c.green = NormaliseTo8Bits(format.greenMask);
        c.blue = NormaliseTo8Bits(format.blueMask);
    }
    c.alpha = NormaliseTo8Bits(format.alphaMask);
}

BlitRowRoutine ChooseConversion(PixelConverter& c, int sourceStandard, int destinationStandard, bool point)
{
    // Both layouts must be standard for a dedicated routine; in that case the shift fields keep
    // their zero defaults.
    if (sourceStandard >= 0 && destinationStandard >= 0)
        return GetStandardConversionRoutine(sourceStandard, destinationStandard, point);
    SetupGenericChannelRule(c);
    return GetGenericConversionRoutine(c.sourceFormat.BytesPerPixel(), c.destinationFormat.BytesPerPixel(),
                                       c.destinationFormat.Has(kPixelFormatLuminance), point);
}
}

void InitGreyscaleWeights()
{
    for (int i = 0; i < 256; ++i)
    {
        // Each product is truncated, so the three weights can sum to less than i: for 255 they are
        // 29, 149 and 76, together 254.
        g_GreyscaleWeights[i].blue = uint8_t(float(i) * 0.114f);
        g_GreyscaleWeights[i].green = uint8_t(float(i) * 0.587f);
        g_GreyscaleWeights[i].red = uint8_t(float(i) * 0.299f);
        g_GreyscaleWeights[i].unused = 0;
    }
}

void PixelConverter::Setup(const PixelFormat& destination, const PixelFormat& source, uint32_t convertKind)
{
    *this = PixelConverter();
    // The record was reset just before, so this exit leaves routine null. The reset also means the
    // arguments must not refer to this converter's own formats.
    if (destination.BitsPerPixel() > 32 || source.BitsPerPixel() > 32)
        return;
    kind = convertKind;
    destinationFormat = destination;
    sourceFormat = source;
    const int sourceStandard = FindStandardPixelFormat(source);
    const int destinationStandard = FindStandardPixelFormat(destination);
    switch (kind)
    {
    case kConvertScale: routine = GetPointCopyRoutine(source.BytesPerPixel()); break;
    case kConvertFormat: routine = ChooseConversion(*this, sourceStandard, destinationStandard, false); break;
    case kConvertFormat | kConvertScale:
        routine = ChooseConversion(*this, sourceStandard, destinationStandard, true);
        break;
    case kConvertScale | kConvertBilinear:
        // Bilinear sampling is set up from the source layout alone; no channel rule towards the
        // destination is computed.
        routine = sourceStandard >= 0 ? GetStandardBilinearRoutine(sourceStandard) : nullptr;
        if (routine == nullptr)
        {
            SetupBilinearNormalisation(*this);
            routine = GetGenericBilinearRoutine(source.BytesPerPixel(), source.Has(kPixelFormatLuminance));
        }
        break;
    // Other combinations, such as format conversion with bilinear sampling, leave routine null.
    default: break;
    }
}
