/*
 * Implements the descriptor handles: it creates the objects behind them, writes and reads their
 * description records, and nests one descriptor in another. Each New asks the given Class whether
 * it makes the wanted kind and returns an empty handle if not. Setters and getters look the object
 * up on each call; when there is none, setters do nothing and getters return an empty or zero
 * value. Nesting copies the record at the moment of the call, so a descriptor must be configured
 * before it is handed to its parent. Textures and functions are stored as references instead.
 */
#include "Platform/Metal/Descriptors.h"

#include "Platform/Metal/Bundle.h"
#include "Platform/Metal/Objects.h"
#include "Platform/Metal/Resources.h"

namespace mtl
{
namespace
{

// Shared body of the New functions whose object needs no further setup after construction. The
// first parameter is the object that holds the record, the second the handle type given back.
// Callers pair the two with a kind by hand, and the compiler does not check that the three belong
// together.
template <class Object, class H>
H Make(const Class& cls, ClassKind kind)
{
    // Tested before the allocation, so the failing path has nothing to release. The caller gets an
    // empty handle and no other sign of failure.
    if (!cls.Makes(kind))
        return H();
    // The object goes straight from new into the reference, so no bare pointer is left for anyone
    // to delete.
    return H(ObjectRef::Adopt(new Object()));
}

// Indexes arrive signed, so a negative one is caught here before it can address memory in front of
// an array. With a count of 8, indexes 0 to 7 pass, while -1 and 8 are refused.
bool InRange(int index, int count) { return index >= 0 && index < count; }
}  // namespace

// ---- vertex descriptors ----

VertexAttributeDescriptor VertexAttributeDescriptor::New(const Class& cls)
{
    return Make<VertexAttributeDescriptorObject, VertexAttributeDescriptor>(cls, ClassKind::VertexAttributeDescriptor);
}
void VertexAttributeDescriptor::SetFormat(uint32_t format)
{
    // The setter pattern used throughout: look up the object and drop the value if there is none.
    // The value itself is not checked here, so an unsuitable format is stored as given.
    if (auto* o = As<VertexAttributeDescriptorObject>(*this))
        o->description.format = format;
}
void VertexAttributeDescriptor::SetOffset(uint64_t offset)
{
    if (auto* o = As<VertexAttributeDescriptorObject>(*this))
        o->description.offset = offset;
}
void VertexAttributeDescriptor::SetBufferIndex(uint64_t index)
{
    if (auto* o = As<VertexAttributeDescriptorObject>(*this))
        o->description.bufferIndex = index;
}
uint32_t VertexAttributeDescriptor::Format() const
{
    auto* o = As<VertexAttributeDescriptorObject>(*this);
    // Zero stands for a missing object, so the result cannot tell that case from a format stored
    // as 0.
    return o ? o->description.format : 0;
}
uint64_t VertexAttributeDescriptor::Offset() const
{
    auto* o = As<VertexAttributeDescriptorObject>(*this);
    return o ? o->description.offset : 0;
}
uint64_t VertexAttributeDescriptor::BufferIndex() const
{
    auto* o = As<VertexAttributeDescriptorObject>(*this);
    // Slot 0 is a real buffer index and the default, so a result of 0 is no proof that the object
    // is missing.
    return o ? o->description.bufferIndex : 0;
}

VertexBufferLayoutDescriptor VertexBufferLayoutDescriptor::New(const Class& cls)
{
    return Make<VertexBufferLayoutDescriptorObject, VertexBufferLayoutDescriptor>(
        cls, ClassKind::VertexBufferLayoutDescriptor);
}
void VertexBufferLayoutDescriptor::SetStride(uint64_t stride)
{
    if (auto* o = As<VertexBufferLayoutDescriptorObject>(*this))
        o->description.stride = stride;
}
void VertexBufferLayoutDescriptor::SetStepFunction(uint32_t function)
{
    if (auto* o = As<VertexBufferLayoutDescriptorObject>(*this))
        o->description.stepFunction = function;
}
void VertexBufferLayoutDescriptor::SetStepRate(uint64_t rate)
{
    if (auto* o = As<VertexBufferLayoutDescriptorObject>(*this))
        o->description.stepRate = rate;
}
uint64_t VertexBufferLayoutDescriptor::Stride() const
{
    auto* o = As<VertexBufferLayoutDescriptorObject>(*this);
    return o ? o->description.stride : 0;
}
uint32_t VertexBufferLayoutDescriptor::StepFunction() const
{
    auto* o = As<VertexBufferLayoutDescriptorObject>(*this);
    return o ? o->description.stepFunction : 0;
}
uint64_t VertexBufferLayoutDescriptor::StepRate() const
{
    auto* o = As<VertexBufferLayoutDescriptorObject>(*this);
    // A missing object reads as rate 0, whereas the record's default is 1.
    return o ? o->description.stepRate : 0;
}

VertexDescriptor VertexDescriptor::New(const Class& cls)
{
    return Make<VertexDescriptorObject, VertexDescriptor>(cls, ClassKind::VertexDescriptor);
}
// Copies the attribute's record into the slot, so one attribute descriptor can be changed and used
// again for the next index. Filling slot 0 with offset 0, then setting the offset to 12 and
// filling slot 1, leaves slot 0 at offset 0.
void VertexDescriptor::SetAttribute(int index, const VertexAttributeDescriptor& attribute)
{
    auto* o = As<VertexDescriptorObject>(*this);
    // A refused index leaves the whole descriptor as it was, and nothing here tells the caller.
    if (o == nullptr || !InRange(index, kMaxVertexAttributes))
        return;
    auto* source = As<VertexAttributeDescriptorObject>(attribute);
    // An empty attribute handle clears the slot: it goes back to the defaults, with the invalid
    // format.
    o->description.attributes[index] = source ? source->description : VertexAttributeDescription();
}
// Layouts are indexed by buffer binding, not by attribute number, hence the other limit. Both
// limits are 31, so mixing them up would go unnoticed until one of them changes.
void VertexDescriptor::SetLayout(int index, const VertexBufferLayoutDescriptor& layout)
{
    auto* o = As<VertexDescriptorObject>(*this);
    if (o == nullptr || !InRange(index, kMaxBufferBindings))
        return;
    auto* source = As<VertexBufferLayoutDescriptorObject>(layout);
    // Clearing gives stride 0 and a per-vertex step with rate 1.
    o->description.layouts[index] = source ? source->description : VertexLayoutDescription();
}
// Reads the copy held in this descriptor, so it shows what was set at the time of SetAttribute,
// not the present state of the attribute descriptor passed in.
uint32_t VertexDescriptor::AttributeFormat(int index) const
{
    auto* o = As<VertexDescriptorObject>(*this);
    // The && binds tighter than the ?:, so both the null test and the range test guard the array
    // access.
    return o && InRange(index, kMaxVertexAttributes) ? o->description.attributes[index].format : 0;
}
uint64_t VertexDescriptor::AttributeOffset(int index) const
{
    auto* o = As<VertexDescriptorObject>(*this);
    return o && InRange(index, kMaxVertexAttributes) ? o->description.attributes[index].offset : 0;
}
uint64_t VertexDescriptor::AttributeBufferIndex(int index) const
{
    auto* o = As<VertexDescriptorObject>(*this);
    return o && InRange(index, kMaxVertexAttributes) ? o->description.attributes[index].bufferIndex : 0;
}
uint64_t VertexDescriptor::LayoutStride(int index) const
{
    auto* o = As<VertexDescriptorObject>(*this);
    // Stride 0 may mean a layout never set, an index out of range or no object.
    return o && InRange(index, kMaxBufferBindings) ? o->description.layouts[index].stride : 0;
}
uint32_t VertexDescriptor::LayoutStepFunction(int index) const
{
    auto* o = As<VertexDescriptorObject>(*this);
    return o && InRange(index, kMaxBufferBindings) ? o->description.layouts[index].stepFunction : 0;
}
uint64_t VertexDescriptor::LayoutStepRate(int index) const
{
    auto* o = As<VertexDescriptorObject>(*this);
    return o && InRange(index, kMaxBufferBindings) ? o->description.layouts[index].stepRate : 0;
}

// ---- render pipeline descriptors ----

RenderPipelineColorAttachmentDescriptor RenderPipelineColorAttachmentDescriptor::New(const Class& cls)
{
    return Make<RenderPipelineColorAttachmentDescriptorObject, RenderPipelineColorAttachmentDescriptor>(
        cls, ClassKind::RenderPipelineColorAttachmentDescriptor);
}

// Defines a setter and a getter for one field of the color attachment record. Type() is the
// getter's fallback: 0 for uint32_t and false for bool. Keep // comments out of the body: the
// trailing backslashes join the lines first, so such a comment would swallow the rest of the
// macro.
#define MTL_COLOR_ATTACHMENT_FIELD(Setter, Getter, field, Type)                                                      \
    void RenderPipelineColorAttachmentDescriptor::Setter(Type value)                                                 \
    {                                                                                                                \
        if (auto* o = As<RenderPipelineColorAttachmentDescriptorObject>(*this))                                      \
            o->description.field = value;                                                                            \
    }                                                                                                                \
    Type RenderPipelineColorAttachmentDescriptor::Getter() const                                                     \
    {                                                                                                                \
        auto* o = As<RenderPipelineColorAttachmentDescriptorObject>(*this);                                          \
        return o ? o->description.field : Type();                                                                    \
    }
// Setter, getter and field are matched by position. Swapping an RGB field with its alpha
// counterpart would still compile, as both are uint32_t, so check each row by eye when changing
// the list.
MTL_COLOR_ATTACHMENT_FIELD(SetPixelFormat, PixelFormat, pixelFormat, uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetBlendingEnabled, BlendingEnabled, blendingEnabled, bool)
MTL_COLOR_ATTACHMENT_FIELD(SetSourceRGBBlendFactor, SourceRGBBlendFactor, sourceRGBBlendFactor, uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetDestinationRGBBlendFactor, DestinationRGBBlendFactor, destinationRGBBlendFactor, uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetSourceAlphaBlendFactor, SourceAlphaBlendFactor, sourceAlphaBlendFactor, uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetDestinationAlphaBlendFactor, DestinationAlphaBlendFactor, destinationAlphaBlendFactor,
                           uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetRGBBlendOperation, RGBBlendOperation, rgbBlendOperation, uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetAlphaBlendOperation, AlphaBlendOperation, alphaBlendOperation, uint32_t)
MTL_COLOR_ATTACHMENT_FIELD(SetWriteMask, WriteMask, writeMask, uint32_t)
#undef MTL_COLOR_ATTACHMENT_FIELD

RenderPipelineDescriptor RenderPipelineDescriptor::New(const Class& cls)
{
    return Make<RenderPipelineDescriptorObject, RenderPipelineDescriptor>(cls, ClassKind::RenderPipelineDescriptor);
}
// Keeps a reference to the function, not a copy as for nested descriptors, so the description and
// the caller's handle refer to the same function object.
void RenderPipelineDescriptor::SetVertexFunction(const Function& function)
{
    if (auto* o = As<RenderPipelineDescriptorObject>(*this))
        o->description.vertexFunction = function.GetRef();
}
void RenderPipelineDescriptor::SetFragmentFunction(const Function& function)
{
    if (auto* o = As<RenderPipelineDescriptorObject>(*this))
        o->description.fragmentFunction = function.GetRef();
}
// Copies the vertex layout by value. Passing an empty handle removes a layout set earlier.
void RenderPipelineDescriptor::SetVertexDescriptor(const VertexDescriptor& descriptor)
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    if (o == nullptr)
        return;
    auto* source = As<VertexDescriptorObject>(descriptor);
    // Flag and record are written together, so that after a removal no stale attributes remain
    // behind a false flag.
    o->description.hasVertexDescriptor = source != nullptr;
    o->description.vertexDescriptor = source ? source->description : VertexDescription();
}
// Replaces the slot at index as a whole and leaves the others alone; settings from an earlier call
// do not merge with the new ones.
void RenderPipelineDescriptor::SetColorAttachment(int index, const RenderPipelineColorAttachmentDescriptor& attachment)
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    if (o == nullptr || !InRange(index, kMaxColorAttachments))
        return;
    auto* source = As<RenderPipelineColorAttachmentDescriptorObject>(attachment);
    // An empty handle resets the slot to the invalid pixel format, with blending off and the full
    // write mask.
    o->description.colors[index] = source ? source->description : PipelineColorAttachmentDescription();
}
// Depth and stencil formats are separate fields: setting one does not fill in the other, even
// where a combined format serves both.
void RenderPipelineDescriptor::SetDepthAttachmentPixelFormat(uint32_t format)
{
    if (auto* o = As<RenderPipelineDescriptorObject>(*this))
        o->description.depthAttachmentPixelFormat = format;
}
void RenderPipelineDescriptor::SetStencilAttachmentPixelFormat(uint32_t format)
{
    if (auto* o = As<RenderPipelineDescriptorObject>(*this))
        o->description.stencilAttachmentPixelFormat = format;
}
void RenderPipelineDescriptor::SetSampleCount(uint64_t count)
{
    // Stored unchecked, so a count of 0 goes in as it is; the default is 1.
    if (auto* o = As<RenderPipelineDescriptorObject>(*this))
        o->description.sampleCount = count;
}
void RenderPipelineDescriptor::SetLabel(const std::string& label)
{
    if (auto* o = As<RenderPipelineDescriptorObject>(*this))
        o->description.label = label;
}
uint32_t RenderPipelineDescriptor::ColorAttachmentPixelFormat(int index) const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    return o && InRange(index, kMaxColorAttachments) ? o->description.colors[index].pixelFormat : 0;
}
bool RenderPipelineDescriptor::ColorAttachmentBlendingEnabled(int index) const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    // False covers three cases: blending is off, the index is out of range, or there is no object.
    return o && InRange(index, kMaxColorAttachments) && o->description.colors[index].blendingEnabled;
}
uint32_t RenderPipelineDescriptor::ColorAttachmentWriteMask(int index) const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    // A result of 0 can be a mask that writes nothing or a refused lookup, so make sure of the
    // index before reading a meaning into it.
    return o && InRange(index, kMaxColorAttachments) ? o->description.colors[index].writeMask : 0;
}
uint32_t RenderPipelineDescriptor::DepthAttachmentPixelFormat() const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    return o ? o->description.depthAttachmentPixelFormat : 0;
}
uint32_t RenderPipelineDescriptor::StencilAttachmentPixelFormat() const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    return o ? o->description.stencilAttachmentPixelFormat : 0;
}
uint64_t RenderPipelineDescriptor::SampleCount() const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    return o ? o->description.sampleCount : 0;
}
std::string RenderPipelineDescriptor::Label() const
{
    auto* o = As<RenderPipelineDescriptorObject>(*this);
    // Returned by value, so the caller's string stays valid when the descriptor is changed or goes
    // away.
    return o ? o->description.label : std::string();
}

// ---- depth and stencil descriptors ----

StencilDescriptor StencilDescriptor::New(const Class& cls)
{
    return Make<StencilDescriptorObject, StencilDescriptor>(cls, ClassKind::StencilDescriptor);
}

// Same pairing as the color attachment macro, but every field of the stencil record is uint32_t,
// so the type is fixed and the fallback is a plain 0.
#define MTL_STENCIL_FIELD(Setter, Getter, field)                                                                     \
    void StencilDescriptor::Setter(uint32_t value)                                                                   \
    {                                                                                                                \
        if (auto* o = As<StencilDescriptorObject>(*this))                                                            \
            o->description.field = value;                                                                            \
    }                                                                                                                \
    uint32_t StencilDescriptor::Getter() const                                                                       \
    {                                                                                                                \
        auto* o = As<StencilDescriptorObject>(*this);                                                                \
        return o ? o->description.field : 0;                                                                         \
    }
// The three operations cover the possible outcomes: the stencil test fails, it passes but the
// depth test fails, or both pass.
MTL_STENCIL_FIELD(SetStencilCompareFunction, StencilCompareFunction, compareFunction)
MTL_STENCIL_FIELD(SetStencilFailureOperation, StencilFailureOperation, stencilFailureOperation)
MTL_STENCIL_FIELD(SetDepthFailureOperation, DepthFailureOperation, depthFailureOperation)
MTL_STENCIL_FIELD(SetDepthStencilPassOperation, DepthStencilPassOperation, depthStencilPassOperation)
MTL_STENCIL_FIELD(SetReadMask, ReadMask, readMask)
MTL_STENCIL_FIELD(SetWriteMask, WriteMask, writeMask)
#undef MTL_STENCIL_FIELD

DepthStencilDescriptor DepthStencilDescriptor::New(const Class& cls)
{
    return Make<DepthStencilDescriptorObject, DepthStencilDescriptor>(cls, ClassKind::DepthStencilDescriptor);
}
void DepthStencilDescriptor::SetDepthCompareFunction(uint32_t function)
{
    if (auto* o = As<DepthStencilDescriptorObject>(*this))
        o->description.depthCompareFunction = function;
}
void DepthStencilDescriptor::SetDepthWriteEnabled(bool enabled)
{
    if (auto* o = As<DepthStencilDescriptorObject>(*this))
        o->description.depthWriteEnabled = enabled;
}
// Sets the front face alone; a caller that wants the same test on both faces must also call
// SetBackFaceStencil. As the record is copied, one StencilDescriptor can serve both calls, with
// changes in between if the faces differ.
void DepthStencilDescriptor::SetFrontFaceStencil(const StencilDescriptor& stencil)
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    if (o == nullptr)
        return;
    auto* source = As<StencilDescriptorObject>(stencil);
    // The flag tells a face without stencil settings from one whose settings happen to equal the
    // defaults.
    o->description.hasFrontFaceStencil = source != nullptr;
    o->description.frontFaceStencil = source ? source->description : StencilDescription();
}
void DepthStencilDescriptor::SetBackFaceStencil(const StencilDescriptor& stencil)
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    if (o == nullptr)
        return;
    auto* source = As<StencilDescriptorObject>(stencil);
    o->description.hasBackFaceStencil = source != nullptr;
    // Resetting the record along with the flag keeps BackFaceStencilCompareFunction from returning
    // the function of a stencil that was removed.
    o->description.backFaceStencil = source ? source->description : StencilDescription();
}
void DepthStencilDescriptor::SetLabel(const std::string& label)
{
    if (auto* o = As<DepthStencilDescriptorObject>(*this))
        o->description.label = label;
}
uint32_t DepthStencilDescriptor::DepthCompareFunction() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    return o ? o->description.depthCompareFunction : 0;
}
bool DepthStencilDescriptor::DepthWriteEnabled() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    return o && o->description.depthWriteEnabled;
}
bool DepthStencilDescriptor::HasFrontFaceStencil() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    return o && o->description.hasFrontFaceStencil;
}
bool DepthStencilDescriptor::HasBackFaceStencil() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    return o && o->description.hasBackFaceStencil;
}
uint32_t DepthStencilDescriptor::FrontFaceStencilCompareFunction() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    // Read without a look at hasFrontFaceStencil: after the stencil is removed this returns the
    // record's default, kCompareFunctionAlways. Ask HasFrontFaceStencil whether one is set.
    return o ? o->description.frontFaceStencil.compareFunction : 0;
}
uint32_t DepthStencilDescriptor::BackFaceStencilCompareFunction() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    return o ? o->description.backFaceStencil.compareFunction : 0;
}
std::string DepthStencilDescriptor::Label() const
{
    auto* o = As<DepthStencilDescriptorObject>(*this);
    return o ? o->description.label : std::string();
}

// ---- render pass descriptors ----

namespace
{
// Creates the one object type that serves color, depth and stencil attachments, with kind
// recording which of them it is. Make does not fit, because kind has to be set after construction.
// The result is a bare pointer that the caller must adopt, or null when the class does not make
// the wanted kind.
RenderPassAttachmentObject* NewAttachment(const Class& cls, ClassKind kind, AttachmentKind attachment)
{
    if (!cls.Makes(kind))
        return nullptr;
    auto* object = new RenderPassAttachmentObject();
    object->kind = attachment;
    return object;
}
}  // namespace

// This and the setters that follow act on the part common to the three attachment kinds, so they
// look up the same object type for each. The attachment refers to the texture itself, and copies
// of the attachment go on referring to that texture.
void RenderPassAttachmentDescriptor::SetTexture(const Texture& texture)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.texture = texture.GetRef();
}
// Not compared with the texture's mipmap count here, so level and texture can be set in either
// order.
void RenderPassAttachmentDescriptor::SetLevel(uint64_t level)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.level = level;
}
void RenderPassAttachmentDescriptor::SetSlice(uint64_t slice)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.slice = slice;
}
void RenderPassAttachmentDescriptor::SetDepthPlane(uint64_t plane)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.depthPlane = plane;
}
void RenderPassAttachmentDescriptor::SetLoadAction(uint32_t action)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.loadAction = action;
}
void RenderPassAttachmentDescriptor::SetStoreAction(uint32_t action)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.storeAction = action;
}
// Setting a resolve texture does not touch the store action; a pass that should resolve needs a
// store action that asks for it as well.
void RenderPassAttachmentDescriptor::SetResolveTexture(const Texture& texture)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->attachment.resolveTexture = texture.GetRef();
}
Texture RenderPassAttachmentDescriptor::GetTexture() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    // Wraps the stored reference in a new handle to the same texture; the texture is not copied.
    return o ? Texture(o->attachment.texture) : Texture();
}
Texture RenderPassAttachmentDescriptor::GetResolveTexture() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    return o ? Texture(o->attachment.resolveTexture) : Texture();
}
uint64_t RenderPassAttachmentDescriptor::Level() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    return o ? o->attachment.level : 0;
}
uint64_t RenderPassAttachmentDescriptor::Slice() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    return o ? o->attachment.slice : 0;
}
uint32_t RenderPassAttachmentDescriptor::LoadAction() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    return o ? o->attachment.loadAction : 0;
}
uint32_t RenderPassAttachmentDescriptor::StoreAction() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    return o ? o->attachment.storeAction : 0;
}

RenderPassColorAttachmentDescriptor RenderPassColorAttachmentDescriptor::New(const Class& cls)
{
    // The class kind and the attachment kind are separate arguments and must name the same sort of
    // attachment; nothing checks the pair.
    auto* object = NewAttachment(cls, ClassKind::RenderPassColorAttachmentDescriptor, AttachmentKind::Color);
    // A null pointer is turned into a default handle instead of being adopted.
    return object ? RenderPassColorAttachmentDescriptor(ObjectRef::Adopt(object)) : RenderPassColorAttachmentDescriptor();
}
void RenderPassColorAttachmentDescriptor::SetClearColor(const ClearColor& color)
{
    // The object carries a field for each of the three clear values; this one is picked up by
    // RenderPassDescriptor::SetColorAttachment, while the depth and stencil setters ignore it.
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->clearColor = color;
}
ClearColor RenderPassColorAttachmentDescriptor::GetClearColor() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    // The fallback is transparent black with alpha 0, while an unset color slot of a pass has
    // opaque black with alpha 1.
    return o ? o->clearColor : ClearColor{0.0, 0.0, 0.0, 0.0};
}

RenderPassDepthAttachmentDescriptor RenderPassDepthAttachmentDescriptor::New(const Class& cls)
{
    auto* object = NewAttachment(cls, ClassKind::RenderPassDepthAttachmentDescriptor, AttachmentKind::Depth);
    return object ? RenderPassDepthAttachmentDescriptor(ObjectRef::Adopt(object)) : RenderPassDepthAttachmentDescriptor();
}
void RenderPassDepthAttachmentDescriptor::SetClearDepth(double depth)
{
    // Stored without clamping. The value matters to a pass only when the load action asks for a
    // clear.
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->clearDepth = depth;
}
double RenderPassDepthAttachmentDescriptor::ClearDepth() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    // A missing object reads as 0.0, unlike the record's default of 1.0.
    return o ? o->clearDepth : 0.0;
}

RenderPassStencilAttachmentDescriptor RenderPassStencilAttachmentDescriptor::New(const Class& cls)
{
    auto* object = NewAttachment(cls, ClassKind::RenderPassStencilAttachmentDescriptor, AttachmentKind::Stencil);
    return object ? RenderPassStencilAttachmentDescriptor(ObjectRef::Adopt(object))
                  : RenderPassStencilAttachmentDescriptor();
}
void RenderPassStencilAttachmentDescriptor::SetClearStencil(uint32_t value)
{
    if (auto* o = As<RenderPassAttachmentObject>(*this))
        o->clearStencil = value;
}
uint32_t RenderPassStencilAttachmentDescriptor::ClearStencil() const
{
    auto* o = As<RenderPassAttachmentObject>(*this);
    return o ? o->clearStencil : 0;
}

RenderPassDescriptor RenderPassDescriptor::New(const Class& cls)
{
    return Make<RenderPassDescriptorObject, RenderPassDescriptor>(cls, ClassKind::RenderPassDescriptor);
}
// Takes a snapshot of the attachment: texture, actions, resolve target and clear color go into the
// slot. Changing the attachment descriptor afterwards has no effect on the pass until it is set
// again.
void RenderPassDescriptor::SetColorAttachment(int index, const RenderPassColorAttachmentDescriptor& attachment)
{
    auto* o = As<RenderPassDescriptorObject>(*this);
    if (o == nullptr || !InRange(index, kMaxColorAttachments))
        return;
    PassColorAttachmentDescription& target = o->description.colors[index];
    auto* source = As<RenderPassAttachmentObject>(attachment);
    // Reset before the null check, so that an empty handle clears the slot instead of leaving the
    // old attachment in place.
    target = PassColorAttachmentDescription();
    if (source == nullptr)
        return;
    // The source object keeps the common part apart from the clear values. The cast to the base
    // picks the assignment that writes just that common part of the slot.
    static_cast<PassAttachmentDescription&>(target) = source->attachment;
    // The clear color lies outside the base part; without this line the slot would keep the
    // default opaque black.
    target.clearColor = source->clearColor;
}
void RenderPassDescriptor::SetDepthAttachment(const RenderPassDepthAttachmentDescriptor& attachment)
{
    auto* o = As<RenderPassDescriptorObject>(*this);
    if (o == nullptr)
        return;
    auto* source = As<RenderPassAttachmentObject>(attachment);
    // Same order as for a color slot: reset first, then fill. With an empty handle the depth
    // attachment ends up without a texture and with clear depth 1.0.
    o->description.depth = PassDepthAttachmentDescription();
    if (source == nullptr)
        return;
    static_cast<PassAttachmentDescription&>(o->description.depth) = source->attachment;
    o->description.depth.clearDepth = source->clearDepth;
}
void RenderPassDescriptor::SetStencilAttachment(const RenderPassStencilAttachmentDescriptor& attachment)
{
    auto* o = As<RenderPassDescriptorObject>(*this);
    if (o == nullptr)
        return;
    auto* source = As<RenderPassAttachmentObject>(attachment);
    // Puts clearStencil back to 0 as well, so a value from an earlier attachment cannot survive a
    // removal.
    o->description.stencil = PassStencilAttachmentDescription();
    if (source == nullptr)
        return;
    static_cast<PassAttachmentDescription&>(o->description.stencil) = source->attachment;
    o->description.stencil.clearStencil = source->clearStencil;
}
// Builds a new descriptor from the slot on each call. Editing the result does not alter the pass;
// it has to be handed back through SetColorAttachment. Reading slot 0, setting its load action and
// dropping the result leaves slot 0 as it was. A slot nobody has set gives a descriptor with
// default values, while an empty handle means a bad index or no pass object.
RenderPassColorAttachmentDescriptor RenderPassDescriptor::ColorAttachment(int index) const
{
    auto* o = As<RenderPassDescriptorObject>(*this);
    if (o == nullptr || !InRange(index, kMaxColorAttachments))
        return RenderPassColorAttachmentDescriptor();
    // No Class is asked here, unlike in New: the object is created directly from the existing
    // pass.
    auto* copy = new RenderPassAttachmentObject();
    // This assignment takes the common part and slices off clearColor, hence the separate copy
    // that follows.
    copy->attachment = o->description.colors[index];
    copy->clearColor = o->description.colors[index].clearColor;
    return RenderPassColorAttachmentDescriptor(ObjectRef::Adopt(copy));
}
RenderPassDepthAttachmentDescriptor RenderPassDescriptor::DepthAttachment() const
{
    auto* o = As<RenderPassDescriptorObject>(*this);
    if (o == nullptr)
        return RenderPassDepthAttachmentDescriptor();
    auto* copy = new RenderPassAttachmentObject();
    // The stored depth record has no field for its kind, so the copy must be marked here, as
    // NewAttachment does for descriptors made through New.
    copy->kind = AttachmentKind::Depth;
    copy->attachment = o->description.depth;
    copy->clearDepth = o->description.depth.clearDepth;
    return RenderPassDepthAttachmentDescriptor(ObjectRef::Adopt(copy));
}
RenderPassStencilAttachmentDescriptor RenderPassDescriptor::StencilAttachment() const
{
    auto* o = As<RenderPassDescriptorObject>(*this);
    if (o == nullptr)
        return RenderPassStencilAttachmentDescriptor();
    auto* copy = new RenderPassAttachmentObject();
    copy->kind = AttachmentKind::Stencil;
    copy->attachment = o->description.stencil;
    // Lost in the slicing assignment above, so it is copied by itself; a clear value of 5 in the
    // pass reads back as 5.
    copy->clearStencil = o->description.stencil.clearStencil;
    return RenderPassStencilAttachmentDescriptor(ObjectRef::Adopt(copy));
}

// ---- sampler and texture descriptors ----

SamplerDescriptor SamplerDescriptor::New(const Class& cls)
{
    return Make<SamplerDescriptorObject, SamplerDescriptor>(cls, ClassKind::SamplerDescriptor);
}

// Defines a setter and no getter. The label row passes a reference type, for which the Type()
// fallback of the other macros would not compile.
#define MTL_SAMPLER_FIELD(Setter, field, Type)                                                                       \
    void SamplerDescriptor::Setter(Type value)                                                                       \
    {                                                                                                                \
        if (auto* o = As<SamplerDescriptorObject>(*this))                                                            \
            o->description.field = value;                                                                            \
    }
// The min and mag filters take the kSamplerMinMagFilter constants, the mip filter the
// kSamplerMipFilter ones. Both sets travel as uint32_t, so the compiler will not catch a mix-up.
MTL_SAMPLER_FIELD(SetMinFilter, minFilter, uint32_t)
MTL_SAMPLER_FIELD(SetMagFilter, magFilter, uint32_t)
MTL_SAMPLER_FIELD(SetMipFilter, mipFilter, uint32_t)
MTL_SAMPLER_FIELD(SetMaxAnisotropy, maxAnisotropy, uint64_t)
MTL_SAMPLER_FIELD(SetSAddressMode, sAddressMode, uint32_t)
MTL_SAMPLER_FIELD(SetTAddressMode, tAddressMode, uint32_t)
MTL_SAMPLER_FIELD(SetRAddressMode, rAddressMode, uint32_t)
MTL_SAMPLER_FIELD(SetLabel, label, const std::string&)
#undef MTL_SAMPLER_FIELD
uint32_t SamplerDescriptor::MinFilter() const
{
    auto* o = As<SamplerDescriptorObject>(*this);
    return o ? o->description.minFilter : 0;
}
uint32_t SamplerDescriptor::MagFilter() const
{
    auto* o = As<SamplerDescriptorObject>(*this);
    return o ? o->description.magFilter : 0;
}
uint32_t SamplerDescriptor::MipFilter() const
{
    auto* o = As<SamplerDescriptorObject>(*this);
    return o ? o->description.mipFilter : 0;
}
uint64_t SamplerDescriptor::MaxAnisotropy() const
{
    auto* o = As<SamplerDescriptorObject>(*this);
    // A missing object reads as 0, below the default of 1.
    return o ? o->description.maxAnisotropy : 0;
}
uint32_t SamplerDescriptor::SAddressMode() const
{
    auto* o = As<SamplerDescriptorObject>(*this);
    return o ? o->description.sAddressMode : 0;
}
std::string SamplerDescriptor::Label() const
{
    auto* o = As<SamplerDescriptorObject>(*this);
    return o ? o->description.label : std::string();
}

TextureDescriptor TextureDescriptor::New(const Class& cls)
{
    return Make<TextureDescriptorObject, TextureDescriptor>(cls, ClassKind::TextureDescriptor);
}
// Describes a plain 2D texture, with a mip chain down to a single texel when mipmapped is true.
// Texture type, depth, array length and sample count are not touched, so the result rests on the
// record's defaults of 2D, 1, 1 and 1.
TextureDescriptor TextureDescriptor::Texture2D(const Class& cls, uint32_t format, uint64_t width, uint64_t height,
                                               bool mipmapped)
{
    // If the class does not make texture descriptors, this handle is empty; the setters below then
    // do nothing and the empty handle is returned.
    TextureDescriptor descriptor = New(cls);
    descriptor.SetPixelFormat(format);
    descriptor.SetWidth(width);
    descriptor.SetHeight(height);
    uint64_t levels = 1;
    // Counts one level for the base and one more for each halving of the longer side. For 300 by
    // 200 the sizes 300, 150, 75, 37, 18, 9, 4 and 2 each add one, giving 1 + 8 = 9 levels.
    // Without mipmapped, or with a longer side of 0 or 1, the loop body does not run and one level
    // remains.
    for (uint64_t size = width > height ? width : height; mipmapped && size > 1; size >>= 1)
        ++levels;
    // Worked out once from the size given here; a later SetWidth or SetHeight does not recompute
    // it.
    descriptor.SetMipmapLevelCount(levels);
    return descriptor;
}

// Pairs a setter with a getter, like the color attachment macro. Type has to match the field:
// naming uint32_t for one of the 64-bit sizes would still compile, but would cut off the upper
// bits.
#define MTL_TEXTURE_FIELD(Setter, Getter, field, Type)                                                               \
    void TextureDescriptor::Setter(Type value)                                                                       \
    {                                                                                                                \
        if (auto* o = As<TextureDescriptorObject>(*this))                                                            \
            o->description.field = value;                                                                            \
    }                                                                                                                \
    Type TextureDescriptor::Getter() const                                                                           \
    {                                                                                                                \
        auto* o = As<TextureDescriptorObject>(*this);                                                                \
        return o ? o->description.field : Type();                                                                    \
    }
MTL_TEXTURE_FIELD(SetTextureType, TextureType, textureType, uint32_t)
MTL_TEXTURE_FIELD(SetPixelFormat, PixelFormat, pixelFormat, uint32_t)
MTL_TEXTURE_FIELD(SetWidth, Width, width, uint64_t)
MTL_TEXTURE_FIELD(SetHeight, Height, height, uint64_t)
MTL_TEXTURE_FIELD(SetDepth, Depth, depth, uint64_t)
MTL_TEXTURE_FIELD(SetMipmapLevelCount, MipmapLevelCount, mipmapLevelCount, uint64_t)
MTL_TEXTURE_FIELD(SetSampleCount, SampleCount, sampleCount, uint64_t)
#undef MTL_TEXTURE_FIELD
void TextureDescriptor::SetArrayLength(uint64_t length)
{
    // A setter alone, so it stands outside the macro, which would define a getter too. Copy still
    // carries the value along.
    if (auto* o = As<TextureDescriptorObject>(*this))
        o->description.arrayLength = length;
}
// Gives a descriptor with an object of its own, so setters called on the copy do not reach the
// original, nor the other way round. An empty handle yields another empty handle.
TextureDescriptor TextureDescriptor::Copy() const
{
    auto* o = As<TextureDescriptorObject>(*this);
    if (o == nullptr)
        return TextureDescriptor();
    auto* copy = new TextureDescriptorObject();
    // Assigns the whole record, so a field added to TextureDescription is carried over without a
    // change here.
    copy->description = o->description;
    return TextureDescriptor(ObjectRef::Adopt(copy));
}
}  // namespace mtl
