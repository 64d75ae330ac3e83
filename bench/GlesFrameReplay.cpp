// The same-work peer of the player's headless frame: a bare GLES program that plays back a trace
// written by the frame recorder (bench/GlesFrameRecorder.cpp). It makes the EGL display, pbuffer and
// context the player made, plays the calls of the frames before the last once without drawing (the
// resources and state the last frame starts from), then times the last frame's calls played over
// and over: the same clears, draws, uploads, read-back and swap (when the program swapped). Prints the seconds the frames took.
// Fails when an object name or the read-back image differs from the recording.
//
//     gles-frame-replay <trace> <frames>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/GlesTrace.h"

using namespace glestrace;

namespace
{
// One call of the trace, as a view into the buffer that Load filled. It owns nothing, so the
// buffer must outlive it and must not be resized while records are in use.
struct Record
{
    Op op = kOpCount;
    const uint64_t* words = nullptr;
    uint32_t wordCount = 0;
    // Null exactly when the record has no data bytes, so that calls such as glBufferData and
    // glTexImage2D get the null pointer that asks for storage without contents.
    const uint8_t* data = nullptr;
    uint64_t bytes = 0;

    // A word beyond those recorded reads as 0, so a record with too few arguments never reads into
    // its neighbour.
    uint64_t operator[](size_t i) const { return i < wordCount ? words[i] : 0; }
};

// Reads the whole file into `storage`, then walks it and adds one Record for each header. Returns
// false for an unreadable or empty file, an unknown op, a record that runs past the end, or bytes
// left over; `records` may then hold the part walked so far.
bool Load(const char* path, std::vector<uint64_t>& storage, std::vector<Record>& records)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // Rounded up to whole 64-bit words: a file of 41 bytes gets 48 / 8 = 6 words. The word type
    // also gives the buffer the 8-byte alignment that lets the arguments be read in place.
    storage.assign(size_t(size + 7) / 8, 0);
    const bool read = size > 0 && std::fread(storage.data(), 1, size_t(size), file) == size_t(size);
    std::fclose(file);
    if (!read)
        return false;
    const uint8_t* at = reinterpret_cast<const uint8_t*>(storage.data());
    const uint8_t* end = at + size;
    while (at + sizeof(RecordHeader) <= end)
    {
        RecordHeader header;
        std::memcpy(&header, at, sizeof header);
        at += sizeof header;
        const uint64_t wordBytes = uint64_t(header.argumentCount) * 8;
        // The words are checked against the remaining bytes first, so the subtraction in the
        // second check cannot wrap below zero.
        if (header.op >= kOpCount || uint64_t(end - at) < wordBytes ||
            uint64_t(end - at) - wordBytes < PaddedBytes(header.dataBytes))
            return false;
        Record record;
        record.op = Op(header.op);
        record.words = reinterpret_cast<const uint64_t*>(at);
        record.wordCount = header.argumentCount;
        at += wordBytes;
        record.data = header.dataBytes != 0 ? at : nullptr;
        record.bytes = header.dataBytes;
        // Skipping the padding too keeps the next header on an 8-byte boundary. With 2 arguments
        // and 5 data bytes a record takes 16 + 16 + 8 = 40 bytes.
        at += PaddedBytes(header.dataBytes);
        records.push_back(record);
    }
    // Fewer bytes than a header may remain when the loop stops; such a tail means a cut or damaged
    // trace.
    return at == end;
}

// A value call, its arguments converted back to the function's parameter types.
template <class R, class... A, size_t... I>
void CallWithWords(R (*function)(A...), const Record& record, std::index_sequence<I...>)
{
    function(FromWord<A>(record[I])...);
}

// Deduces the parameter types from the function pointer and supplies their indices, so a caller
// passes just the function and the record.
template <class R, class... A>
void CallWithWords(R (*function)(A...), const Record& record)
{
    CallWithWords(function, record, std::index_sequence_for<A...>{});
}

template <class F>
F Extension(const char* name)
{
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

// Plays records against the current context and keeps what must last from one record to the next:
// the bound array buffer, the open buffer mappings and the first failure. A failure does not stop
// play; main looks at `failed` after the untimed records and again after the timed loop.
class Player
{
public:
    bool failed = false;
    std::string failure;
    // Whether the coming frame's read-back is compared with the recorded one (the first and the last
    // timed frame: comparing every frame would time the comparison too), and how far it was.
    bool compareReadBack = false;
    // Starts over at each compared read-back, which is why main copies the first frame's value
    // before the last frame replaces it.
    size_t differingChannels = 0;
    // Stays true once a comparison has taken place, so that zero differences can be told from no
    // comparison at all.
    bool compared = false;

    // Keeps the first reason only, since later failures are often just its consequences.
    void Fail(const std::string& why)
    {
        if (!failed)
            failure = why;
        failed = true;
    }

    // Plays one record; `draw` false leaves out what only fills pixels.
    void Play(const Record& r, bool draw, EGLDisplay display, EGLSurface surface)
    {
        // The other calls that depend on `draw` (draws, read-back and swap) test it in their own
        // cases below. State changes and uploads are played either way, because the last frame
        // builds on them.
        if (!draw && (r.op == kClear || r.op == kBlitFramebuffer || r.op == kFinish))
            return;
        // Noted here because ClientArray has to unbind this buffer and bind it again; the bind
        // itself is still played by the switch.
        if (r.op == kBindBuffer && r[0] == GL_ARRAY_BUFFER)
            m_ArrayBuffer = GLuint(r[1]);
        switch (r.op)
        {
// Makes one case for each name in the header's list, so kViewport calls glViewport with its words.
// A call added to that list needs nothing more here, but one added to the data list needs a case
// of its own: the switch has no default, and an op without a case is passed over silently.
#define GLES_TRACE_PLAY_VALUE(name) \
    case k##name:                   \
        CallWithWords(&::gl##name, r); \
        break;
            GLES_TRACE_VALUE_CALLS(GLES_TRACE_PLAY_VALUE)
#undef GLES_TRACE_PLAY_VALUE
        case kBindAttribLocation:
            // GL reads the name up to its terminator, so the terminator is checked before the
            // pointer is handed over.
            if (EndsInZero(r))
                glBindAttribLocation(GLuint(r[0]), GLuint(r[1]), reinterpret_cast<const GLchar*>(r.data));
            break;
        case kBufferData:
            glBufferData(GLenum(r[0]), GLsizeiptr(r[1]), r.data, GLenum(r[2]));
            break;
        case kBufferSubData:
            glBufferSubData(GLenum(r[0]), GLintptr(r[1]), GLsizeiptr(r[2]), r.data);
            break;
        case kCompressedTexImage2D:
            glCompressedTexImage2D(GLenum(r[0]), GLint(r[1]), GLenum(r[2]), GLsizei(r[3]), GLsizei(r[4]), GLint(r[5]),
                                   GLsizei(r[6]), r.data);
            break;
        case kCompressedTexSubImage2D:
            glCompressedTexSubImage2D(GLenum(r[0]), GLint(r[1]), GLint(r[2]), GLint(r[3]), GLsizei(r[4]),
                                      GLsizei(r[5]), GLenum(r[6]), GLsizei(r[7]), r.data);
            break;
        case kTexImage2D:
            glTexImage2D(GLenum(r[0]), GLint(r[1]), GLint(r[2]), GLsizei(r[3]), GLsizei(r[4]), GLint(r[5]),
                         GLenum(r[6]), GLenum(r[7]), r.data);
            break;
        case kTexSubImage2D:
            glTexSubImage2D(GLenum(r[0]), GLint(r[1]), GLint(r[2]), GLint(r[3]), GLsizei(r[4]), GLsizei(r[5]),
                            GLenum(r[6]), GLenum(r[7]), r.data);
            break;
        case kTexImage3D:
            glTexImage3D(GLenum(r[0]), GLint(r[1]), GLint(r[2]), GLsizei(r[3]), GLsizei(r[4]), GLsizei(r[5]),
                         GLint(r[6]), GLenum(r[7]), GLenum(r[8]), r.data);
            break;
        case kTexSubImage3D:
            glTexSubImage3D(GLenum(r[0]), GLint(r[1]), GLint(r[2]), GLint(r[3]), GLint(r[4]), GLsizei(r[5]),
                            GLsizei(r[6]), GLsizei(r[7]), GLenum(r[8]), GLenum(r[9]), r.data);
            break;
        case kShaderSource:
            ShaderSource(r);
            break;
        case kUniform1fv:
            glUniform1fv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLfloat*>(r.data));
            break;
        case kUniform2fv:
            glUniform2fv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLfloat*>(r.data));
            break;
        case kUniform3fv:
            glUniform3fv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLfloat*>(r.data));
            break;
        case kUniform4fv:
            glUniform4fv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLfloat*>(r.data));
            break;
        case kUniform1iv:
            glUniform1iv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLint*>(r.data));
            break;
        case kUniform2iv:
            glUniform2iv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLint*>(r.data));
            break;
        case kUniform3iv:
            glUniform3iv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLint*>(r.data));
            break;
        case kUniform4iv:
            glUniform4iv(GLint(r[0]), GLsizei(r[1]), reinterpret_cast<const GLint*>(r.data));
            break;
        case kUniformMatrix3fv:
            glUniformMatrix3fv(GLint(r[0]), GLsizei(r[1]), GLboolean(r[2]), reinterpret_cast<const GLfloat*>(r.data));
            break;
        case kUniformMatrix4fv:
            glUniformMatrix4fv(GLint(r[0]), GLsizei(r[1]), GLboolean(r[2]), reinterpret_cast<const GLfloat*>(r.data));
            break;
        case kVertexAttribPointer:
            // A client array's pointer is set from its record before each draw.
            if (r[6] == 0)
                CallWithWords(&::glVertexAttribPointer, r);
            break;
        case kVertexAttribIPointer:
            // The function takes five parameters, words 0 to 4; word 5 is an extra flag for a
            // client array. The float variant above has six parameters, which puts its flag in
            // word 6.
            if (r[5] == 0)
                CallWithWords(&::glVertexAttribIPointer, r);
            break;
        case kClientArray:
            ClientArray(r);
            break;
        case kDrawArrays:
            if (draw)
                CallWithWords(&::glDrawArrays, r);
            break;
        case kDrawElements:
            // Word 4 tells where the indices are: nonzero means they were recorded with the call
            // and are read from the trace, zero means word 3 is an offset into the bound element
            // buffer.
            if (draw)
                glDrawElements(GLenum(r[0]), GLsizei(r[1]), GLenum(r[2]),
                               r[4] != 0 ? static_cast<const void*>(r.data) : FromWord<const void*>(r[3]));
            break;
        case kGenBuffers:
            MakeNames(r, glGenBuffers);
            break;
        case kGenFramebuffers:
            MakeNames(r, glGenFramebuffers);
            break;
        case kGenRenderbuffers:
            MakeNames(r, glGenRenderbuffers);
            break;
        case kGenTextures:
            MakeNames(r, glGenTextures);
            break;
        case kGenVertexArrays:
            MakeNames(r, glGenVertexArrays);
            break;
        case kGenTransformFeedbacks:
            MakeNames(r, glGenTransformFeedbacks);
            break;
        case kGenQueries:
            MakeNames(r, glGenQueries);
            break;
        case kDeleteBuffers:
            glDeleteBuffers(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kDeleteFramebuffers:
            glDeleteFramebuffers(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kDeleteRenderbuffers:
            glDeleteRenderbuffers(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kDeleteTextures:
            glDeleteTextures(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kDeleteVertexArrays:
            glDeleteVertexArrays(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kDeleteTransformFeedbacks:
            glDeleteTransformFeedbacks(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kDeleteQueries:
            glDeleteQueries(GLsizei(r[0]), reinterpret_cast<const GLuint*>(r.data));
            break;
        case kCreateProgram:
            // The call has to be made even though it sits in a condition, as it creates the
            // program that later records refer to by its recorded name.
            if (glCreateProgram() != GLuint(r[0]))
                Fail("a program's name differs from the recording");
            break;
        case kCreateShader:
            if (glCreateShader(GLenum(r[0])) != GLuint(r[1]))
                Fail("a shader's name differs from the recording");
            break;
        case kDrawBuffers:
            glDrawBuffers(GLsizei(r[0]), reinterpret_cast<const GLenum*>(r.data));
            break;
        case kInvalidateFramebuffer:
            glInvalidateFramebuffer(GLenum(r[0]), GLsizei(r[1]), reinterpret_cast<const GLenum*>(r.data));
            break;
        case kDiscardFramebufferEXT:
        {
            // An extension function, looked up on first use and then kept, so the timed frames do
            // not pay for the lookup. Where it is absent the call is left out, since discarding is
            // only a hint that the contents are no longer needed.
            static const auto discard = Extension<PFNGLDISCARDFRAMEBUFFEREXTPROC>("glDiscardFramebufferEXT");
            if (discard != nullptr)
                discard(GLenum(r[0]), GLsizei(r[1]), reinterpret_cast<const GLenum*>(r.data));
            break;
        }
        case kReadPixels:
            if (draw)
                ReadPixels(r);
            break;
        case kTransformFeedbackVaryings:
            TransformFeedbackVaryings(r);
            break;
        case kProgramBinary:
            glProgramBinary(GLuint(r[0]), GLenum(r[1]), r.data, GLsizei(r[2]));
            break;
        case kMapBufferRange:
            // The pointer is kept under its target until the unmap, as the bytes the program wrote
            // there arrive with later flush and unmap records.
            m_Mapped[GLenum(r[0])] = {static_cast<uint8_t*>(glMapBufferRange(GLenum(r[0]), GLintptr(r[1]),
                                                                             GLsizeiptr(r[2]), GLbitfield(r[3]))),
                                      r[2]};
            break;
        case kFlushMappedBufferRange:
            // The data goes in before the flush that publishes it. The flush offset counts from
            // the start of the mapping, not of the buffer, so it serves unchanged as the offset
            // for the copy.
            WriteMapped(GLenum(r[0]), r[1], r);
            glFlushMappedBufferRange(GLenum(r[0]), GLintptr(r[1]), GLsizeiptr(r[2]));
            break;
        case kUnmapBuffer:
            // Must come before glUnmapBuffer, after which the pointer is no longer valid. Erasing
            // the entry makes a later write without a new mapping fail instead of using the old
            // pointer.
            WriteMapped(GLenum(r[0]), 0, r);
            m_Mapped.erase(GLenum(r[0]));
            glUnmapBuffer(GLenum(r[0]));
            break;
        case kFrameEnd:
            // Word 1 is 0 for a frame ended by a read-back, which has nothing to swap.
            if (draw && r[1] != 0)
                eglSwapBuffers(display, surface);
            break;
        // The set-up records are used by main before any play, and kOpCount is no call: Load
        // rejects it.
        case kEglConfig:
        case kEglPbuffer:
        case kEglContext:
        case kOpCount:
            break;
        }
    }

private:
    struct Mapping
    {
        uint8_t* pointer = nullptr;
        uint64_t length = 0;
    };
    // Open mappings by buffer target; GL allows one mapping per buffer, and the records name the
    // target.
    std::map<GLenum, Mapping> m_Mapped;
    // Kept between frames so that repeated read-backs of one size reuse the memory instead of
    // allocating inside the timed loop.
    std::vector<uint8_t> m_Pixels;
    GLuint m_ArrayBuffer = 0;

    // Generates the names and compares them with the recorded ones. Later records carry the
    // recorded names and are played without translation, so a different name would make them reach
    // the wrong object. It also means that a timed frame must delete what it generates: a name
    // still in use is not given out again in the next round.
    template <class Gen>
    void MakeNames(const Record& r, Gen gen)
    {
        const GLsizei n = GLsizei(r[0]);
        std::vector<GLuint> names(size_t(n > 0 ? n : 0));
        gen(n, names.data());
        if (r.bytes < names.size() * sizeof(GLuint) ||
            std::memcmp(names.data(), r.data, names.size() * sizeof(GLuint)) != 0)
            Fail("an object's name differs from the recording");
    }

    // Text data is zero-terminated; a record whose text is not would be read past its end.
    bool EndsInZero(const Record& r)
    {
        if (r.data != nullptr && r.bytes != 0 && r.data[r.bytes - 1] == 0)
            return true;
        Fail("a text in the trace is not terminated");
        return false;
    }

    // The texts of a record, at most `count` of them.
    std::vector<const GLchar*> Strings(const Record& r, uint64_t count)
    {
        std::vector<const GLchar*> strings;
        if (!EndsInZero(r))
            return strings;
        const char* at = reinterpret_cast<const char*>(r.data);
        const char* end = at + r.bytes;
        // The texts lie one after another, each with its own terminator: the bytes "ab", 0, "c", 0
        // give two strings. The check above guarantees that strlen stops within the data, and `at
        // < end` ends the loop when there are fewer texts than `count`.
        for (uint64_t i = 0; i < count && at < end; ++i)
        {
            strings.push_back(at);
            at += std::strlen(at) + 1;
        }
        return strings;
    }

    void ShaderSource(const Record& r)
    {
        const std::vector<const GLchar*> strings = Strings(r, r[1]);
        // The null length array tells GL that each string is zero-terminated. The count is that of
        // the strings found, not the recorded one, so GL never reads beyond the list.
        glShaderSource(GLuint(r[0]), GLsizei(strings.size()), strings.data(), nullptr);
    }

    void TransformFeedbackVaryings(const Record& r)
    {
        const std::vector<const GLchar*> strings = Strings(r, r[1]);
        glTransformFeedbackVaryings(GLuint(r[0]), GLsizei(strings.size()), strings.data(), GLenum(r[2]));
    }

    // Points a vertex attribute straight at the vertices in the trace buffer. GL reads them only
    // at the following draw, so that buffer must stay in place.
    void ClientArray(const Record& r)
    {
        const GLuint bound = m_ArrayBuffer;
        // With an array buffer bound, GL would take the pointer as an offset into that buffer. The
        // binding is put back afterwards because later records rely on it.
        if (bound != 0)
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        if (r[5] != 0)
            glVertexAttribIPointer(GLuint(r[0]), GLint(r[1]), GLenum(r[2]), GLsizei(r[4]), r.data);
        else
            glVertexAttribPointer(GLuint(r[0]), GLint(r[1]), GLenum(r[2]), GLboolean(r[3]), GLsizei(r[4]), r.data);
        if (bound != 0)
            glBindBuffer(GL_ARRAY_BUFFER, bound);
    }

    // Copies a record's bytes to `offset` within the target's mapping. A record without data is no
    // failure, whether or not the target is mapped.
    void WriteMapped(GLenum target, uint64_t offset, const Record& r)
    {
        const Mapping& mapping = m_Mapped[target];
        if (r.data == nullptr)
            return;
        // An unknown target has just been given an empty Mapping by the lookup, so its null
        // pointer is caught here. With a length of 256, 64 bytes at offset 192 still fit, and 65
        // do not.
        if (mapping.pointer == nullptr || offset + r.bytes > mapping.length)
        {
            Fail("a mapped buffer's data does not fit its mapping");
            return;
        }
        std::memcpy(mapping.pointer + offset, r.data, r.bytes);
    }

    // Reads the image in every drawn frame, as the recorded program did, and compares it only when
    // asked.
    void ReadPixels(const Record& r)
    {
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        // The size follows the pack alignment the trace has set: 64 by 64 pixels of RGBA bytes at
        // alignment 4 take 256 * 63 + 256 = 16384 bytes.
        const uint64_t bytes = ImageBytes(uint32_t(r[2]), uint32_t(r[3]), 1, uint32_t(r[4]), uint32_t(r[5]),
                                          uint32_t(alignment), 0);
        m_Pixels.resize(size_t(bytes));
        glReadPixels(GLint(r[0]), GLint(r[1]), GLsizei(r[2]), GLsizei(r[3]), GLenum(r[4]), GLenum(r[5]),
                     m_Pixels.data());
        if (r.data == nullptr || !compareReadBack)
            return;
        compared = true;
        differingChannels = 0;
        // Only the shared length is compared byte by byte; the surplus of the longer image then
        // counts as differing. A recording of 16384 bytes against 16380 read adds 4.
        const size_t common = size_t(r.bytes < bytes ? r.bytes : bytes);
        for (size_t i = 0; i < common; ++i)
            differingChannels += m_Pixels[i] != r.data[i];
        differingChannels += size_t(r.bytes > bytes ? r.bytes - bytes : bytes - r.bytes);
    }
};

// Prints the reason and returns the exit code, so main can report and leave in one statement.
// Inside Player the member of the same name hides it.
int Fail(const std::string& what)
{
    std::fprintf(stderr, "gles-frame-replay: %s\n", what.c_str());
    return 1;
}

// A set-up record that is absent or empty becomes a list holding only the terminator, which asks
// EGL for its defaults. The list is static because the pointer outlives the call.
const EGLint* Attributes(const Record* record)
{
    static const EGLint none = EGL_NONE;
    return record != nullptr && record->data != nullptr ? reinterpret_cast<const EGLint*>(record->data) : &none;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: gles-frame-replay <trace> <frames>");
    // Text that does not begin with a number gives 0 and is refused below.
    const long frames = std::strtol(argv[2], nullptr, 10);
    if (frames <= 0)
        return Fail("the frame count must be positive");
    // Declared beside the records that point into it, and left untouched from here on.
    std::vector<uint64_t> storage;
    std::vector<Record> records;
    if (!Load(argv[1], storage, records))
        return Fail(std::string("cannot read the trace ") + argv[1]);

    // The last frame: the records after the end of the frame before it, through its own end.
    size_t lastEnd = records.size(), frameStart = 0;
    // Searches backwards, with records.size() standing for "not found yet". If frames end at
    // records 3 and 9, lastEnd is 9 and frameStart 4: records 0 to 3 are played once, 4 to 9 are
    // timed. With a single frame, frameStart stays 0 and everything up to its end is timed.
    for (size_t i = records.size(); i-- > 0;)
        if (records[i].op == kFrameEnd)
        {
            if (lastEnd == records.size())
                lastEnd = i;
            else
            {
                frameStart = i + 1;
                break;
            }
        }
    if (lastEnd == records.size())
        return Fail("the trace holds no frame");
    // The EGL set-up the program made before its first GL call.
    const Record* config = nullptr;
    const Record* pbuffer = nullptr;
    const Record* contextAttributes = nullptr;
    // Stops at the first other record after the context's, so a long trace is not scanned to its
    // end.
    for (const Record& record : records)
    {
        if (record.op == kEglConfig)
            config = &record;
        else if (record.op == kEglPbuffer)
            pbuffer = &record;
        else if (record.op == kEglContext)
            contextAttributes = &record;
        else if (contextAttributes != nullptr)
            break;
    }

    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getDisplay == nullptr)
        return Fail("no platform displays");
    // Mesa's surfaceless platform needs no window system; the pbuffer made below serves as the
    // drawing surface.
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return Fail("no surfaceless display");
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLConfig chosen;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, Attributes(config), &chosen, 1, &count) || count < 1)
        return Fail("no configuration like the recording's");
    EGLSurface surface = eglCreatePbufferSurface(display, chosen, Attributes(pbuffer));
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, Attributes(contextAttributes));
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context))
        return Fail("no context like the recording's");

    Player player;
    // Needs the context made current above, and runs in recorded order so that generated names
    // come out as recorded.
    for (size_t i = 0; i < frameStart; ++i)
        player.Play(records[i], false, display, surface);
    // Checked before the clock starts: timing a frame on top of wrong names or missing data would
    // mean nothing.
    if (player.failed)
        return Fail(player.failure);

    size_t firstDifference = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long frame = 0; frame < frames; ++frame)
    {
        // With a single frame the first is also the last, and it is compared once.
        player.compareReadBack = frame == 0 || frame + 1 == frames;
        for (size_t i = frameStart; i <= lastEnd; ++i)
            player.Play(records[i], true, display, surface);
        if (frame == 0)
            firstDifference = player.differingChannels;
    }
    // Taken before the tear-down, so that destroying the context and surface is not counted.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Released first, because EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);
    if (player.failed)
        return Fail(player.failure);
    if (!player.compared)
        return Fail("the recorded frame has no read-back to compare with");
    // Either frame may differ: a wrong first frame shows a bad starting state, a wrong last one
    // shows state drifting over the rounds. The larger count is reported, so 0 and 12 give 12.
    if (firstDifference != 0 || player.differingChannels != 0)
        return Fail("the replayed frame differs from the recording in " +
                    std::to_string(firstDifference > player.differingChannels ? firstDifference
                                                                              : player.differingChannels) +
                    " channel values");
    // The total for all rounds, not for one: 0.250000 after 100 frames is 2.5 ms a frame. Standard
    // output gets a number only when every check has passed.
    std::printf("%.6f\n", elapsed.count());
    return 0;
}
