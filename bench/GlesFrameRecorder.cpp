// A library preloaded into a program that draws with OpenGL ES through EGL: it passes every call
// on and records, into the file GLES_RECORD_FILE, every call that changes what is drawn, with its
// data, from the first call to the end of frame GLES_RECORD_FRAME (counted from 1). A frame ends at
// eglSwapBuffers, or with GLES_RECORD_FRAME_END=read-back at each glReadPixels, for a program that
// presents by reading its frame back (the player headless).
// gles-frame-replay plays the set-up back once and that frame over and over: the same draw calls,
// with the same meshes, states and textures, in a bare GLES program.
//
//     LD_PRELOAD=libgles-frame-recorder.so GLES_RECORD_FILE=trace GLES_RECORD_FRAME=600
//         GLES_RECORD_FRAME_END=read-back player --headless ...
//
// Calls that only read state pass through unrecorded. A GL function looked up by name that the
// recorder does not know is named on the standard error: what it does is missing from the trace.

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "bench/GlesTrace.h"

using namespace glestrace;

namespace
{
using GetProcAddress = void* (*)(const char*);

// RTLD_NEXT searches the libraries behind this one. A plain call would land in the
// eglGetProcAddress defined below and hand back the recorder's own functions. The address is
// looked up once and kept.
GetProcAddress RealEglGetProcAddress()
{
    static GetProcAddress real = reinterpret_cast<GetProcAddress>(dlsym(RTLD_NEXT, "eglGetProcAddress"));
    return real;
}

// Exported symbols are tried first. Extension functions are often not exported, and for those the
// driver's own lookup by name is asked. Null comes back when neither knows the name.
void* RealAddress(const char* name)
{
    if (void* address = dlsym(RTLD_NEXT, name))
        return address;
    return RealEglGetProcAddress() != nullptr ? RealEglGetProcAddress()(name) : nullptr;
}

// Yields the driver's function behind a wrapper, typed from its header declaration. Each use
// expands to a lambda with a static of its own, so the lookup by name happens on the first call at
// that place and later calls reuse the pointer.
#define GLES_REAL(fn)                                                                      \
    ([] {                                                                                  \
        static const auto real = reinterpret_cast<decltype(&::fn)>(RealAddress(#fn));     \
        return real;                                                                       \
    }())

// Holds the open trace and the count of frames. An open file is the sign that recording is on: the
// constructor opens it, the end of the last frame closes it, and before or after that the wrappers
// just pass their calls on.
class Recorder
{
public:
    Recorder()
    {
        const char* file = std::getenv("GLES_RECORD_FILE");
        const char* frame = std::getenv("GLES_RECORD_FRAME");
        // Without both variables the file stays closed, and the library passes everything through.
        if (file == nullptr || frame == nullptr)
            return;
        // Text that is not a number becomes 0, and the trace then ends with the first frame.
        m_LastFrame = std::atoi(frame);
        const char* end = std::getenv("GLES_RECORD_FRAME_END");
        // Any value other than "read-back" leaves the frames ending at the swap.
        m_EndsAtReadBack = end != nullptr && std::strcmp(end, "read-back") == 0;
        m_Out = std::fopen(file, "wb");
        if (m_Out == nullptr)
            std::fprintf(stderr, "gles-record: cannot write %s\n", file);
    }

    bool Recording() const { return m_Out != nullptr; }
    // m_Frames counts finished frames: with 600 asked for, the last one is being drawn while 599
    // are finished, and 599 + 1 == 600.
    bool InLastFrame() const { return m_Frames + 1 == m_LastFrame; }
    bool EndsAtReadBack() const { return m_EndsAtReadBack; }

    // A record is a header, then the arguments as 64-bit words, then the data filled up with
    // zeros. Everything is handed to the file before the method returns, so the caller's memory
    // need only stay valid for the call.
    void Write(Op op, const uint64_t* words, uint32_t count, const void* data = nullptr, uint64_t bytes = 0)
    {
        if (m_Out == nullptr)
            return;
        // A record takes several writes; the lock keeps those of two threads from mixing.
        std::lock_guard<std::mutex> lock(m_Mutex);
        RecordHeader header;
        header.op = op;
        header.argumentCount = count;
        // A null pointer records no data whatever size was given. That is the case of glBufferData
        // or glTexImage2D reserving storage; the size is still among the argument words.
        header.dataBytes = data != nullptr ? bytes : 0;
        std::fwrite(&header, sizeof header, 1, m_Out);
        if (count != 0)
            std::fwrite(words, sizeof(uint64_t), count, m_Out);
        if (data != nullptr && bytes != 0)
        {
            std::fwrite(data, 1, bytes, m_Out);
            static const uint8_t zeros[8] = {};
            // The zeros fill the data up to its padded length. The array holds 8 of them, so the
            // padding must not exceed 8 bytes.
            std::fwrite(zeros, 1, PaddedBytes(bytes) - bytes, m_Out);
        }
    }

    // Ends the trace after the last frame.
    void FrameEnded(bool swap)
    {
        // Swaps count even while nothing is recorded; the calls that end a frame at a read-back
        // come only during recording.
        ++m_Frames;
        // The words are the frame's number, from 1, and how it ended: 1 for a swap, 0 for a
        // read-back.
        const uint64_t words[] = {uint64_t(m_Frames), swap ? 1u : 0u};
        // The end mark is written before the file is closed, so that the last frame has one like
        // the others.
        Write(kFrameEnd, words, 2);
        if (m_Out != nullptr && m_Frames >= m_LastFrame)
        {
            // Buffered data may reach the disk only at the close, so a full disk can show up here.
            // Clearing the pointer turns recording off for the rest of the program's run.
            const bool written = std::fclose(m_Out) == 0;
            m_Out = nullptr;
            if (!written)
                std::fprintf(stderr, "gles-record: the trace was not written whole\n");
        }
    }

    // A buffer mapped for writing: its data is recorded when it is flushed or unmapped.
    struct Mapping
    {
        // The address the driver gave for the mapping. It is null, with a length of 0, when the
        // mapping failed.
        uint8_t* pointer = nullptr;
        uint64_t length = 0;
        uint32_t access = 0;
    };
    // Keyed by binding target, so one mapping is remembered for each. The flush and the unmap find
    // it again by naming the target that it was mapped through.
    std::map<GLenum, Mapping> mappings;

private:
    FILE* m_Out = nullptr;
    int m_LastFrame = 0;
    // Frames finished so far, not the number of the one being drawn.
    int m_Frames = 0;
    bool m_EndsAtReadBack = false;
    std::mutex m_Mutex;
};

// Built on first use, so the environment is read at the first call that needs the recorder and not
// when the library is loaded.
Recorder& TheRecorder()
{
    static Recorder recorder;
    return recorder;
}

// The path of the calls whose arguments are all values: each argument becomes one word in the
// order of the call, the record is written, and then the driver is called, recording or not.
template <class F, class... A>
void Forward(Op op, F real, A... arguments)
{
    Recorder& recorder = TheRecorder();
    if (recorder.Recording())
    {
        // The zero at the end keeps the array from being empty for calls such as glFinish, which
        // has no arguments. It is not counted and so not written.
        const uint64_t words[] = {Word(arguments)..., 0};
        recorder.Write(op, words, uint32_t(sizeof...(A)));
    }
    real(arguments...);
}

// The value stays 0 if the driver rejects the query. glGetIntegerv has no wrapper here, so asking
// leaves no trace of its own.
GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Version-3 state is only asked of a version-3 context: asking a 2.0 one sets an error the program
// would see.
bool IsVersion3()
{
    // -1 means not known yet. Without a current context glGetString gives null, so the answer is
    // no for now and the question is asked again next time.
    static int version3 = -1;
    if (version3 < 0)
        if (const GLubyte* version = glGetString(GL_VERSION))
            version3 = std::strncmp(reinterpret_cast<const char*>(version), "OpenGL ES 3", 11) == 0;
    return version3 == 1;
}

// The 0 given for an older context means what it means in version 3 for the states asked here: no
// buffer bound, no row length set.
GLint Version3Integer(GLenum name)
{
    return IsVersion3() ? Integer(name) : 0;
}

// The size of an image in client memory depends on the pixel-store state as well as on its
// dimensions. With GL's default alignment of 4, an RGB row of 5 byte pixels is 15 bytes but the
// next row starts at 16.
uint64_t UnpackedImageBytes(GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type)
{
    if (Version3Integer(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0)
        return 0;  // the pixels come from a buffer: the pointer is an offset
    return ImageBytes(uint32_t(width), uint32_t(height), uint32_t(depth), format, type,
                      uint32_t(Integer(GL_UNPACK_ALIGNMENT)), uint32_t(Version3Integer(GL_UNPACK_ROW_LENGTH)));
}

// Records the client-side vertex arrays the coming draw reads, vertices 0 to `lastVertex`.
void RecordClientArrays(uint32_t lastVertex)
{
    // Asked once, at the first draw, when a context must be current. At most 32 attributes are
    // looked at.
    static const GLint attributes = std::min(Integer(GL_MAX_VERTEX_ATTRIBS), 32);
    for (GLint i = 0; i < attributes; ++i)
    {
        GLint enabled = 0, buffer = 0, size = 0, type = 0, normalized = 0, stride = 0, integer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        // Arrays that lie in a buffer are left out, as the buffer's contents are recorded by the
        // calls that fill it.
        if (enabled == 0 || buffer != 0)
            continue;
        void* pointer = nullptr;
        glGetVertexAttribPointerv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        // On an older context this query would be an error, so the flag stays 0 there.
        if (IsVersion3())
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
        const uint64_t element = uint64_t(size) * ComponentBytes(uint32_t(type));
        // A stride of 0 means tightly packed, so the distance between vertices is then the size of
        // one element.
        const uint64_t step = stride != 0 ? uint64_t(stride) : element;
        const uint64_t words[] = {uint64_t(i), uint64_t(size), uint64_t(type), uint64_t(normalized),
                                  uint64_t(stride), uint64_t(integer)};
        // The last vertex counts with its element and not its full stride, so nothing beyond the
        // program's array is read. Three floats at a stride of 20 up to vertex 3 take 3 * 20 + 12
        // = 72 bytes, not 80.
        TheRecorder().Write(kClientArray, words, 6, pointer, uint64_t(lastVertex) * step + element);
    }
}

// Lets glDrawElements skip mapping the element buffer when every enabled array lies in a buffer
// and nothing has to be measured.
bool AnyClientArray()
{
    static const GLint attributes = std::min(Integer(GL_MAX_VERTEX_ATTRIBS), 32);
    for (GLint i = 0; i < attributes; ++i)
    {
        GLint enabled = 0, buffer = 0;
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        if (enabled != 0 && buffer == 0)
            return true;
    }
    return false;
}

// A type that is neither byte nor short is taken as the 4-byte unsigned int.
uint32_t IndexBytes(GLenum type)
{
    return type == GL_UNSIGNED_BYTE ? 1 : type == GL_UNSIGNED_SHORT ? 2 : 4;
}

// Finds how far into the vertex arrays a draw reaches: indices 0, 1, 2, 2, 1, 3 give 3, so
// vertices 0 to 3 are recorded. A count of 0 gives 0; the callers test for that case beforehand.
uint32_t LastIndex(const void* indices, GLsizei count, GLenum type)
{
    uint32_t last = 0;
    for (GLsizei i = 0; i < count; ++i)
    {
        const uint32_t index = type == GL_UNSIGNED_BYTE    ? static_cast<const uint8_t*>(indices)[i]
                               : type == GL_UNSIGNED_SHORT ? static_cast<const uint16_t*>(indices)[i]
                                                           : static_cast<const uint32_t*>(indices)[i];
        last = std::max(last, index);
    }
    return last;
}

// Client vertex arrays drawn with indices from the bound element buffer: the draw's indices are read
// back from the buffer to find how much of each array the draw reads.
void RecordClientArraysOfBufferedIndices(GLsizei count, GLenum type, uintptr_t offset)
{
    // Only the range the draw reads is mapped: 6 short indices are 12 bytes from the draw's
    // offset.
    const GLsizeiptr bytes = GLsizeiptr(count) * IndexBytes(type);
    // The driver's function is called directly. Through the wrapper this mapping would enter the
    // trace and replace the one remembered for the program.
    const void* indices = GLES_REAL(glMapBufferRange)(GL_ELEMENT_ARRAY_BUFFER, GLintptr(offset), bytes, GL_MAP_READ_BIT);
    // Mapping fails, for example, when the program has the buffer mapped already. The draw itself
    // is still recorded, without its client arrays.
    if (indices == nullptr)
    {
        std::fprintf(stderr, "gles-record: the indices of a draw of client vertex arrays cannot be read\n");
        return;
    }
    // The result is taken before the unmap, which ends the life of the pointer. The unmap in turn
    // must come before the draw, as GL refuses to draw from a buffer mapped this way.
    const uint32_t last = LastIndex(indices, count, type);
    GLES_REAL(glUnmapBuffer)(GL_ELEMENT_ARRAY_BUFFER);
    RecordClientArrays(last);
}

// The counterpart of Forward for calls with data: it only records, and the wrapper calls the
// driver itself. Wrappers test Recording() first, because working out the arguments can cost GL
// queries or a walk over the indices.
template <class... A>
void WriteWords(Op op, const void* data, uint64_t bytes, A... arguments)
{
    const uint64_t words[] = {Word(arguments)..., 0};
    TheRecorder().Write(op, words, uint32_t(sizeof...(A)), data, bytes);
}

// The names are the record's data and their number its one word. A negative count gives no data;
// cast to an unsigned size as it is, it would become an enormous length.
void RecordNames(Op op, GLsizei n, const GLuint* names)
{
    if (TheRecorder().Recording())
        WriteWords(op, names, uint64_t(std::max(n, 0)) * sizeof(GLuint), n);
}

// Joined, each ended by a zero byte.
std::string JoinStrings(GLsizei count, const GLchar* const* strings, const GLint* lengths)
{
    std::string joined;
    for (GLsizei i = 0; i < count; ++i)
    {
        // As in glShaderSource, a missing or negative length means that the string ends at its
        // zero byte. Strings "ab" and "cd" with lengths 1 and -1 become "a", zero, "cd", zero: 5
        // bytes.
        if (lengths != nullptr && lengths[i] >= 0)
            joined.append(strings[i], size_t(lengths[i]));
        else
            joined.append(strings[i]);
        joined.push_back('\0');
    }
    return joined;
}
}  // namespace

// ---- calls whose arguments are all values ----

extern "C" void glActiveTexture(GLenum texture) { Forward(kActiveTexture, GLES_REAL(glActiveTexture), texture); }
// Object names are recorded as the plain numbers the driver gave, here and in the calls below.
// They mean the same objects in a replay only if it is given the same names.
extern "C" void glAttachShader(GLuint program, GLuint shader) { Forward(kAttachShader, GLES_REAL(glAttachShader), program, shader); }
extern "C" void glBindBuffer(GLenum target, GLuint buffer) { Forward(kBindBuffer, GLES_REAL(glBindBuffer), target, buffer); }
extern "C" void glBindFramebuffer(GLenum target, GLuint framebuffer) { Forward(kBindFramebuffer, GLES_REAL(glBindFramebuffer), target, framebuffer); }
extern "C" void glBindRenderbuffer(GLenum target, GLuint renderbuffer) { Forward(kBindRenderbuffer, GLES_REAL(glBindRenderbuffer), target, renderbuffer); }
extern "C" void glBindTexture(GLenum target, GLuint texture) { Forward(kBindTexture, GLES_REAL(glBindTexture), target, texture); }
extern "C" void glBlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha) { Forward(kBlendEquationSeparate, GLES_REAL(glBlendEquationSeparate), modeRGB, modeAlpha); }
extern "C" void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) { Forward(kBlendFuncSeparate, GLES_REAL(glBlendFuncSeparate), sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha); }
extern "C" void glBlendFunc(GLenum sfactor, GLenum dfactor) { Forward(kBlendFunc, GLES_REAL(glBlendFunc), sfactor, dfactor); }
extern "C" void glBlendEquation(GLenum mode) { Forward(kBlendEquation, GLES_REAL(glBlendEquation), mode); }
extern "C" void glBlendColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { Forward(kBlendColor, GLES_REAL(glBlendColor), red, green, blue, alpha); }
extern "C" void glClear(GLbitfield mask) { Forward(kClear, GLES_REAL(glClear), mask); }
extern "C" void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { Forward(kClearColor, GLES_REAL(glClearColor), red, green, blue, alpha); }
extern "C" void glClearDepthf(GLfloat d) { Forward(kClearDepthf, GLES_REAL(glClearDepthf), d); }
extern "C" void glClearStencil(GLint s) { Forward(kClearStencil, GLES_REAL(glClearStencil), s); }
extern "C" void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) { Forward(kColorMask, GLES_REAL(glColorMask), red, green, blue, alpha); }
extern "C" void glCompileShader(GLuint shader) { Forward(kCompileShader, GLES_REAL(glCompileShader), shader); }
extern "C" void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height) { Forward(kCopyTexSubImage2D, GLES_REAL(glCopyTexSubImage2D), target, level, xoffset, yoffset, x, y, width, height); }
extern "C" void glCullFace(GLenum mode) { Forward(kCullFace, GLES_REAL(glCullFace), mode); }
extern "C" void glDepthFunc(GLenum func) { Forward(kDepthFunc, GLES_REAL(glDepthFunc), func); }
extern "C" void glDepthMask(GLboolean flag) { Forward(kDepthMask, GLES_REAL(glDepthMask), flag); }
extern "C" void glDepthRangef(GLfloat n, GLfloat f) { Forward(kDepthRangef, GLES_REAL(glDepthRangef), n, f); }
extern "C" void glDetachShader(GLuint program, GLuint shader) { Forward(kDetachShader, GLES_REAL(glDetachShader), program, shader); }
extern "C" void glDisable(GLenum cap) { Forward(kDisable, GLES_REAL(glDisable), cap); }
extern "C" void glDisableVertexAttribArray(GLuint index) { Forward(kDisableVertexAttribArray, GLES_REAL(glDisableVertexAttribArray), index); }
extern "C" void glEnable(GLenum cap) { Forward(kEnable, GLES_REAL(glEnable), cap); }
extern "C" void glEnableVertexAttribArray(GLuint index) { Forward(kEnableVertexAttribArray, GLES_REAL(glEnableVertexAttribArray), index); }
// A call without arguments leaves a record that is just its header.
extern "C" void glFinish() { Forward(kFinish, GLES_REAL(glFinish)); }
extern "C" void glFlush() { Forward(kFlush, GLES_REAL(glFlush)); }
extern "C" void glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer) { Forward(kFramebufferRenderbuffer, GLES_REAL(glFramebufferRenderbuffer), target, attachment, renderbuffertarget, renderbuffer); }
extern "C" void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) { Forward(kFramebufferTexture2D, GLES_REAL(glFramebufferTexture2D), target, attachment, textarget, texture, level); }
extern "C" void glFrontFace(GLenum mode) { Forward(kFrontFace, GLES_REAL(glFrontFace), mode); }
extern "C" void glGenerateMipmap(GLenum target) { Forward(kGenerateMipmap, GLES_REAL(glGenerateMipmap), target); }
extern "C" void glLinkProgram(GLuint program) { Forward(kLinkProgram, GLES_REAL(glLinkProgram), program); }
// Recorded like any state, and also needed to read the trace: the alignment and row length decide
// how the image data of later records is laid out.
extern "C" void glPixelStorei(GLenum pname, GLint param) { Forward(kPixelStorei, GLES_REAL(glPixelStorei), pname, param); }
extern "C" void glPolygonOffset(GLfloat factor, GLfloat units) { Forward(kPolygonOffset, GLES_REAL(glPolygonOffset), factor, units); }
extern "C" void glRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) { Forward(kRenderbufferStorage, GLES_REAL(glRenderbufferStorage), target, internalformat, width, height); }
extern "C" void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) { Forward(kScissor, GLES_REAL(glScissor), x, y, width, height); }
extern "C" void glStencilFunc(GLenum func, GLint ref, GLuint mask) { Forward(kStencilFunc, GLES_REAL(glStencilFunc), func, ref, mask); }
extern "C" void glStencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask) { Forward(kStencilFuncSeparate, GLES_REAL(glStencilFuncSeparate), face, func, ref, mask); }
extern "C" void glStencilMask(GLuint mask) { Forward(kStencilMask, GLES_REAL(glStencilMask), mask); }
extern "C" void glStencilMaskSeparate(GLenum face, GLuint mask) { Forward(kStencilMaskSeparate, GLES_REAL(glStencilMaskSeparate), face, mask); }
extern "C" void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) { Forward(kStencilOp, GLES_REAL(glStencilOp), fail, zfail, zpass); }
extern "C" void glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) { Forward(kStencilOpSeparate, GLES_REAL(glStencilOpSeparate), face, sfail, dpfail, dppass); }
extern "C" void glTexParameteri(GLenum target, GLenum pname, GLint param) { Forward(kTexParameteri, GLES_REAL(glTexParameteri), target, pname, param); }
// The integer and float forms have separate operations, so each value is replayed through the call
// it came in by.
extern "C" void glTexParameterf(GLenum target, GLenum pname, GLfloat param) { Forward(kTexParameterf, GLES_REAL(glTexParameterf), target, pname, param); }
extern "C" void glUniform1i(GLint location, GLint v0) { Forward(kUniform1i, GLES_REAL(glUniform1i), location, v0); }
extern "C" void glUniform1f(GLint location, GLfloat v0) { Forward(kUniform1f, GLES_REAL(glUniform1f), location, v0); }
extern "C" void glUseProgram(GLuint program) { Forward(kUseProgram, GLES_REAL(glUseProgram), program); }
extern "C" void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) { Forward(kViewport, GLES_REAL(glViewport), x, y, width, height); }
extern "C" void glDeleteShader(GLuint shader) { Forward(kDeleteShader, GLES_REAL(glDeleteShader), shader); }
extern "C" void glDeleteProgram(GLuint program) { Forward(kDeleteProgram, GLES_REAL(glDeleteProgram), program); }
extern "C" void glBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) { Forward(kBlitFramebuffer, GLES_REAL(glBlitFramebuffer), srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter); }
extern "C" void glReadBuffer(GLenum src) { Forward(kReadBuffer, GLES_REAL(glReadBuffer), src); }
extern "C" void glBindBufferRange(GLenum target, GLuint index, GLuint buffer, GLintptr offset, GLsizeiptr size) { Forward(kBindBufferRange, GLES_REAL(glBindBufferRange), target, index, buffer, offset, size); }
extern "C" void glBindBufferBase(GLenum target, GLuint index, GLuint buffer) { Forward(kBindBufferBase, GLES_REAL(glBindBufferBase), target, index, buffer); }
extern "C" void glBindVertexArray(GLuint array) { Forward(kBindVertexArray, GLES_REAL(glBindVertexArray), array); }
extern "C" void glBeginTransformFeedback(GLenum primitiveMode) { Forward(kBeginTransformFeedback, GLES_REAL(glBeginTransformFeedback), primitiveMode); }
extern "C" void glEndTransformFeedback() { Forward(kEndTransformFeedback, GLES_REAL(glEndTransformFeedback)); }
extern "C" void glBindTransformFeedback(GLenum target, GLuint id) { Forward(kBindTransformFeedback, GLES_REAL(glBindTransformFeedback), target, id); }
extern "C" void glUniformBlockBinding(GLuint program, GLuint uniformBlockIndex, GLuint uniformBlockBinding) { Forward(kUniformBlockBinding, GLES_REAL(glUniformBlockBinding), program, uniformBlockIndex, uniformBlockBinding); }
extern "C" void glRenderbufferStorageMultisample(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height) { Forward(kRenderbufferStorageMultisample, GLES_REAL(glRenderbufferStorageMultisample), target, samples, internalformat, width, height); }
extern "C" void glBeginQuery(GLenum target, GLuint id) { Forward(kBeginQuery, GLES_REAL(glBeginQuery), target, id); }
extern "C" void glEndQuery(GLenum target) { Forward(kEndQuery, GLES_REAL(glEndQuery), target); }
extern "C" void glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) { Forward(kVertexAttrib4f, GLES_REAL(glVertexAttrib4f), index, x, y, z, w); }
extern "C" void glSampleCoverage(GLfloat value, GLboolean invert) { Forward(kSampleCoverage, GLES_REAL(glSampleCoverage), value, invert); }
extern "C" void glLineWidth(GLfloat width) { Forward(kLineWidth, GLES_REAL(glLineWidth), width); }
extern "C" void glHint(GLenum target, GLenum mode) { Forward(kHint, GLES_REAL(glHint), target, mode); }
extern "C" void glValidateProgram(GLuint program) { Forward(kValidateProgram, GLES_REAL(glValidateProgram), program); }

// ---- calls with data ----

extern "C" void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name)
{
    // The length includes the closing zero byte, so the data can be used as a C string: a name of
    // 3 letters takes 4 bytes.
    if (TheRecorder().Recording())
        WriteWords(kBindAttribLocation, name, std::strlen(name) + 1, program, index);
    GLES_REAL(glBindAttribLocation)(program, index, name);
}

extern "C" void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    // With a null pointer the call only reserves storage. The record then has no data, but the
    // size is among its words.
    if (TheRecorder().Recording())
        WriteWords(kBufferData, data, uint64_t(size), target, size, usage);
    GLES_REAL(glBufferData)(target, size, data, usage);
}

extern "C" void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    // The bytes are recorded now, as GL also takes its copy during the call and the program may
    // change its memory afterwards.
    if (TheRecorder().Recording())
        WriteWords(kBufferSubData, data, uint64_t(size), target, offset, size);
    GLES_REAL(glBufferSubData)(target, offset, size, data);
}

extern "C" void glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                       GLsizei height, GLint border, GLsizei imageSize, const void* data)
{
    // The caller states the size of compressed data, so the pixel-store state need not be asked.
    if (TheRecorder().Recording())
        WriteWords(kCompressedTexImage2D, data, uint64_t(imageSize), target, level, internalformat, width, height,
                   border, imageSize);
    GLES_REAL(glCompressedTexImage2D)(target, level, internalformat, width, height, border, imageSize, data);
}

extern "C" void glCompressedTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                          GLsizei height, GLenum format, GLsizei imageSize, const void* data)
{
    if (TheRecorder().Recording())
        WriteWords(kCompressedTexSubImage2D, data, uint64_t(imageSize), target, level, xoffset, yoffset, width,
                   height, format, imageSize);
    GLES_REAL(glCompressedTexSubImage2D)(target, level, xoffset, yoffset, width, height, format, imageSize, data);
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels)
{
    // A flat image is measured as one of depth 1. Null pixels, which define a texture without
    // filling it, leave a record without data.
    if (TheRecorder().Recording())
        WriteWords(kTexImage2D, pixels, UnpackedImageBytes(width, height, 1, format, type), target, level,
                   internalformat, width, height, border, format, type);
    GLES_REAL(glTexImage2D)(target, level, internalformat, width, height, border, format, type, pixels);
}

extern "C" void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    if (TheRecorder().Recording())
        WriteWords(kTexSubImage2D, pixels, UnpackedImageBytes(width, height, 1, format, type), target, level,
                   xoffset, yoffset, width, height, format, type);
    GLES_REAL(glTexSubImage2D)(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

extern "C" void glTexImage3D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                             GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels)
{
    // The depth takes part in the size, so that all the layers are recorded and not just the
    // first.
    if (TheRecorder().Recording())
        WriteWords(kTexImage3D, pixels, UnpackedImageBytes(width, height, depth, format, type), target, level,
                   internalformat, width, height, depth, border, format, type);
    GLES_REAL(glTexImage3D)(target, level, internalformat, width, height, depth, border, format, type, pixels);
}

extern "C" void glTexSubImage3D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint zoffset,
                                GLsizei width, GLsizei height, GLsizei depth, GLenum format, GLenum type,
                                const void* pixels)
{
    if (TheRecorder().Recording())
        WriteWords(kTexSubImage3D, pixels, UnpackedImageBytes(width, height, depth, format, type), target, level,
                   xoffset, yoffset, zoffset, width, height, depth, format, type);
    GLES_REAL(glTexSubImage3D)(target, level, xoffset, yoffset, zoffset, width, height, depth, format, type, pixels);
}

extern "C" void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)
{
    if (TheRecorder().Recording())
    {
        // The pieces and their lengths are joined into one block of data. The count goes along as
        // a word, so a reader knows how many zero-ended pieces to expect.
        const std::string joined = JoinStrings(count, string, length);
        WriteWords(kShaderSource, joined.data(), joined.size(), shader, count);
    }
    GLES_REAL(glShaderSource)(shader, count, string, length);
}

// Defines the wrapper of one uniform array call. The data is count * components * element size:
// glUniform3fv with a count of 2 records 2 * 3 * 4 = 24 bytes. A negative count records none and
// is left to the driver to reject.
#define GLES_TRACE_UNIFORM_VECTOR(name, type, components)                                                  \
    extern "C" void gl##name(GLint location, GLsizei count, const type* value)                           \
    {                                                                                                     \
        if (TheRecorder().Recording())                                                                    \
            WriteWords(k##name, value, uint64_t(std::max(count, 0)) * (components) * sizeof(type), location, \
                       count);                                                                            \
        GLES_REAL(gl##name)(location, count, value);                                                      \
    }
// The number of components must agree with the digit in the name, or the record would hold too
// little or read past the program's array.
GLES_TRACE_UNIFORM_VECTOR(Uniform1fv, GLfloat, 1)
GLES_TRACE_UNIFORM_VECTOR(Uniform2fv, GLfloat, 2)
GLES_TRACE_UNIFORM_VECTOR(Uniform3fv, GLfloat, 3)
GLES_TRACE_UNIFORM_VECTOR(Uniform4fv, GLfloat, 4)
GLES_TRACE_UNIFORM_VECTOR(Uniform1iv, GLint, 1)
GLES_TRACE_UNIFORM_VECTOR(Uniform2iv, GLint, 2)
GLES_TRACE_UNIFORM_VECTOR(Uniform3iv, GLint, 3)
GLES_TRACE_UNIFORM_VECTOR(Uniform4iv, GLint, 4)
#undef GLES_TRACE_UNIFORM_VECTOR

extern "C" void glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    // A matrix is 9 floats, 36 bytes. Transpose follows the count among the words, as in the call.
    if (TheRecorder().Recording())
        WriteWords(kUniformMatrix3fv, value, uint64_t(std::max(count, 0)) * 9 * sizeof(GLfloat), location, count,
                   transpose);
    GLES_REAL(glUniformMatrix3fv)(location, count, transpose, value);
}

extern "C" void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    // A matrix is 16 floats here, so two of them make 128 bytes.
    if (TheRecorder().Recording())
        WriteWords(kUniformMatrix4fv, value, uint64_t(std::max(count, 0)) * 16 * sizeof(GLfloat), location, count,
                   transpose);
    GLES_REAL(glUniformMatrix4fv)(location, count, transpose, value);
}

// The last argument says whether the pointer is client memory (no array buffer bound): the replay
// then takes the array from the client-array record before the draw.
extern "C" void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void* pointer)
{
    // No data goes along, because the length of a client array is not known before a draw. The
    // buffer binding is asked here because GL fixes it for the attribute at this call; a later
    // glBindBuffer does not change it.
    if (TheRecorder().Recording())
        WriteWords(kVertexAttribPointer, nullptr, 0, index, size, type, normalized, stride, pointer,
                   Integer(GL_ARRAY_BUFFER_BINDING) == 0);
    GLES_REAL(glVertexAttribPointer)(index, size, type, normalized, stride, pointer);
}

extern "C" void glVertexAttribIPointer(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    // The integer form has no normalized argument, so its record has one word less than that of
    // the float form.
    if (TheRecorder().Recording())
        WriteWords(kVertexAttribIPointer, nullptr, 0, index, size, type, stride, pointer,
                   Integer(GL_ARRAY_BUFFER_BINDING) == 0);
    GLES_REAL(glVertexAttribIPointer)(index, size, type, stride, pointer);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (TheRecorder().Recording())
    {
        // A draw from vertex 4 with a count of 6 ends at vertex 9, so 0 to 9 are recorded.
        // Starting at 0 keeps the draw's own first index right. An empty draw reads no vertices
        // and records no arrays.
        if (count > 0)
            RecordClientArrays(uint32_t(first + count - 1));
        // Written after the arrays, so that a replay has them in place when it comes to the draw.
        WriteWords(kDrawArrays, nullptr, 0, mode, first, count);
    }
    GLES_REAL(glDrawArrays)(mode, first, count);
}

// The last argument says whether the indices are client memory, recorded as the call's data.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (TheRecorder().Recording())
    {
        // With no element buffer bound the argument is a pointer to the indices; otherwise it is
        // an offset into that buffer.
        const bool clientIndices = Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0;
        // Client indices can be searched in place. Buffered ones have to be read back, which is
        // done only when a client array needs measuring.
        if (clientIndices && count > 0)
            RecordClientArrays(LastIndex(indices, count, type));
        else if (count > 0 && AnyClientArray())
            RecordClientArraysOfBufferedIndices(count, type, reinterpret_cast<uintptr_t>(indices));
        // For client indices the pointer is replaced by null, since an address of this process
        // means nothing to the replay. For buffered ones that word is the offset, and there is no
        // data.
        WriteWords(kDrawElements, clientIndices ? indices : nullptr,
                   clientIndices ? uint64_t(std::max(count, 0)) * IndexBytes(type) : 0, mode, count, type,
                   clientIndices ? nullptr : indices, clientIndices);
    }
    GLES_REAL(glDrawElements)(mode, count, type, indices);
}

// Defines the pair of calls that make and delete names. Making calls the driver first, as the
// names are its output; deleting records the names given before passing them on.
#define GLES_TRACE_NAMES(gen, del)                                                        \
    extern "C" void gl##gen(GLsizei n, GLuint* names)                                   \
    {                                                                                     \
        GLES_REAL(gl##gen)(n, names);                                                     \
        RecordNames(k##gen, n, names);                                                    \
    }                                                                                     \
    extern "C" void gl##del(GLsizei n, const GLuint* names)                             \
    {                                                                                     \
        RecordNames(k##del, n, names);                                                    \
        GLES_REAL(gl##del)(n, names);                                                     \
    }
// Each line pairs the calls of one kind of object. An operation of the same name must exist for
// both, as the macro puts it together from them.
GLES_TRACE_NAMES(GenBuffers, DeleteBuffers)
GLES_TRACE_NAMES(GenFramebuffers, DeleteFramebuffers)
GLES_TRACE_NAMES(GenRenderbuffers, DeleteRenderbuffers)
GLES_TRACE_NAMES(GenTextures, DeleteTextures)
GLES_TRACE_NAMES(GenVertexArrays, DeleteVertexArrays)
GLES_TRACE_NAMES(GenTransformFeedbacks, DeleteTransformFeedbacks)
GLES_TRACE_NAMES(GenQueries, DeleteQueries)
#undef GLES_TRACE_NAMES

// The name made is the last argument: the replay checks that it makes the same.
extern "C" GLuint glCreateProgram()
{
    // The driver is called first because the recorded name is its result.
    const GLuint program = GLES_REAL(glCreateProgram)();
    if (TheRecorder().Recording())
        WriteWords(kCreateProgram, nullptr, 0, program);
    return program;
}

extern "C" GLuint glCreateShader(GLenum type)
{
    // The words are the shader's type and then the name the driver gave.
    const GLuint shader = GLES_REAL(glCreateShader)(type);
    if (TheRecorder().Recording())
        WriteWords(kCreateShader, nullptr, 0, type, shader);
    return shader;
}

extern "C" void glDrawBuffers(GLsizei n, const GLenum* bufs)
{
    // The list of buffers is the record's data and its length the only word.
    if (TheRecorder().Recording())
        WriteWords(kDrawBuffers, bufs, uint64_t(std::max(n, 0)) * sizeof(GLenum), n);
    GLES_REAL(glDrawBuffers)(n, bufs);
}

extern "C" void glInvalidateFramebuffer(GLenum target, GLsizei numAttachments, const GLenum* attachments)
{
    // The core call and the extension below keep separate operations, so a trace replays through
    // the one the program used.
    if (TheRecorder().Recording())
        WriteWords(kInvalidateFramebuffer, attachments, uint64_t(std::max(numAttachments, 0)) * sizeof(GLenum),
                   target, numAttachments);
    GLES_REAL(glInvalidateFramebuffer)(target, numAttachments, attachments);
}

extern "C" void glDiscardFramebufferEXT(GLenum target, GLsizei numAttachments, const GLenum* attachments)
{
    if (TheRecorder().Recording())
        WriteWords(kDiscardFramebufferEXT, attachments, uint64_t(std::max(numAttachments, 0)) * sizeof(GLenum),
                   target, numAttachments);
    GLES_REAL(glDiscardFramebufferEXT)(target, numAttachments, attachments);
}

// The read-back of the last frame keeps its pixels: the replay compares its own with them.
extern "C" void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                             void* pixels)
{
    // The driver is called first: the pixels exist only afterwards, and the record below may copy
    // them.
    GLES_REAL(glReadPixels)(x, y, width, height, format, type, pixels);
    Recorder& recorder = TheRecorder();
    if (recorder.Recording())
    {
        // Pixels are kept for the last frame alone, which spares the trace the images of all the
        // earlier ones. With a pack buffer bound the pointer is an offset and cannot be read. This
        // is asked before FrameEnded, which moves the count on.
        const bool keep = recorder.InLastFrame() && Version3Integer(GL_PIXEL_PACK_BUFFER_BINDING) == 0;
        // The size follows the pack alignment, the one that applies to reading, and not the unpack
        // alignment of the uploads.
        const uint64_t bytes = ImageBytes(uint32_t(width), uint32_t(height), 1, format, type,
                                          uint32_t(Integer(GL_PACK_ALIGNMENT)), 0);
        WriteWords(kReadPixels, keep ? pixels : nullptr, keep ? bytes : 0, x, y, width, height, format, type);
        // The read-back is recorded before the end mark, so it belongs to the frame that it ends.
        if (recorder.EndsAtReadBack())
            recorder.FrameEnded(false);
    }
}

extern "C" void glTransformFeedbackVaryings(GLuint program, GLsizei count, const GLchar* const* varyings,
                                            GLenum bufferMode)
{
    if (TheRecorder().Recording())
    {
        // Varying names have no lengths and end at their zero bytes, so the join gets a null list
        // of lengths.
        const std::string joined = JoinStrings(count, varyings, nullptr);
        WriteWords(kTransformFeedbackVaryings, joined.data(), joined.size(), program, count, bufferMode);
    }
    GLES_REAL(glTransformFeedbackVaryings)(program, count, varyings, bufferMode);
}

extern "C" void glProgramBinary(GLuint program, GLenum binaryFormat, const void* binary, GLsizei length)
{
    // The length is in bytes and the binary is recorded as it stands.
    if (TheRecorder().Recording())
        WriteWords(kProgramBinary, binary, uint64_t(std::max(length, 0)), program, binaryFormat, length);
    GLES_REAL(glProgramBinary)(program, binaryFormat, binary, length);
}

extern "C" void* glMapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    // Mapped first, since the address is the result. Data the program writes through it does not
    // exist yet and is recorded by the flush or the unmap.
    void* pointer = GLES_REAL(glMapBufferRange)(target, offset, length, access);
    Recorder& recorder = TheRecorder();
    if (recorder.Recording())
    {
        WriteWords(kMapBufferRange, nullptr, 0, target, offset, length, access);
        // Replaces whatever was remembered for the target. A failed mapping gets length 0, so that
        // later calls take no data from it.
        recorder.mappings[target] = {static_cast<uint8_t*>(pointer), pointer != nullptr ? uint64_t(length) : 0,
                                     access};
    }
    return pointer;
}

// The flushed bytes are the call's data.
extern "C" void glFlushMappedBufferRange(GLenum target, GLintptr offset, GLsizeiptr length)
{
    Recorder& recorder = TheRecorder();
    if (recorder.Recording())
    {
        // A target without a mapping gets an empty entry here, whose null pointer fails the test
        // below.
        const Recorder::Mapping& mapping = recorder.mappings[target];
        // The offset counts from the start of the mapping, not of the buffer. A flush of 32 bytes
        // at 16 in a mapping of 40 would end at 48, so it is recorded without data rather than
        // read past the end.
        const bool inside = mapping.pointer != nullptr && offset >= 0 && uint64_t(offset + length) <= mapping.length;
        WriteWords(kFlushMappedBufferRange, inside ? mapping.pointer + offset : nullptr,
                   inside ? uint64_t(length) : 0, target, offset, length);
    }
    GLES_REAL(glFlushMappedBufferRange)(target, offset, length);
}

// A mapping written without explicit flushes has all of its bytes as the unmap's data.
extern "C" GLboolean glUnmapBuffer(GLenum target)
{
    Recorder& recorder = TheRecorder();
    if (recorder.Recording())
    {
        // Taken as a copy, because the entry is erased on the next line and its fields are still
        // needed.
        const Recorder::Mapping mapping = recorder.mappings[target];
        recorder.mappings.erase(target);
        // A read-only mapping changed nothing, and one with explicit flushes has recorded its
        // bytes already; both leave an unmap without data.
        const bool whole = (mapping.access & GL_MAP_WRITE_BIT) != 0 && (mapping.access & GL_MAP_FLUSH_EXPLICIT_BIT) == 0;
        // Must come before the driver's unmap, after which the address is no longer valid.
        WriteWords(kUnmapBuffer, whole ? mapping.pointer : nullptr, whole ? mapping.length : 0, target);
    }
    return GLES_REAL(glUnmapBuffer)(target);
}

// ---- EGL ----

namespace
{
// Attributes come in pairs closed by EGL_NONE, and the count starts at 1 for that closing value.
// Width and height with their values make 5 integers, 20 bytes. A null list counts as the closing
// value alone.
uint64_t AttributeBytes(const EGLint* attributes)
{
    uint64_t count = 1;
    for (const EGLint* a = attributes; a != nullptr && *a != EGL_NONE; a += 2)
        count += 2;
    return count * sizeof(EGLint);
}

// A null list is recorded as a single EGL_NONE, which means the same to EGL, so the data is a
// properly closed list in both cases.
void RecordAttributes(Op op, const EGLint* attributes)
{
    static const EGLint none = EGL_NONE;
    if (TheRecorder().Recording())
        TheRecorder().Write(op, nullptr, 0, attributes != nullptr ? attributes : &none,
                            attributes != nullptr ? AttributeBytes(attributes) : sizeof none);
}
}  // namespace

extern "C" EGLBoolean eglChooseConfig(EGLDisplay display, const EGLint* attributes, EGLConfig* configs,
                                      EGLint size, EGLint* count)
{
    // The request is recorded and not the outcome. The display and the resulting handles belong to
    // this process and are left out.
    RecordAttributes(kEglConfig, attributes);
    return GLES_REAL(eglChooseConfig)(display, attributes, configs, size, count);
}

extern "C" EGLSurface eglCreatePbufferSurface(EGLDisplay display, EGLConfig config, const EGLint* attributes)
{
    // The attributes carry the size of the surface, and so the size of the frames drawn to it.
    RecordAttributes(kEglPbuffer, attributes);
    return GLES_REAL(eglCreatePbufferSurface)(display, config, attributes);
}

extern "C" EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share,
                                       const EGLint* attributes)
{
    // Among the attributes is the client version asked for, which decides what calls the context
    // accepts.
    RecordAttributes(kEglContext, attributes);
    return GLES_REAL(eglCreateContext)(display, config, share, attributes);
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    const EGLBoolean swapped = GLES_REAL(eglSwapBuffers)(display, surface);
    // Counted after the swap and whether or not it succeeded. When frames end at the read-back, a
    // swap leaves no record and does not move the count.
    if (!TheRecorder().EndsAtReadBack())
        TheRecorder().FrameEnded(true);
    return swapped;
}

// Functions looked up by name answer with the recorder's own, under their core name or with the
// suffix of an extension.
extern "C" __eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name)
{
    // Programs often fetch GL functions by name; handing them the driver's address would carry
    // their calls past the wrappers. The table is built on the first lookup and only read
    // afterwards.
    static const std::map<std::string, void*> own = [] {
        std::map<std::string, void*> table;
#define GLES_TRACE_OWN(fn) table["gl" #fn] = reinterpret_cast<void*>(&::gl##fn);
        // The two lists name the wrapped calls. A new wrapper has to be in one of them, or a
        // lookup by its name would get the driver's function.
        GLES_TRACE_VALUE_CALLS(GLES_TRACE_OWN)
        GLES_TRACE_DATA_CALLS(GLES_TRACE_OWN)
#undef GLES_TRACE_OWN
        table["glRenderbufferStorageMultisampleEXT"] = reinterpret_cast<void*>(&::glRenderbufferStorageMultisample);
        table["glProgramBinaryOES"] = reinterpret_cast<void*>(&::glProgramBinary);
        return table;
    }();
    const std::string wanted = name != nullptr ? name : "";
    // The exact name comes first, so glDiscardFramebufferEXT finds its own wrapper before any
    // suffix is cut off.
    auto found = own.find(wanted);
    for (const char* suffix : {"OES", "EXT", "KHR", "NV"})
    {
        const size_t length = std::strlen(suffix);
        // glGenVertexArraysOES is cut to glGenVertexArrays and found. A name that is nothing but
        // the suffix is not cut, and once something is found the remaining suffixes are passed
        // over.
        if (found == own.end() && wanted.size() > length && wanted.compare(wanted.size() - length, length, suffix) == 0)
            found = own.find(wanted.substr(0, wanted.size() - length));
    }
    if (found != own.end())
        return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(found->second);
    void* real = RealEglGetProcAddress() != nullptr ? RealEglGetProcAddress()(name) : nullptr;
    // Remembers the names already reported, so a program that looks one up repeatedly gets a
    // single message.
    static std::set<std::string> named;
    // rfind at position 0 tests for a prefix: names in "egl" do not start with "gl" and stay
    // silent, as do the glGet and glIs queries, which change nothing that is drawn. The insert
    // comes last, so only names actually reported are remembered.
    if (real != nullptr && TheRecorder().Recording() && wanted.rfind("gl", 0) == 0 &&
        wanted.rfind("glGet", 0) != 0 && wanted.rfind("glIs", 0) != 0 && named.insert(wanted).second)
        std::fprintf(stderr, "gles-record: not recorded: %s\n", name);
    // The driver's function is still handed out, so the program runs as it would without the
    // recorder; null tells it that the function does not exist.
    return reinterpret_cast<__eglMustCastToProperFunctionPointerType>(real);
}
