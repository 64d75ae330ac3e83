// Vertex buffers, immediate mode and program hand-over of the OpenGL ES 2.0 device.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DynamicBufferRing.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace gles20drawing_detail
{
const int kImmediateStride = int(sizeof(ImmediateVertexGLES));

uint32_t PackChannel(float value, int shift)
{
    // Clamps first, then truncates: 0.5 gives 127.5 and so 127, while anything above 1 gives 255.
    const uint32_t byte = value < 0.0f ? 0u : (value > 1.0f ? 255u : uint32_t(value * 255.0f));
    return byte << shift;
}
}

using namespace gles20drawing_detail;

bool GfxDeviceGLES20::IsShaderActive(ShaderType) const
{
    // The shader type is ignored because one GLSL program object serves all stages.
    return m_Cache.glslProgram != nullptr;
}

void GfxDeviceGLES20::DestroySubProgram(Tintforge::SubProgram*& program)
{
    // The variant's destructor has its GPU program destroyed through this device.
    delete program;
    // The parameter is a reference, so this clears the caller's own pointer.
    program = nullptr;
}

// Only the vertex entry is read. The values are copied, so the caller may reuse its buffer at
// once, but the program and the parameter set are kept as pointers and must live until the draws
// that use them are done.
void GfxDeviceGLES20::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                           const ProgramParamSet* const params[kShaderTypeCount],
                                           const uint8_t* const buffers[kShaderTypeCount])
{
    GpuProgram* vertex = programs[kShaderVertex];
    if (vertex == nullptr || vertex->GetKind() != kGpuProgramKindGLSL)
    {
        // Without a GLSL program the next SetupDrawState takes the fixed-function path.
        m_Cache.glslProgram = nullptr;
        m_Cache.programParams = nullptr;
        m_ProgramValues.clear();
        return;
    }
    m_Cache.glslProgram = vertex;
    m_Cache.programParams = params[kShaderVertex];
    const int size = params[kShaderVertex] != nullptr ? params[kShaderVertex]->GetValueBufferSize() : 0;
    m_ProgramValues.resize(size_t(std::max(size, 0)));
    if (size > 0 && buffers[kShaderVertex] != nullptr)
        std::memcpy(m_ProgramValues.data(), buffers[kShaderVertex], size_t(size));
}

bool GfxDeviceGLES20::PatchFogForProgram(GpuProgram* program, int fogMode, ProgramParamSet& fogParams)
{
    if (program == nullptr || program->GetKind() != kGpuProgramKindGLSL)
        return false;
    // Fog variants bind the attributes of fog mode 0; the channels stay as they are.
    GlslGpuProgramGLES* glsl = static_cast<GlslGpuProgramGLES*>(program);
    VertexChannelBinding channels;
    // True only when the variant made is the one asked for and has fog. Asking for 2 and getting 2
    // is true; 0 is false, and so is -1, which is requested as 0 and then fails the comparison.
    return glsl->CreateFogVariant(fogMode < 0 ? 0 : fogMode, fogParams, channels) == fogMode && fogMode > 0;
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    GLES2VBO* vbo = NewObject<GLES2VBO>(kMemGfxDevice, *this);
    // Registration pairs with UnregisterVBO in DeleteVBO, which has to run before the object is
    // freed.
    RegisterVBO(vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    UnregisterVBO(vbo);
    // The cast and the memory label both rely on the buffer having come from CreateVBO.
    DeleteObject(static_cast<GLES2VBO*>(vbo), kMemGfxDevice);
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    return GetDynamicGLES2VBO();
}

// Created on first use. The pointer is mirrored in m_Cache, so whatever frees the buffer has to
// clear both.
DynamicGLES2VBO& GfxDeviceGLES20::GetDynamicGLES2VBO()
{
    if (m_DynamicVBO == nullptr)
    {
        m_DynamicVBO = NewObject<DynamicGLES2VBO>(kMemGfxDevice, *this);
        m_Cache.dynamicVBO = m_DynamicVBO;
    }
    return *m_DynamicVBO;
}

void GfxDeviceGLES20::SetVertexColorFlag(bool flag)
{
    m_Cache.vertexColorFlag = flag;
}

void GfxDeviceGLES20::SetPrimitiveType(int primitiveType)
{
    m_Cache.primitiveType = primitiveType;
}

void GfxDeviceGLES20::ImmediateBegin(int primitiveType)
{
    m_Immediate.mode = primitiveType;
    // Discards vertices left from a list that was never ended. The current normal, colour and
    // texture coordinates carry over.
    m_Immediate.vertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    std::vector<ImmediateVertexGLES>& vertices = m_Immediate.vertices;
    const size_t count = vertices.size();
    // Four suits the other modes too: it is a whole quad, two whole lines, and an even count for
    // strips, so a strip restarted from its last edge keeps its winding.
    const size_t primitive = m_Immediate.mode == kImmediateTriangles ? 3 : 4;
    if (count > ImmediateModeGLES::kBatchVertexLimit && count % primitive == 0)
    {
        // A strip goes on from the last edge drawn, so no triangle is lost at the split.
        const bool strip = m_Immediate.mode == kImmediateTriangleStrip;
        // Copied before ImmediateEnd, which empties the vector.
        const ImmediateVertexGLES edge[2] = { vertices[count - 2], vertices[count - 1] };
        const int mode = m_Immediate.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
        if (strip)
            vertices.assign(edge, edge + 2);
    }
    m_Immediate.current.position[0] = x;
    m_Immediate.current.position[1] = y;
    m_Immediate.current.position[2] = z;
    // The vertex takes the normal, colour and coordinates in force now, so those must be set
    // before it.
    vertices.push_back(m_Immediate.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.current.normal[0] = x;
    m_Immediate.current.normal[1] = y;
    m_Immediate.current.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    // Red goes in the lowest byte, so a little-endian machine stores R, G, B, A in the order the
    // colour attribute is read. Opaque red is 0xFF0000FF.
    m_Immediate.current.color = PackChannel(r, 0) | PackChannel(g, 8) | PackChannel(b, 16) | PackChannel(a, 24);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    for (float* coord : m_Immediate.current.texCoords)
    {
        coord[0] = x;
        coord[1] = y;
        coord[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (unit < 0 || unit > 7)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* coord = m_Immediate.current.texCoords[unit];
    coord[0] = x;
    coord[1] = y;
    coord[2] = z;
}

void GfxDeviceGLES20::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES>& vertices = m_Immediate.vertices;
    if (vertices.empty())
        return;
    const int mode = m_Immediate.mode;
    const GLsizei count = GLsizei(vertices.size());
    // Relies on the immediate modes being numbered without gaps from triangles to lines; a list
    // with a mode outside them is dropped.
    if (mode < kImmediateTriangles || mode > kImmediateLines)
    {
        vertices.clear();
        return;
    }
    // Arrays left on by an earlier draw would otherwise still be fetched, with pointers that do
    // not belong to this list.
    DisableAllVertexAttributes();
    DynamicGLES2VBO& dynamic = GetDynamicGLES2VBO();
    const uint32_t bytes = uint32_t(count) * uint32_t(kImmediateStride);
    uint8_t* chunk = static_cast<uint8_t*>(dynamic.BorrowBuffer(GL_ARRAY_BUFFER, bytes, false));
    // Without memory for the vertices the list is dropped, and no draw is made.
    if (chunk == nullptr)
    {
        vertices.clear();
        return;
    }
    std::memcpy(chunk, vertices.data(), bytes);
    // The index buffer is made once, at the first quad list, and reused until
    // ForgetImmediateQuadBuffer. Indices are 16-bit, hence the two bytes each.
    if (mode == kImmediateQuads && m_Immediate.quadIndexBuffer == 0)
    {
        GL().GenBuffers(1, &m_Immediate.quadIndexBuffer);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate.quadIndexBuffer);
        GL().BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_Immediate.quadIndices.size() * 2),
                        m_Immediate.quadIndices.data(), GL_STATIC_DRAW);
        MemoryManager::RegisterAllocation(GLBufferMemoryKey(m_Immediate.quadIndexBuffer),
                                          m_Immediate.quadIndices.size() * 2, nullptr, "", __LINE__);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    const uint32_t vertexBuffer = dynamic.FinishBuffer(bytes, false);
    GL().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mode == kImmediateQuads ? m_Immediate.quadIndexBuffer : 0);

    // With a buffer bound, GL reads the pointer as an offset from its start, so the base is null.
    // With name 0 the vertices are fetched from client memory and the base is the chunk itself,
    // which must stay valid until the draw.
    const uint8_t* base = vertexBuffer != 0 ? nullptr : chunk;
    auto enable = [&](GLuint attribute, GLint components, GLenum type, bool normalized, int offset) {
        GL().EnableVertexAttribArray(attribute);
        GL().VertexAttribPointer(attribute, components, type, normalized ? GL_TRUE : GL_FALSE, kImmediateStride,
                                 base + offset);
    };
    // Offsets follow ImmediateVertexGLES: position at 0, normal at 12, packed colour at 24, then
    // 12 bytes per texture unit from 28. A change to that struct must be repeated here.
    enable(0, 3, GL_FLOAT, false, 0);
    enable(2, 3, GL_FLOAT, false, 12);
    enable(1, 4, GL_UNSIGNED_BYTE, true, 24);
    const DeviceCaps& caps = GetDeviceCaps();
    const int units = std::min(caps.maxTextureUnits, 8);
    // Unit n uses attribute n + 3, so unit 1 is attribute 4 at offset 40. With a limit of 8
    // attributes, units 5 to 7 are left out.
    for (int unit = 0; unit < units; ++unit)
        if (unit + 3 < caps.maxVertexAttribs)
            enable(GLuint(unit + 3), 3, GL_FLOAT, false, 28 + 12 * unit);

    // Immediate vertices always carry their colour.
    SetVertexColorFlag(true);
    // Quads are announced as triangles because they are drawn as indexed triangles. This and the
    // colour flag must precede SetupDrawState, which builds the fixed-function key from the cache.
    SetPrimitiveType(mode == kImmediateLines ? kPrimitiveLines : (mode == kImmediateTriangleStrip ? kPrimitiveTriangleStrip
                                                                                                    : kPrimitiveTriangles));
    SetupDrawState(true);

    DrawImmediatePrimitives(mode, count);

    // A buffer left bound would make later client-memory pointers be read as offsets into it.
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttributes();
    vertices.clear();
}

void GfxDeviceGLES20::DrawImmediatePrimitives(int mode, int count)
{
    // The ticks cover the time the CPU spends in the GL call, not the GPU's work, which may go on
    // after it returns.
    const uint64_t start = GetClockTicks();
    int primitive = kPrimitiveTriangles;
    switch (mode)
    {
    case kImmediateTriangles: GL().DrawArrays(GL_TRIANGLES, 0, count); break;
    case kImmediateTriangleStrip:
        GL().DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        primitive = kPrimitiveTriangleStrip;
        break;
    case kImmediateQuads:
        // Six indices for every four vertices: 8 vertices give 8 / 2 * 3 = 12 indices, or four
        // triangles. The null pointer is offset 0 in the bound index buffer.
        GL().DrawElements(GL_TRIANGLES, count / 2 * 3, GL_UNSIGNED_SHORT, nullptr);
        primitive = kPrimitiveQuads;
        break;
    default:
        GL().DrawArrays(GL_LINES, 0, count);
        primitive = kPrimitiveLines;
        break;
    }
    GetFrameStats().AddDraw(primitive, count, count, int64_t(GetClockTicks() - start));
}

// Pass false when the GL name no longer exists, as after a lost context: the memory record still
// goes, but GL is not called.
void GfxDeviceGLES20::ForgetImmediateQuadBuffer(bool deleteBuffer)
{
    if (m_Immediate.quadIndexBuffer == 0)
        return;
    MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_Immediate.quadIndexBuffer));
    if (deleteBuffer)
        GL().DeleteBuffers(1, &m_Immediate.quadIndexBuffer);
    // Zero makes the next quad list create the buffer again. It must come last, as the steps above
    // need the name.
    m_Immediate.quadIndexBuffer = 0;
}
