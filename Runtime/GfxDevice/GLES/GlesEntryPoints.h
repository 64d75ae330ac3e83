#pragma once
// Every OpenGL ES call of the devices goes through one table of function
// pointers, filled when the capabilities are set up: the core functions from
// the GL library, the optional and extension ones looked up by name. A test
// can install a loader of its own (a recording GL) in place of the real one.
// An optional slot is filled only when the GL lists its extension: a lookup
// may answer with an address for any name.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#define GLES_CORE_FUNCTIONS(X)                                                                               \
    X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer)                 \
    X(BindRenderbuffer) X(BindTexture) X(BlendEquationSeparate) X(BlendFuncSeparate) X(BufferData) X(BufferSubData)          \
    X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(ClearDepthf) X(ClearStencil) X(ColorMask)            \
    X(CompileShader) X(CompressedTexImage2D) X(CopyTexSubImage2D) X(CreateProgram) X(CreateShader)          \
    X(CullFace) X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteProgram) X(DeleteRenderbuffers)              \
    X(DeleteShader) X(DeleteTextures) X(DepthFunc) X(DepthMask) X(Disable) X(DisableVertexAttribArray)      \
    X(DrawArrays) X(DrawElements) X(Enable) X(EnableVertexAttribArray) X(Finish) X(Flush)                   \
    X(FramebufferRenderbuffer) X(FramebufferTexture2D) X(FrontFace) X(GenBuffers) X(GenFramebuffers)        \
    X(GenRenderbuffers) X(GenTextures) X(GenerateMipmap) X(GetActiveAttrib) X(GetActiveUniform)             \
    X(GetAttribLocation) X(GetError) X(GetIntegerv) X(GetProgramInfoLog) X(GetProgramiv)                    \
    X(GetShaderInfoLog) X(GetShaderiv) X(GetString) X(GetUniformLocation) X(GetUniformfv) X(GetUniformiv)   \
    X(LinkProgram) X(PixelStorei) X(PolygonOffset) X(ReadPixels) X(RenderbufferStorage) X(Scissor)          \
    X(ShaderSource) X(StencilFunc) X(StencilFuncSeparate) X(StencilMask) X(StencilOp) X(StencilOpSeparate)  \
    X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1fv) X(Uniform1i) X(Uniform1iv) X(Uniform2fv)  \
    X(Uniform2iv) X(Uniform3fv) X(Uniform3iv) X(Uniform4fv) X(Uniform4iv) X(UniformMatrix3fv)               \
    X(UniformMatrix4fv) X(UseProgram) X(VertexAttribPointer) X(Viewport) X(CompressedTexSubImage2D)

// Core in a version-3 context: present by version, filled only in the OpenGL ES 3.0 table.
#define GLES3_CORE_FUNCTIONS(X)                                                                              \
    X(BlitFramebuffer) X(DrawBuffers) X(ReadBuffer) X(InvalidateFramebuffer) X(BindBufferRange)            \
    X(BindVertexArray) X(GenVertexArrays) X(DeleteVertexArrays) X(VertexAttribIPointer)                    \
    X(BeginTransformFeedback) X(EndTransformFeedback) X(TransformFeedbackVaryings) X(GetUniformBlockIndex) \
    X(TexImage3D) X(TexSubImage3D) X(GenTransformFeedbacks) X(BindTransformFeedback) X(DeleteTransformFeedbacks)

struct GlesEntryPoints
{
#define GLES_DECLARE_CORE_SLOT(name) decltype(&::gl##name) name = nullptr;
    GLES_CORE_FUNCTIONS(GLES_DECLARE_CORE_SLOT)
    GLES3_CORE_FUNCTIONS(GLES_DECLARE_CORE_SLOT)
#undef GLES_DECLARE_CORE_SLOT

    // Optional and extension functions; null when missing.
    PFNGLPUSHGROUPMARKEREXTPROC PushGroupMarkerEXT = nullptr;
    PFNGLPOPGROUPMARKEREXTPROC PopGroupMarkerEXT = nullptr;
    PFNGLGENQUERIESEXTPROC GenQueries = nullptr;
    PFNGLDELETEQUERIESEXTPROC DeleteQueries = nullptr;
    PFNGLBEGINQUERYEXTPROC BeginQuery = nullptr;
    PFNGLENDQUERYEXTPROC EndQuery = nullptr;
    PFNGLGETQUERYOBJECTUIVEXTPROC GetQueryObjectuiv = nullptr;
    PFNGLGETPROGRAMBINARYOESPROC GetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYOESPROC ProgramBinary = nullptr;
    void (*GetActiveUniformBlockiv)(GLuint, GLuint, GLenum, GLint*) = nullptr;
    void (*GetActiveUniformBlockName)(GLuint, GLuint, GLsizei, GLsizei*, GLchar*) = nullptr;
    void (*UniformBlockBinding)(GLuint, GLuint, GLuint) = nullptr;
    void (*GetActiveUniformsiv)(GLuint, GLsizei, const GLuint*, GLenum, GLint*) = nullptr;
    void (*BindBufferBase)(GLenum, GLuint, GLuint) = nullptr;
    PFNGLMAPBUFFERRANGEEXTPROC MapBufferRange = nullptr;
    PFNGLUNMAPBUFFEROESPROC UnmapBuffer = nullptr;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC FlushMappedBufferRange = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC RenderbufferStorageMultisample = nullptr;
    PFNGLALPHAFUNCQCOMPROC AlphaFuncQCOM = nullptr;
    PFNGLDEBUGMESSAGECONTROLKHRPROC DebugMessageControl = nullptr;
    PFNGLDEBUGMESSAGECALLBACKKHRPROC DebugMessageCallback = nullptr;
    PFNGLQUERYCOUNTEREXTPROC QueryCounter = nullptr;
    PFNGLGETQUERYOBJECTUI64VEXTPROC GetQueryObjectui64v = nullptr;
    // Filled only in the OpenGL ES 2.0 table.
    PFNGLDISCARDFRAMEBUFFEREXTPROC DiscardFramebufferEXT = nullptr;
    PFNGLMAPBUFFEROESPROC MapBufferOES = nullptr;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC ResolveMultisampleFramebufferAPPLE = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC FramebufferTexture2DMultisample = nullptr;
    PFNGLDRAWBUFFERSNVPROC DrawBuffersNV = nullptr;
};

// Where the table's functions come from.
struct GlesLoader
{
    // Fills every core slot.
    void (*loadCore)(GlesEntryPoints& table) = nullptr;
    // Fills the slots a version-3 context has by version: the GLES3 core
    // slots and the optional slots (uniform blocks, buffer bases, mapping,
    // multisample storage, queries) that are core there.
    void (*loadCoreES3)(GlesEntryPoints& table) = nullptr;
    // The address of a named function, or null.
    void* (*lookUp)(const char* name) = nullptr;
};

// Null restores the real GL (the GL library and eglGetProcAddress).
void SetGlesLoader(const GlesLoader* loader);
const GlesLoader& GetGlesLoader();

// The table of the API whose capabilities were set up last.
inline GlesEntryPoints* g_CurrentGlesEntryPoints = nullptr;
inline const GlesEntryPoints& GL()
{
    return *g_CurrentGlesEntryPoints;
}

// One integer state value.
inline int GetGLInteger(GLenum name)
{
    GLint value = 0;
    GL().GetIntegerv(name, &value);
    return value;
}

GlesEntryPoints& GetGlesEntryPointsES2();
GlesEntryPoints& GetGlesEntryPointsES3();

void* LookUpGLFunction(const char* name);
// The name, then the name with "KHR", "OES", "EXT" and "NV" appended; the first hit.
void* LookUpGLFunctionWithFallbacks(const char* name);
// The slots shared by both APIs: group markers, the QCOM alpha test, the timer queries, the debug output.
void LoadOptionalEntryPoints(GlesEntryPoints& table);
// Core slots, optional slots and the 2.0 extension slots (multisampling is the
// capability set-up's); the table becomes the current one.
void LoadEntryPointsGLES20(GlesEntryPoints& table);
// Core slots, the optional slots shared by both APIs and every function a
// version-3 context has by version; the table becomes the current one.
void LoadEntryPointsGLES30(GlesEntryPoints& table);
