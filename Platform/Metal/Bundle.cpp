/*
 * Answers class lookups from a fixed table of Metal descriptor names, after checking the names a
 * test has hidden. Hidden and unknown names both give the nil Class, so a caller cannot tell them
 * apart.
 */
#include "Platform/Metal/Bundle.h"

namespace mtl
{
namespace
{
struct ClassEntry
{
    const char* name;
    ClassKind kind;
};

const ClassEntry kClasses[] = {
    {"MTLDepthStencilDescriptor", ClassKind::DepthStencilDescriptor},
    {"MTLStencilDescriptor", ClassKind::StencilDescriptor},
    {"MTLRenderPipelineDescriptor", ClassKind::RenderPipelineDescriptor},
    {"MTLRenderPipelineColorAttachmentDescriptor", ClassKind::RenderPipelineColorAttachmentDescriptor},
    {"MTLRenderPassDescriptor", ClassKind::RenderPassDescriptor},
    {"MTLRenderPassAttachmentDescriptor", ClassKind::RenderPassAttachmentDescriptor},
    {"MTLRenderPassColorAttachmentDescriptor", ClassKind::RenderPassColorAttachmentDescriptor},
    {"MTLRenderPassDepthAttachmentDescriptor", ClassKind::RenderPassDepthAttachmentDescriptor},
    {"MTLRenderPassStencilAttachmentDescriptor", ClassKind::RenderPassStencilAttachmentDescriptor},
    {"MTLSamplerDescriptor", ClassKind::SamplerDescriptor},
    {"MTLVertexDescriptor", ClassKind::VertexDescriptor},
    {"MTLVertexAttributeDescriptor", ClassKind::VertexAttributeDescriptor},
    {"MTLVertexBufferLayoutDescriptor", ClassKind::VertexBufferLayoutDescriptor},
    {"MTLTextureDescriptor", ClassKind::TextureDescriptor},
};
}  // namespace

Bundle& Bundle::Framework()
{
    // Built on first use and shared from then on: a name hidden by one test stays hidden for the
    // next until ShowAllClasses.
    static Bundle bundle;
    return bundle;
}

const char* Bundle::FrameworkPath() { return "/System/Library/Frameworks/Metal.framework"; }

Class Bundle::ClassNamed(const std::string& name) const
{
    if (m_Hidden.count(name) != 0)
        return Class();
    // The match is exact, including case. The Class gets the table's own string, which lives as
    // long as the program.
    for (const ClassEntry& entry : kClasses)
        if (name == entry.name)
            return Class(entry.name, entry.kind);
    return Class();
}
}  // namespace mtl
