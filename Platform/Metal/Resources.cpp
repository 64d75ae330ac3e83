/*
 * Answers calls on resource handles by casting each handle to the object behind it; a nil handle
 * gives zero, null, false, an empty string or a nil handle, or does nothing. Pixel copies take a
 * longer path: the call is traced, RegionFits and LayoutFits check it, the texture's kind is
 * checked, and only then does the device's backend move bytes. A refused copy leaves a validation
 * error on the device and never reaches the backend. NewFunction numbers its objects from a serial
 * counter kept on the device.
 */
#include "Platform/Metal/Resources.h"

#include "Platform/Metal/Backend.h"
#include "Platform/Metal/Language/Ast.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
namespace
{

// The cast is unchecked, so call this only on handles whose object derives from ResourceObject.
uint64_t ResourceSerial(const Handle& handle)
{
    auto* object = static_cast<ResourceObject*>(handle.GetObject());
    return object ? object->serial : 0;
}

std::string LabelOf(const Handle& handle)
{
    auto* object = static_cast<ResourceObject*>(handle.GetObject());
    return object ? object->label : std::string();
}

// Whether the region lies inside the level and slice, else a validation error.
bool RegionFits(const TextureObject& texture, const Region& region, uint64_t level, uint64_t slice, const char* call)
{
    // The level and slice tests come first, so the level's sizes are asked for only when the level
    // exists. An empty region is refused as well. On a 4 x 4 texture level 1 is 2 x 2, so x 1 with
    // width 2 reaches 3 and does not fit.
    const bool fits = level < texture.description.mipmapLevelCount && slice < texture.SliceCount() &&
                      region.size.width > 0 && region.size.height > 0 && region.size.depth > 0 &&
                      region.origin.x + region.size.width <= texture.LevelWidth(level) &&
                      region.origin.y + region.size.height <= texture.LevelHeight(level) &&
                      region.origin.z + region.size.depth <= texture.LevelDepth(level);
    // The message gives x, y, width, height and level only. When those look right, the slice, z or
    // depth is what failed.
    if (!fits)
        texture.Device().Validation(std::string(call) + ": region (" + std::to_string(region.origin.x) + ", " +
                                    std::to_string(region.origin.y) + ", " + std::to_string(region.size.width) +
                                    " x " + std::to_string(region.size.height) + ") at level " +
                                    std::to_string(level) + " is outside the texture");
    return fits;
}

// Block formats take regions on block borders (a region may end at the level's edge inside a
// block); PVRTC takes whole levels with no strides; rows must hold the region's blocks.
bool LayoutFits(const TextureObject& texture, const Region& region, uint64_t level, uint64_t bytesPerRow,
                const char* call)
{
    const uint32_t format = texture.description.pixelFormat;
    FormatBlock block;
    // Must succeed before the border test below, which divides by the block's width and height.
    if (!GetFormatBlock(format, block))
    {
        texture.Device().Validation(std::string(call) + ": the texture's format holds no pixels the CPU can reach");
        return false;
    }
    const uint64_t width = texture.LevelWidth(level);
    const uint64_t height = texture.LevelHeight(level);
    // The origin must be a multiple of the block side, and so must the size unless the region ends
    // exactly at the level's edge. With side 4, origin 0 and size 3 pass on a level 3 wide (0 + 3
    // == 3), but size 6 fails on a level 12 wide.
    auto onBorder = [](uint64_t origin, uint64_t size, uint64_t side, uint64_t edge) {
        return origin % side == 0 && (size % side == 0 || origin + size == edge);
    };
    // PVRTC has to return before the row test at the end: it demands a bytesPerRow of 0, which
    // that test would refuse.
    if (IsPVRTCFormat(format))
    {
        if (region.origin.x != 0 || region.origin.y != 0 || region.size.width != width ||
            region.size.height != height || bytesPerRow != 0)
        {
            texture.Device().Validation(std::string(call) + ": PVRTC levels go whole, with bytesPerRow 0");
            return false;
        }
        return true;
    }
    if (!onBorder(region.origin.x, region.size.width, block.width, width) ||
        !onBorder(region.origin.y, region.size.height, block.height, height))
    {
        texture.Device().Validation(std::string(call) + ": the region does not lie on the format's block borders");
        return false;
    }
    // Rows are counted in whole blocks: 12 pixels of ETC2_RGB8 are 3 blocks of 8 bytes, so 24 is
    // the least stride and 16 is refused. A wider stride passes. The rule holds even for a region
    // of a single row.
    const uint64_t needed = RowBytesOf(format, region.size.width);
    if (bytesPerRow < needed)
    {
        texture.Device().Validation(std::string(call) + ": bytesPerRow " + std::to_string(bytesPerRow) +
                                    " is less than the region's " + std::to_string(needed));
        return false;
    }
    return true;
}
}  // namespace

void* Buffer::Contents() const
{
    auto* o = As<BufferObject>(*this);
    return o ? o->contents : nullptr;
}
uint64_t Buffer::Length() const
{
    auto* o = As<BufferObject>(*this);
    return o ? o->length : 0;
}
void Buffer::SetLabel(const std::string& label)
{
    if (auto* o = As<BufferObject>(*this))
        o->label = label;
}
std::string Buffer::Label() const { return LabelOf(*this); }
uint64_t Buffer::Serial() const { return ResourceSerial(*this); }

uint32_t Texture::TextureType() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.textureType : 0;
}
uint32_t Texture::PixelFormat() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.pixelFormat : 0;
}
uint64_t Texture::Width() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.width : 0;
}
uint64_t Texture::Height() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.height : 0;
}
uint64_t Texture::Depth() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.depth : 0;
}
uint64_t Texture::MipmapLevelCount() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.mipmapLevelCount : 0;
}
uint64_t Texture::SampleCount() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.sampleCount : 0;
}
uint64_t Texture::ArrayLength() const
{
    auto* o = As<TextureObject>(*this);
    return o ? o->description.arrayLength : 0;
}
bool Texture::FramebufferOnly() const
{
    auto* o = As<TextureObject>(*this);
    return o && o->framebufferOnly;
}
void Texture::SetLabel(const std::string& label)
{
    if (auto* o = As<TextureObject>(*this))
        o->label = label;
}
std::string Texture::Label() const { return LabelOf(*this); }
uint64_t Texture::Serial() const { return ResourceSerial(*this); }

void Texture::ReplaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes,
                            uint64_t bytesPerRow, uint64_t bytesPerImage)
{
    // A nil texture or null bytes ends the call here, with neither a trace entry nor a validation
    // error.
    auto* o = As<TextureObject>(*this);
    if (o == nullptr || bytes == nullptr)
        return;
    DeviceObject& device = o->Device();
    // Traced ahead of the checks, so refused calls show up in the trace too. The entry holds the
    // region's size but not its origin.
    device.trace.Add("replaceRegion:mipmapLevel:slice:withBytes:bytesPerRow:bytesPerImage:", o->serial, level, slice,
                     region.size.width, region.size.height);
    // RegionFits has to run first, since LayoutFits asks for the level's width and height without
    // checking that the level exists.
    if (!RegionFits(*o, region, level, slice, "replaceRegion") ||
        !LayoutFits(*o, region, level, bytesPerRow, "replaceRegion"))
        return;
    if (o->description.sampleCount > 1)
    {
        device.Validation("replaceRegion on a multisampled texture");
        return;
    }
    device.backend->ReplaceRegion(*o, region, level, slice, static_cast<const uint8_t*>(bytes), bytesPerRow,
                                  bytesPerImage);
}

void Texture::ReplaceRegion(const Region& region, uint64_t level, const void* bytes, uint64_t bytesPerRow)
{
    // The short form reaches slice 0 only; other cube faces need the long one.
    ReplaceRegion(region, level, 0, bytes, bytesPerRow, 0);
}

void Texture::GetBytes(void* bytes, uint64_t bytesPerRow, const Region& region, uint64_t level) const
{
    GetBytes(bytes, bytesPerRow, 0, region, level, 0);
}

void Texture::GetBytes(void* bytes, uint64_t bytesPerRow, uint64_t bytesPerImage, const Region& region, uint64_t level,
                       uint64_t slice) const
{
    auto* o = As<TextureObject>(*this);
    if (o == nullptr || bytes == nullptr)
        return;
    DeviceObject& device = o->Device();
    // The slice is not in the entry, so reads of two faces of one cube look alike in the trace.
    device.trace.Add("getBytes:bytesPerRow:fromRegion:mipmapLevel:", o->serial, level, region.size.width,
                     region.size.height);
    if (!RegionFits(*o, region, level, slice, "getBytes") || !LayoutFits(*o, region, level, bytesPerRow, "getBytes"))
        return;
    // Both conditions share one message; FramebufferOnly and SampleCount tell which one applied.
    if (o->framebufferOnly || o->description.sampleCount > 1)
    {
        device.Validation("getBytes on a framebuffer-only or multisampled texture");
        return;
    }
    device.backend->GetBytes(*o, static_cast<uint8_t*>(bytes), bytesPerRow, bytesPerImage, region, level, slice);
}

std::string SamplerState::Label() const { return LabelOf(*this); }
uint64_t SamplerState::Serial() const { return ResourceSerial(*this); }

std::string Function::Name() const
{
    auto* o = As<FunctionObject>(*this);
    return o ? o->name : std::string();
}
int Function::Stage() const
{
    auto* o = As<FunctionObject>(*this);
    // The enum's numeric value is the public answer, so reordering msl::Stage would change what
    // callers see.
    return o ? static_cast<int>(o->entry.stage) : 0;
}
uint64_t Function::Serial() const { return ResourceSerial(*this); }

Function Library::NewFunction(const std::string& name) const
{
    auto* o = As<LibraryObject>(*this);
    if (o == nullptr)
        return Function();
    DeviceObject& device = o->Device();
    // A negative index means no such definition. The stage test also turns away plain helper
    // functions, which are defined in the module but are no entry points.
    const int index = o->module->FindDefinition(name);
    const bool entry = index >= 0 && o->module->functions[static_cast<size_t>(index)].stage != msl::Stage::None;
    // Misses are traced too, with 0 as the second number. For a hit it is the serial the function
    // is about to get: nextSerial is only read here and raised below, so nothing in between may
    // take a serial, or the trace would name the wrong object.
    device.trace.Add("newFunctionWithName:", o->serial, entry ? device.nextSerial : 0);
    if (!entry)
        return Function();
    auto* function = new FunctionObject();
    function->device = o->device;
    function->serial = device.nextSerial++;
    function->module = o->module;
    function->entryIndex = index;
    function->name = name;
    function->entry = msl::DescribeEntry(*o->module, index);
    // A new object starts with a count of 1 and Adopt adds none, so the returned handle is its
    // only owner.
    return Function(ObjectRef::Adopt(function));
}
uint64_t Library::Serial() const { return ResourceSerial(*this); }

std::string RenderPipelineState::Label() const { return LabelOf(*this); }
uint64_t RenderPipelineState::Serial() const { return ResourceSerial(*this); }
std::string DepthStencilState::Label() const { return LabelOf(*this); }
uint64_t DepthStencilState::Serial() const { return ResourceSerial(*this); }
}  // namespace mtl
