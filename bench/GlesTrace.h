#pragma once
// The file a recorded run of OpenGL ES calls is kept in, shared by the recorder (a library preloaded
// into the player) and the replay (a bare GLES program).
//
// A trace is a run of records: a header, the call's arguments as 64-bit words (floats by their bits,
// pointers that are buffer offsets by their value), then the call's data (pixels, vertices, source
// text, uniform values), padded to 8 bytes. Calls that only read state are not recorded.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace glestrace
{
// Calls whose arguments are all values: recorded and replayed alike, from their signatures.
#define GLES_TRACE_VALUE_CALLS(X)                                                                        \
    X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindFramebuffer) X(BindRenderbuffer) X(BindTexture) \
    X(BlendEquationSeparate) X(BlendFuncSeparate) X(BlendFunc) X(BlendEquation) X(BlendColor) X(Clear)   \
    X(ClearColor) X(ClearDepthf) X(ClearStencil) X(ColorMask) X(CompileShader) X(CopyTexSubImage2D)      \
    X(CullFace) X(DepthFunc) X(DepthMask) X(DepthRangef) X(DetachShader) X(Disable)                      \
    X(DisableVertexAttribArray) X(Enable) X(EnableVertexAttribArray) X(Finish) X(Flush)                  \
    X(FramebufferRenderbuffer) X(FramebufferTexture2D) X(FrontFace) X(GenerateMipmap) X(LinkProgram)     \
    X(PixelStorei) X(PolygonOffset) X(RenderbufferStorage) X(Scissor) X(StencilFunc)                    \
    X(StencilFuncSeparate) X(StencilMask) X(StencilMaskSeparate) X(StencilOp) X(StencilOpSeparate)       \
    X(TexParameteri) X(TexParameterf) X(Uniform1i) X(Uniform1f) X(UseProgram) X(Viewport)              \
    X(DeleteShader) X(DeleteProgram) X(BlitFramebuffer) X(ReadBuffer) X(BindBufferRange)                 \
    X(BindBufferBase) X(BindVertexArray) X(BeginTransformFeedback) X(EndTransformFeedback)               \
    X(BindTransformFeedback) X(UniformBlockBinding) X(RenderbufferStorageMultisample) X(BeginQuery)     \
    X(EndQuery) X(VertexAttrib4f) X(SampleCoverage) X(LineWidth) X(Hint) X(ValidateProgram)

// Calls with data of their own, recorded by hand.
#define GLES_TRACE_DATA_CALLS(X)                                                                          \
    X(BindAttribLocation) X(BufferData) X(BufferSubData) X(CompressedTexImage2D)                          \
    X(CompressedTexSubImage2D) X(TexImage2D) X(TexSubImage2D) X(TexImage3D) X(TexSubImage3D)            \
    X(ShaderSource) X(Uniform1fv) X(Uniform2fv) X(Uniform3fv) X(Uniform4fv) X(Uniform1iv) X(Uniform2iv) \
    X(Uniform3iv) X(Uniform4iv) X(UniformMatrix3fv) X(UniformMatrix4fv) X(VertexAttribPointer)          \
    X(VertexAttribIPointer) X(DrawArrays) X(DrawElements) X(GenBuffers) X(GenFramebuffers)             \
    X(GenRenderbuffers) X(GenTextures) X(GenVertexArrays) X(GenTransformFeedbacks) X(GenQueries)       \
    X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteRenderbuffers) X(DeleteTextures)                     \
    X(DeleteVertexArrays) X(DeleteTransformFeedbacks) X(DeleteQueries) X(CreateProgram) X(CreateShader) \
    X(DrawBuffers) X(InvalidateFramebuffer) X(DiscardFramebufferEXT) X(ReadPixels)                     \
    X(TransformFeedbackVaryings) X(ProgramBinary) X(MapBufferRange) X(FlushMappedBufferRange)           \
    X(UnmapBuffer)

enum Op : uint32_t
{
#define GLES_TRACE_OP(name) k##name,
    GLES_TRACE_VALUE_CALLS(GLES_TRACE_OP) GLES_TRACE_DATA_CALLS(GLES_TRACE_OP)
#undef GLES_TRACE_OP
    // A client-side vertex array's data for the draw that follows:
    // index, size, type, normalized, stride, integer; the data from the array's start.
    kClientArray,
    // The end of a frame: its number (the first frame is 1), then 1 when eglSwapBuffers ended it and
    // 0 when a read-back did (a program that presents by reading its frame back, without a swap).
    kFrameEnd,
    // EGL set-up, once each before any GL call: the attribute lists, EGL_NONE-terminated.
    kEglConfig,
    kEglPbuffer,
    kEglContext,
    kOpCount
};

struct RecordHeader
{
    uint32_t op = 0;
    uint32_t argumentCount = 0;
    uint64_t dataBytes = 0;
};

constexpr uint64_t PaddedBytes(uint64_t bytes)
{
    return (bytes + 7) & ~uint64_t(7);
}

template <class T>
uint64_t Word(T value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return bits;
    }
    else if constexpr (std::is_pointer_v<T>)
        return uint64_t(reinterpret_cast<uintptr_t>(value));
    else
        return uint64_t(int64_t(value));
}

template <class T>
T FromWord(uint64_t word)
{
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<T>(uintptr_t(word));
    else if constexpr (std::is_floating_point_v<T>)
    {
        T value;
        const uint32_t bits = uint32_t(word);
        std::memcpy(&value, &bits, 4);
        return value;
    }
    else
        return T(int64_t(word));
}

// Bytes of one pixel of a format and type as glTexImage2D and glReadPixels take them; 0 when unknown.
uint32_t PixelBytes(uint32_t format, uint32_t type);
// Bytes of an image of that many rows, with the row alignment and length the unpack state gives.
uint64_t ImageBytes(uint32_t width, uint32_t height, uint32_t depth, uint32_t format, uint32_t type,
                    uint32_t alignment, uint32_t rowLength);
// Bytes of one component of a vertex attribute type.
uint32_t ComponentBytes(uint32_t type);
}  // namespace glestrace
