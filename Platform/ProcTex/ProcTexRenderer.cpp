/*
 * Renders the selected outputs of a linked assembly to pixel chains on the CPU. RenderLinked walks
 * the selection; each generated output is drawn once as a full-size RGBA8 base and kept for the
 * rest of the call, since several copies may share it. A copy then builds its channels from those
 * bases, while a plain output uses its base directly. Finish turns the result into mip levels in
 * the requested format. Identifiers are looked up without handling a miss, so the assembly must
 * have resolved references, as ParseAssembly ensures.
 */
#include "Platform/ProcTex/ProcTexRenderer.h"

#include "Platform/ProcTex/PvrtcBlockEncoder.h"

#include <cmath>

namespace proctex
{
namespace
{
typedef std::vector<uint8_t> Pixels;

// Rounds to nearest, halves upwards, and clamps, so t may lie outside 0 to 1. Lerp(0, 255, 0.5)
// gives 127.5, stored as 128.
uint8_t Lerp(uint8_t a, uint8_t b, float t)
{
    const float v = float(a) + (float(b) - float(a)) * t;
    return uint8_t(std::lround(v < 0 ? 0 : (v > 255 ? 255 : v)));
}

// Mixes seed and lattice position using unsigned arithmetic, where overflow wraps by definition,
// so equal arguments give the same value on every run.
uint32_t Hash(uint32_t seed, int x, int y)
{
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

float LatticeValue(uint32_t seed, int x, int y, int cells)
{
    // The double remainder also wraps negative coordinates: with 4 cells, x = -1 gives -1, then 3.
    // Wrapping makes the right edge blend back into the left, so the noise tiles. The low 16 bits
    // are scaled to 0 to 1.
    return float(Hash(seed, ((x % cells) + cells) % cells, ((y % cells) + cells) % cells) & 0xFFFF) / 65535.0f;
}

// A value set at run time wins over the one stored in the assembly; an input that is absent counts
// as 0. The first input with the name decides.
float NamedValue(const Assembly& a, const std::map<uint32_t, InputState>& inputs, const char* name)
{
    for (const AssemblyInput& input : a.inputs)
        if (input.name == name)
        {
            auto it = inputs.find(input.identifier);
            return it != inputs.end() ? it->second.values[0] : input.values[0];
        }
    return 0.0f;
}

void SampleImage(const InputState& image, int width, int height, Pixels* out)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Nearest-sample scaling, widened to 64 bits so the product cannot overflow.
            // Stretching 2 pixels to 4 maps x = 0, 1, 2, 3 to source columns 0, 0, 1, 1.
            const int sx = int(int64_t(x) * image.imageWidth / width);
            const int sy = int(int64_t(y) * image.imageHeight / height);
            const uint8_t* p = &image.image[(size_t(sy) * image.imageWidth + sx) * 4];
            for (int c = 0; c < 4; ++c)
                (*out)[(size_t(y) * width + x) * 4 + c] = p[c];
        }
}

void Generate(const AssemblyOutput& o, const uint8_t colourA[4], uint32_t seed, float time, int width, int height, Pixels* out)
{
    // At least one pixel per cell: 16 cells over 4 pixels would give 0 and make the checker divide
    // by zero.
    const int cellW = width / o.cells > 0 ? width / o.cells : 1;
    const int cellH = height / o.cells > 0 ? height / o.cells : 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float t = 0.0f;
            switch (o.generator)
            {
            case kGeneratorSolid:
                break;
            case kGeneratorLinearGradient:
                // Dividing by width - 1 lets the last column reach colour B exactly; a single
                // column stays at colour A.
                t = width > 1 ? float(x) / float(width - 1) : 0.0f;
                break;
            case kGeneratorChecker:
                t = ((x / cellW + y / cellH) & 1) ? 1.0f : 0.0f;
                break;
            case kGeneratorValueNoise:
            {
                // Position in lattice units, with time sliding the pattern sideways. At width 256
                // with 8 cells, x = 48 gives 1.5: halfway between lattice columns 1 and 2.
                const float fx = float(x) * o.cells / width + time;
                const float fy = float(y) * o.cells / height;
                const int ix = int(std::floor(fx));
                const int iy = int(std::floor(fy));
                const float tx = fx - float(ix);
                const float ty = fy - float(iy);
                const float top = LatticeValue(seed, ix, iy, o.cells) * (1 - tx) + LatticeValue(seed, ix + 1, iy, o.cells) * tx;
                const float bottom = LatticeValue(seed, ix, iy + 1, o.cells) * (1 - tx) + LatticeValue(seed, ix + 1, iy + 1, o.cells) * tx;
                t = top * (1 - ty) + bottom * ty;
                break;
            }
            default:
                break;
            }
            uint8_t* p = &(*out)[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c)
                p[c] = Lerp(colourA[c], o.colourB[c], t);
        }
}

void RenderBase(const Assembly& a, const AssemblyOutput& o, const std::map<uint32_t, InputState>& inputs, int width, int height, Pixels* out)
{
    // Sizes the buffer that SampleImage and Generate write into by index.
    out->assign(size_t(width) * height * 4, 0);
    uint8_t colourA[4] = { o.colourA[0], o.colourA[1], o.colourA[2], o.colourA[3] };
    if (o.colourInput != 0)
    {
        auto it = inputs.find(o.colourInput);
        const AssemblyInput* input = a.FindInput(o.colourInput);
        if (input && input->type == kInputImage)
        {
            // An image replaces the generator entirely. Until one has been supplied, the output
            // falls through to its generator and its own colours.
            if (it != inputs.end() && !it->second.image.empty())
                return SampleImage(it->second, width, height, out);
        }
        else
        {
            // Run-time values take precedence over the stored ones. They replace only colour A, so
            // a solid output takes the input's colour.
            const float* values = it != inputs.end() ? it->second.values : input->values;
            for (int c = 0; c < 4; ++c)
                colourA[c] = Lerp(0, 255, values[c]);
        }
    }
    // Going through int64_t lets a negative seed wrap: converting a negative float straight to
    // uint32_t is undefined.
    const uint32_t seed = uint32_t(int64_t(NamedValue(a, inputs, "$randomseed")));
    Generate(o, colourA, seed, NamedValue(a, inputs, "$time"), width, height, out);
}

// Every source must already be in bases, because at() throws for a missing one. With levels on,
// levelAt0 = 1 and levelAt1 = 0 invert the channel: 0 becomes 255 and 255 becomes 0.
void ApplyChannels(const AssemblyCopy& copy, const std::map<uint32_t, Pixels>& bases, size_t pixelCount, Pixels* out)
{
    out->assign(pixelCount * 4, 0);
    for (int c = 0; c < 4; ++c)
    {
        const ChannelRecord& record = copy.channels.channels[c];
        const Pixels& source = bases.at(record.sourceOutput);
        for (size_t i = 0; i < pixelCount; ++i)
        {
            const uint8_t v = source[i * 4 + record.sourceChannel];
            (*out)[i * 4 + c] = copy.channels.levels ? Lerp(0, 255, record.levelAt0 + (record.levelAt1 - record.levelAt0) * (v / 255.0f)) : v;
        }
    }
}

Pixels HalveLevel(const Pixels& level, int width, int height)
{
    const int w = width > 1 ? width / 2 : 1;
    const int h = height > 1 ? height / 2 : 1;
    Pixels out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                // Coordinates are clamped to the level, so a side of 1 counts its only row or
                // column twice and the sum still has four samples.
                const int x0 = x * 2 < width ? x * 2 : width - 1, x1 = x * 2 + 1 < width ? x * 2 + 1 : width - 1;
                const int y0 = y * 2 < height ? y * 2 : height - 1, y1 = y * 2 + 1 < height ? y * 2 + 1 : height - 1;
                const int sum = level[(size_t(y0) * width + x0) * 4 + c] + level[(size_t(y0) * width + x1) * 4 + c] +
                    level[(size_t(y1) * width + x0) * 4 + c] + level[(size_t(y1) * width + x1) * 4 + c];
                // Adding 2 rounds to nearest: a sum of 10 gives 3, where plain division would give
                // 2.
                out[(size_t(y) * w + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
    return out;
}

// Counts levels until the larger side reaches 1, so 256 x 64 has 9. The shorter side stays at 1
// once it gets there.
int MipCountFor(int width, int height)
{
    int largest = width > height ? width : height;
    int count = 1;
    while (largest > 1)
    {
        largest /= 2;
        ++count;
    }
    return count;
}

int Finish(const Pixels& top, int formatCode, const RenderOptions& options, RenderedOutput* out)
{
    const bool pvrtc = formatCode == kFormatPVRTC4;
    // n & (n - 1) is zero only for powers of two here, as sides are at least 1: 12 & 11 leaves 8,
    // so 12 is refused. This happens before out is changed.
    if (pvrtc && ((options.width & (options.width - 1)) || (options.height & (options.height - 1))))
        return kErrorUnsupportedFormat;
    out->formatCode = formatCode;
    out->width = options.width;
    out->height = options.height;
    out->mipCount = options.mipmaps ? MipCountFor(options.width, options.height) : 1;
    out->pixels.clear();
    Pixels level = top;
    int w = options.width, h = options.height;
    for (int i = 0; i < out->mipCount; ++i)
    {
        if (i > 0)
        {
            // Each level is made from the uncompressed previous one, so encoding losses do not
            // build up. w and h must still hold the old size during the call.
            level = HalveLevel(level, w, h);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
        if (pvrtc)
        {
            const size_t offset = out->pixels.size();
            // Grow first, then take the pointer, since resizing can move the buffer.
            out->pixels.resize(offset + PvrtcLevelSize(w, h));
            EncodePvrtc4(level.data(), w, h, out->pixels.data() + offset);
        }
        else
            out->pixels.insert(out->pixels.end(), level.begin(), level.end());
    }
    return kOk;
}
} // namespace

int RenderLinked(const Assembly& linked, const std::map<uint32_t, InputState>& inputs, const RenderOptions& options,
                 std::vector<RenderedOutput>* outputs)
{
    // These limits come before any size arithmetic, so the buffers below have positive, bounded
    // dimensions.
    if (!outputs || options.width < 1 || options.height < 1 || options.width > kMaxRenderSide || options.height > kMaxRenderSide)
        return kErrorInvalidArgument;
    if (linked.selected.empty())
        return kErrorNothingSelected;
    std::map<uint32_t, Pixels> bases;
    // Draws a base on first use and returns the stored one afterwards. The reference stays valid
    // as more are added, because std::map does not move its elements.
    auto base = [&](uint32_t id) -> const Pixels& {
        auto it = bases.find(id);
        if (it == bases.end())
        {
            it = bases.emplace(id, Pixels()).first;
            RenderBase(linked, *linked.FindOutput(id), inputs, options.width, options.height, &it->second);
        }
        return it->second;
    };
    const size_t pixelCount = size_t(options.width) * options.height;
    outputs->clear();
    for (uint32_t id : linked.selected)
    {
        RenderedOutput out;
        out.outputIdentifier = id;
        int result;
        if (const AssemblyCopy* copy = linked.FindCopy(id))
        {
            // Fills the cache for ApplyChannels, which only reads it. Channels sharing a source
            // cost one render.
            for (const ChannelRecord& record : copy->channels.channels)
                base(record.sourceOutput);
            Pixels top;
            ApplyChannels(*copy, bases, pixelCount, &top);
            result = Finish(top, copy->formatCode, options, &out);
        }
        else
            result = Finish(base(id), kFormatRGBA8, options, &out);
        // Stops at the first failure; outputs then still holds the entries finished before it.
        if (result != kOk)
            return result;
        outputs->push_back(std::move(out));
    }
    return kOk;
}
} // namespace proctex
