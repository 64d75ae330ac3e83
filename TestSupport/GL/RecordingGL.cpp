/*
 * Plays the part of an OpenGL ES driver: its functions log their name and numeric arguments, and
 * answer from values that a test scripts on a RecordingGL. The constructor makes the object the
 * active one and installs a loader. LoadCore and LoadCoreES3 fill the entry point table, while
 * LookUp serves optional functions by name. Most slots get the generic Recorded::Call, and those
 * whose answers matter get a written function. All of them reach the object through g_Active, so
 * it has to live as long as GL calls are made. The query methods then search the log.
 */
#include "TestSupport/GL/RecordingGL.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"

namespace testsupport {

namespace recordinggl_detail {

// GL entry points are plain functions with no object argument, so they find the recorder here. It
// must be set before any of them runs, and a recorder constructed later takes the place of an
// earlier one.
RecordingGL* g_Active = nullptr;

// Lets a string literal be a template argument, which a plain char pointer to a literal cannot be.
// Each name thus gets its own instantiation of a function, which knows what to log without any
// stored state. The array is public because template argument types need public members.
template <size_t N>
struct FixedName
{
    char text[N];
    constexpr FixedName(const char (&name)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = name[i];
    }
};

// Logged values are doubles, which hold every 32-bit integer exactly, so object names and enums
// can be compared with ==. A pointer becomes 0 rather than being dropped, which keeps the later
// arguments at their usual positions.
template <class T>
double ToNumber(T value)
{
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return double(value);
    else
        return 0.0; // pointers are not logged
}

// Every call that answers nothing of interest: logged, default result.
template <FixedName Name, class Signature>
struct Recorded;

// Splits a GL function pointer type into result and arguments, so that Call has exactly the
// signature its table slot expects. The result is the zero of its type: 0, GL_FALSE or a null
// pointer. Nothing is written through pointer arguments.
template <FixedName Name, class R, class... Args>
struct Recorded<Name, R (*)(Args...)>
{
    static R Call(Args... args)
    {
        g_Active->Record(Name.text, { ToNumber(args)... });
        if constexpr (!std::is_void_v<R>)
            return R();
    }
};

// Follows GL's rule for returned text: at most bufferSize - 1 characters and a terminating zero,
// with a length that leaves the zero out. "abcdef" into a buffer of 4 gives "abc" and length 3.
// Without room or a buffer nothing is written, the length included.
void CopyText(const std::string& text, GLsizei bufferSize, GLsizei* length, GLchar* out)
{
    if (bufferSize <= 0 || out == nullptr)
        return;
    const size_t count = std::min(text.size(), size_t(bufferSize - 1));
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    if (length != nullptr)
        *length = GLsizei(count);
}

const GLubyte* GetString(GLenum name)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetString", { double(name) });
    const std::string* text = nullptr;
    switch (name)
    {
    case GL_RENDERER: text = &gl.renderer; break;
    case GL_VENDOR: text = &gl.vendor; break;
    case GL_VERSION: text = &gl.version; break;
    // nullExtensions scripts a driver that answers null here, which differs from an empty list.
    case GL_EXTENSIONS: text = gl.nullExtensions ? nullptr : &gl.extensions; break;
    default: break;
    }
    // Points into the recorder's own string, so the text is valid only until the test changes that
    // field or the recorder goes away.
    return text != nullptr ? reinterpret_cast<const GLubyte*>(text->c_str()) : nullptr;
}

// Writes one value, looked up by the queried enum; a name the test has not scripted answers 0.
void GetIntegerv(GLenum name, GLint* out)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetIntegerv", { double(name) });
    auto it = gl.integers.find(name);
    *out = it != gl.integers.end() ? it->second : 0;
}

GLenum CheckFramebufferStatus(GLenum target)
{
    g_Active->Record("glCheckFramebufferStatus", { double(target) });
    // One scripted status serves every framebuffer, whichever is bound.
    return g_Active->framebufferStatus;
}

GLuint CreateProgram()
{
    const GLuint name = g_Active->NextName();
    g_Active->Record("glCreateProgram", { double(name) });
    return name;
}

GLuint CreateShader(GLenum type)
{
    // The name is drawn before logging so that the entry can end with it, although the real call
    // has no such argument: a vertex shader named 5 is logged as glCreateShader(35633, 5).
    const GLuint name = g_Active->NextName();
    g_Active->Record("glCreateShader", { double(type), double(name) });
    return name;
}

// Logs the count and the first name only: three names 7, 8 and 9 appear as (3, 7). With a count of
// 0, out is neither written nor read, and the first name is logged as 0.
template <FixedName Name>
void GenNames(GLsizei count, GLuint* out)
{
    for (GLsizei i = 0; i < count; ++i)
        out[i] = g_Active->NextName();
    g_Active->Record(Name.text, { double(count), count > 0 ? double(out[0]) : 0.0 });
}

void GetShaderiv(GLuint shader, GLenum name, GLint* out)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetShaderiv", { double(shader), double(name) });
    // Answers the same for any shader, from the setting at the time of the query and not at the
    // time of compiling.
    if (name == GL_COMPILE_STATUS)
        *out = gl.compileSucceeds ? GL_TRUE : GL_FALSE;
    else if (name == GL_INFO_LOG_LENGTH)
        *out = GLint(gl.infoLog.size() + 1);
    else
        *out = 0;
}

// The outcome is settled per program when it links, so changing linkSucceeds afterwards affects
// later links and not the status of this program.
void LinkProgram(GLuint program)
{
    g_Active->Record("glLinkProgram", { double(program) });
    g_Active->SetProgramLinked(program, g_Active->linkSucceeds);
}

void GetProgramiv(GLuint program, GLenum name, GLint* out)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetProgramiv", { double(program), double(name) });
    switch (name)
    {
    // Link status belongs to the program; the uniform, attribute, log and binary answers below are
    // shared by all programs.
    case GL_LINK_STATUS: *out = gl.ProgramLinked(program) ? GL_TRUE : GL_FALSE; break;
    // GL counts the terminating zero in this length, so an empty log answers 1.
    case GL_INFO_LOG_LENGTH: *out = GLint(gl.infoLog.size() + 1); break;
    case GL_ACTIVE_UNIFORMS: *out = GLint(gl.uniforms.size()); break;
    case GL_ACTIVE_ATTRIBUTES: *out = GLint(gl.attributes.size()); break;
    // The size a caller needs for GetProgramBinary to copy the scripted bytes in full.
    case GL_PROGRAM_BINARY_LENGTH_OES: *out = GLint(gl.programBinary.size()); break;
    default: *out = 0; break;
    }
}

void GetShaderInfoLog(GLuint shader, GLsizei bufferSize, GLsizei* length, GLchar* out)
{
    g_Active->Record("glGetShaderInfoLog", { double(shader) });
    CopyText(g_Active->infoLog, bufferSize, length, out);
}

void GetProgramInfoLog(GLuint program, GLsizei bufferSize, GLsizei* length, GLchar* out)
{
    g_Active->Record("glGetProgramInfoLog", { double(program) });
    CopyText(g_Active->infoLog, bufferSize, length, out);
}

void GetActiveUniform(GLuint program, GLuint index, GLsizei bufferSize, GLsizei* length, GLint* size, GLenum* type,
                      GLchar* name)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetActiveUniform", { double(program), double(index) });
    // An index past the scripted list is logged but leaves the outputs as the caller had them.
    if (index >= gl.uniforms.size())
        return;
    const RecordingGL::Uniform& uniform = gl.uniforms[index];
    CopyText(uniform.name, bufferSize, length, name);
    *size = uniform.size;
    *type = uniform.type;
}

// The scripted location of a uniform name; "name[i]" of an array is its location + i.
GLint LocationOf(const std::string& name)
{
    for (const RecordingGL::Uniform& uniform : g_Active->uniforms)
    {
        // An exact match wins over the array rule for the same entry, so asking for "lights[0]"
        // under that scripted name gives its own location.
        if (uniform.name == name)
            return uniform.location;
        // The base is the scripted name up to its bracket, or all of it. With "lights[0]" at
        // location 5, "lights[2]" has base "lights" and index 2, so it answers 7. The bracket must
        // follow the base directly, which keeps "light" from matching "lighting[1]".
        const std::string base = uniform.name.substr(0, uniform.name.find('['));
        if (name.compare(0, base.size(), base) == 0 && name.size() > base.size() && name[base.size()] == '[')
            return uniform.location + std::atoi(name.c_str() + base.size() + 1);
    }
    // The value GL itself gives for a name that is not an active uniform.
    return -1;
}

GLint GetUniformLocation(GLuint program, const GLchar* name)
{
    g_Active->Record("glGetUniformLocation", { double(program) });
    return LocationOf(name);
}

void GetActiveAttrib(GLuint program, GLuint index, GLsizei bufferSize, GLsizei* length, GLint* size, GLenum* type,
                     GLchar* name)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetActiveAttrib", { double(program), double(index) });
    if (index >= gl.attributes.size())
        return;
    // Scripted attributes carry no type or size of their own; each is reported as a single vec4.
    CopyText(gl.attributes[index].name, bufferSize, length, name);
    *size = 1;
    *type = GL_FLOAT_VEC4;
}

GLint GetAttribLocation(GLuint program, const GLchar* name)
{
    g_Active->Record("glGetAttribLocation", { double(program) });
    // Compares whole names; unlike for uniforms, there is no array rule.
    for (const RecordingGL::Attribute& attribute : g_Active->attributes)
        if (attribute.name == name)
            return attribute.location;
    return -1;
}

// Logs the location, the count and the components of the first element only. A glUniform4fv with
// count 3 therefore gives six arguments, with the first vector in args[2] to args[5]. The values
// pointer must reach at least one whole element, whatever the count.
template <FixedName Name, int Components, class T>
void UniformVector(GLint location, GLsizei count, const T* values)
{
    std::vector<double> args = { double(location), double(count) };
    for (int i = 0; i < Components; ++i)
        args.push_back(double(values[i]));
    g_Active->Record(Name.text, args);
}

// Like UniformVector, but the transpose flag comes third, so the matrix starts at args[3].
// Elements are logged in the order they lie in memory, and only for the first matrix.
template <FixedName Name, int Elements>
void UniformMatrix(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values)
{
    std::vector<double> args = { double(location), double(count), double(transpose) };
    for (int i = 0; i < Elements; ++i)
        args.push_back(double(values[i]));
    g_Active->Record(Name.text, args);
}

void GetProgramBinary(GLuint program, GLsizei bufferSize, GLsizei* length, GLenum* format, void* binary)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glGetProgramBinaryOES", { double(program), double(bufferSize) });
    // Copies no more than the buffer holds, and a negative size counts as 0. Ten scripted bytes
    // into a buffer of 4 give 4 bytes and a length of 4.
    const size_t count = std::min(gl.programBinary.size(), size_t(std::max(bufferSize, 0)));
    std::memcpy(binary, gl.programBinary.data(), count);
    if (length != nullptr)
        *length = GLsizei(count);
    *format = gl.programBinaryFormat;
}

void ProgramBinary(GLuint program, GLenum format, const void* binary, GLint length)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glProgramBinaryOES", { double(program), double(format), double(length) });
    // The binary is accepted only when format, length and bytes all equal the scripted ones. The
    // length is compared first, so memcmp never reads past a shorter binary. A negative length
    // turns into a huge size_t and does not match.
    const bool same = format == gl.programBinaryFormat && size_t(length) == gl.programBinary.size()
        && std::memcmp(binary, gl.programBinary.data(), gl.programBinary.size()) == 0;
    // A refused binary marks the program as not linked, even if it was linked before. Callers
    // learn of it through GL_LINK_STATUS, as the call itself returns nothing.
    gl.SetProgramLinked(program, same && gl.programBinaryLinks);
}

// Hands out the recorder's own memory, so what the caller writes there can be examined by the test
// after unmapping. Any target gets the same block.
void* MapBuffer(GLenum target, GLenum access)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glMapBufferOES", { double(target), double(access) });
    return gl.mapSucceeds ? gl.mappedMemory.data() : nullptr;
}

void* MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glMapBufferRangeEXT", { double(target), double(offset), double(length), double(access) });
    // A range longer than the scripted memory fails like a refused mapping, and so does a negative
    // length, which becomes huge as size_t. The offset is only logged: the pointer is to the start
    // of the block, so the first byte of the range is at index 0.
    if (!gl.mapSucceeds || size_t(length) > gl.mappedMemory.size())
        return nullptr;
    return gl.mappedMemory.data();
}

GLboolean UnmapBuffer(GLenum target)
{
    g_Active->Record("glUnmapBufferOES", { double(target) });
    // GL_TRUE tells the caller that the contents survived the mapping, so there is no need to
    // upload them again.
    return GL_TRUE;
}

// The macro first gives every listed function the generic recorder, typed from the GL header's own
// declaration. The assignments after it replace the slots whose answers matter, so they must stay
// below the list; above it they would be overwritten.
void LoadCore(GlesEntryPoints& table)
{
#define RECORDING_GL_SLOT(name) table.name = &Recorded<"gl" #name, decltype(&::gl##name)>::Call;
    GLES_CORE_FUNCTIONS(RECORDING_GL_SLOT)
#undef RECORDING_GL_SLOT
    table.GetString = &GetString;
    table.GetIntegerv = &GetIntegerv;
    table.CheckFramebufferStatus = &CheckFramebufferStatus;
    table.CreateProgram = &CreateProgram;
    table.CreateShader = &CreateShader;
    table.GenFramebuffers = &GenNames<"glGenFramebuffers">;
    table.GenRenderbuffers = &GenNames<"glGenRenderbuffers">;
    table.GenTextures = &GenNames<"glGenTextures">;
    table.GenBuffers = &GenNames<"glGenBuffers">;
    table.GetShaderiv = &GetShaderiv;
    table.LinkProgram = &LinkProgram;
    table.GetProgramiv = &GetProgramiv;
    table.GetShaderInfoLog = &GetShaderInfoLog;
    table.GetProgramInfoLog = &GetProgramInfoLog;
    table.GetActiveUniform = &GetActiveUniform;
    table.GetUniformLocation = &GetUniformLocation;
    table.GetActiveAttrib = &GetActiveAttrib;
    table.GetAttribLocation = &GetAttribLocation;
    // The element type selects the fv or iv signature and the number the components logged per
    // call; the name has to match the slot, since nothing else ties them together.
    table.Uniform1fv = &UniformVector<"glUniform1fv", 1, GLfloat>;
    table.Uniform2fv = &UniformVector<"glUniform2fv", 2, GLfloat>;
    table.Uniform3fv = &UniformVector<"glUniform3fv", 3, GLfloat>;
    table.Uniform4fv = &UniformVector<"glUniform4fv", 4, GLfloat>;
    table.Uniform1iv = &UniformVector<"glUniform1iv", 1, GLint>;
    table.Uniform2iv = &UniformVector<"glUniform2iv", 2, GLint>;
    table.Uniform3iv = &UniformVector<"glUniform3iv", 3, GLint>;
    table.Uniform4iv = &UniformVector<"glUniform4iv", 4, GLint>;
    table.UniformMatrix3fv = &UniformMatrix<"glUniformMatrix3fv", 9>;
    table.UniformMatrix4fv = &UniformMatrix<"glUniformMatrix4fv", 16>;
}

// Answers like MapBufferRange but logs the name without the EXT suffix, so the log shows whether
// the core or the extension entry point was used.
void* MapBufferRangeES3(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    RecordingGL& gl = *g_Active;
    gl.Record("glMapBufferRange", { double(target), double(offset), double(length), double(access) });
    if (!gl.mapSucceeds || size_t(length) > gl.mappedMemory.size())
        return nullptr;
    return gl.mappedMemory.data();
}

GLboolean UnmapBufferES3(GLenum target)
{
    g_Active->Record("glUnmapBuffer", { double(target) });
    return GL_TRUE;
}

GLuint GetUniformBlockIndex(GLuint program, const GLchar* name)
{
    g_Active->Record("glGetUniformBlockIndex", { double(program) });
    auto it = g_Active->uniformBlocks.find(name);
    // An unscripted block answers GL_INVALID_INDEX, which is what GL gives for a name that is no
    // active block.
    return it != g_Active->uniformBlocks.end() ? it->second.index : GL_INVALID_INDEX;
}

void GetActiveUniformBlockiv(GLuint program, GLuint block, GLenum name, GLint* out)
{
    g_Active->Record("glGetActiveUniformBlockiv", { double(program), double(block), double(name) });
    *out = 0;
    // The blocks are keyed by name while the query comes by index, so all entries are searched.
    // Only the data size is scripted; an unknown block or another property leaves the 0 set above.
    for (const auto& entry : g_Active->uniformBlocks)
        if (entry.second.index == block && name == GL_UNIFORM_BLOCK_DATA_SIZE)
            *out = entry.second.size;
}

void GetActiveUniformsiv(GLuint program, GLsizei count, const GLuint* indices, GLenum name, GLint* out)
{
    g_Active->Record("glGetActiveUniformsiv", { double(program), double(count), double(name) });
    for (GLsizei i = 0; i < count; ++i)
    {
        const std::vector<RecordingGL::Uniform>& uniforms = g_Active->uniforms;
        // An index past the scripted uniforms gets -1 for both block and offset, the values GL
        // uses for a uniform outside any named block. Other properties answer 0.
        const RecordingGL::Uniform* uniform = indices[i] < uniforms.size() ? &uniforms[indices[i]] : nullptr;
        if (name == GL_UNIFORM_BLOCK_INDEX)
            out[i] = uniform != nullptr ? uniform->blockIndex : -1;
        else if (name == GL_UNIFORM_OFFSET)
            out[i] = uniform != nullptr ? uniform->blockOffset : -1;
        else
            out[i] = 0;
    }
}

void LoadCoreES3(GlesEntryPoints& table)
{
#define RECORDING_GL_SLOT(name) table.name = &Recorded<"gl" #name, decltype(&::gl##name)>::Call;
    // As in LoadCore, the generic recorders come first and the written functions replace some of
    // them below. The slots spelled out after this list get the same generic treatment.
    GLES3_CORE_FUNCTIONS(RECORDING_GL_SLOT)
    RECORDING_GL_SLOT(GenQueries)
    RECORDING_GL_SLOT(DeleteQueries)
    RECORDING_GL_SLOT(BeginQuery)
    RECORDING_GL_SLOT(EndQuery)
    RECORDING_GL_SLOT(GetQueryObjectuiv)
    RECORDING_GL_SLOT(GetActiveUniformBlockName)
    RECORDING_GL_SLOT(UniformBlockBinding)
    RECORDING_GL_SLOT(BindBufferBase)
    RECORDING_GL_SLOT(FlushMappedBufferRange)
    RECORDING_GL_SLOT(RenderbufferStorageMultisample)
#undef RECORDING_GL_SLOT
    table.GenVertexArrays = &GenNames<"glGenVertexArrays">;
    table.GenTransformFeedbacks = &GenNames<"glGenTransformFeedbacks">;
    table.MapBufferRange = &MapBufferRangeES3;
    table.UnmapBuffer = &UnmapBufferES3;
    table.GetUniformBlockIndex = &GetUniformBlockIndex;
    table.GetActiveUniformBlockiv = &GetActiveUniformBlockiv;
    table.GetActiveUniformsiv = &GetActiveUniformsiv;
}

// Functions of different signatures share one table as untyped addresses; whoever looks one up
// must cast it back to its exact type before calling it.
struct OptionalFunction
{
    const char* name;
    void* address;
};

// The extension functions on offer. An entry's string is what LookUp compares, while the name
// inside Recorded is what appears in the log, so the two have to be kept equal. A function missing
// from here is reported as unavailable.
const OptionalFunction kOptionalFunctions[] = {
    { "glAlphaFuncQCOM", reinterpret_cast<void*>(&Recorded<"glAlphaFuncQCOM", PFNGLALPHAFUNCQCOMPROC>::Call) },
    { "glDiscardFramebufferEXT",
      reinterpret_cast<void*>(&Recorded<"glDiscardFramebufferEXT", PFNGLDISCARDFRAMEBUFFEREXTPROC>::Call) },
    { "glMapBufferOES", reinterpret_cast<void*>(&MapBuffer) },
    { "glUnmapBufferOES", reinterpret_cast<void*>(&UnmapBuffer) },
    { "glMapBufferRangeEXT", reinterpret_cast<void*>(&MapBufferRange) },
    { "glDrawBuffersNV", reinterpret_cast<void*>(&Recorded<"glDrawBuffersNV", PFNGLDRAWBUFFERSNVPROC>::Call) },
    { "glGetProgramBinaryOES", reinterpret_cast<void*>(&GetProgramBinary) },
    { "glProgramBinaryOES", reinterpret_cast<void*>(&ProgramBinary) },
    { "glRenderbufferStorageMultisampleAPPLE",
      reinterpret_cast<void*>(&Recorded<"glRenderbufferStorageMultisampleAPPLE",
                                        PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>::Call) },
    { "glResolveMultisampleFramebufferAPPLE",
      reinterpret_cast<void*>(&Recorded<"glResolveMultisampleFramebufferAPPLE",
                                        PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>::Call) },
    { "glRenderbufferStorageMultisampleIMG",
      reinterpret_cast<void*>(&Recorded<"glRenderbufferStorageMultisampleIMG",
                                        PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>::Call) },
    { "glFramebufferTexture2DMultisampleIMG",
      reinterpret_cast<void*>(&Recorded<"glFramebufferTexture2DMultisampleIMG",
                                        PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>::Call) },
    { "glRenderbufferStorageMultisampleEXT",
      reinterpret_cast<void*>(&Recorded<"glRenderbufferStorageMultisampleEXT",
                                        PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>::Call) },
    { "glFramebufferTexture2DMultisampleEXT",
      reinterpret_cast<void*>(&Recorded<"glFramebufferTexture2DMultisampleEXT",
                                        PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>::Call) },
};

void* LookUp(const char* name)
{
    // Checked before the table, so a test can take away a function that is otherwise offered.
    // Names in neither place answer null too.
    if (g_Active->missingFunctions.count(name) != 0)
        return nullptr;
    for (const OptionalFunction& function : kOptionalFunctions)
        if (std::strcmp(function.name, name) == 0)
            return function.address;
    return nullptr;
}

// Has static lifetime, so the address given to SetGlesLoader stays valid after a recorder is gone.
const GlesLoader kLoader = { &LoadCore, &LoadCoreES3, &LookUp };

} // namespace recordinggl_detail

using namespace recordinggl_detail;

// Gives a call as readable text, such as "glViewport(0, 0, 64, 32)". %g keeps six significant
// digits, so 1234567 turns into 1.23457e+06; compare args instead of the text when large values
// matter.
std::string GLCall::Text() const
{
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
    {
        char number[32];
        std::snprintf(number, sizeof(number), "%g", args[i]);
        text += (i > 0 ? ", " : "") + std::string(number);
    }
    return text + ")";
}

RecordingGL::RecordingGL()
{
    // Set before the loader is installed, so a function reached through the loader already has an
    // object to log into.
    g_Active = this;
    SetGlesLoader(&kLoader);
}

RecordingGL::~RecordingGL()
{
    // The loader is taken out before g_Active is cleared. The comparison leaves the pointer alone
    // when a newer recorder has taken over.
    SetGlesLoader(nullptr);
    if (g_Active == this)
        g_Active = nullptr;
}

// Call only while a recorder exists, since the pointer is null without one.
RecordingGL& RecordingGL::Active()
{
    return *g_Active;
}

// Appends at the end, so the log keeps the order in which the calls were made.
void RecordingGL::Record(const char* name, std::vector<double> args)
{
    m_Calls.push_back({ name, std::move(args) });
}

// Matches the full name with its "gl" prefix and any suffix: "glMapBufferRange" does not count
// "glMapBufferRangeEXT".
size_t RecordingGL::Count(const std::string& name) const
{
    return size_t(std::count_if(m_Calls.begin(), m_Calls.end(), [&](const GLCall& call) { return call.name == name; }));
}

// Returns copies in call order, which stay as they are when more calls are logged.
std::vector<GLCall> RecordingGL::CallsNamed(const std::string& name) const
{
    std::vector<GLCall> found;
    for (const GLCall& call : m_Calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

std::vector<std::string> RecordingGL::Texts() const
{
    std::vector<std::string> texts;
    for (const GLCall& call : m_Calls)
        texts.push_back(call.Text());
    return texts;
}

bool RecordingGL::ProgramLinked(GLuint program) const
{
    auto it = m_Linked.find(program);
    // A program that was never linked counts as not linked. Using find avoids adding an entry for
    // it.
    return it != m_Linked.end() && it->second;
}

}
