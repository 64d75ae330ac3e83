#pragma once
// A GL for tests that takes the real one's place in the device's entry-point
// table: every call is logged with its arguments, and the answers a device
// reads (strings, limits, framebuffer status, compile and link results,
// uniforms and attributes of programs, program binaries) are scripted.
// One instance at a time; it installs itself and restores the real GL when it goes.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>

namespace testsupport {

struct GLCall
{
    std::string name;
    std::vector<double> args;

    // "glEnable(3042)"; float arguments as written by %g.
    std::string Text() const;
};

class RecordingGL
{
public:
    struct Uniform
    {
        std::string name; // as the GL reports it, e.g. "_Colors[0]"
        GLint size = 1;
        GLenum type = GL_FLOAT_VEC4;
        GLint location = 0; // element i of an array is at location + i
        GLint blockIndex = -1;  // the uniform block holding it, -1 for none
        GLint blockOffset = -1; // its byte offset inside the block
    };

    struct UniformBlock
    {
        GLuint index = 0;
        GLint size = 0;
    };

    struct Attribute
    {
        std::string name;
        GLint location = 0;
    };

    RecordingGL();
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    static RecordingGL& Active();

    // Scripted answers.
    std::string renderer = "Recording Renderer";
    std::string vendor = "Recording Vendor";
    std::string version = "OpenGL ES 2.0 Recording 1.0";
    std::string extensions;
    bool nullExtensions = false;             // glGetString(GL_EXTENSIONS) answers null
    std::map<GLenum, GLint> integers;        // glGetIntegerv; 0 for others
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    std::set<std::string> missingFunctions;  // names the function lookup answers null for
    bool compileSucceeds = true;
    bool linkSucceeds = true;
    std::string infoLog;                     // shader and program info logs
    std::vector<Uniform> uniforms;           // active uniforms of every program
    std::vector<Attribute> attributes;       // active attributes of every program
    std::map<std::string, UniformBlock> uniformBlocks; // uniform blocks of every program, by name
    std::vector<uint8_t> programBinary;      // what glGetProgramBinaryOES hands out
    GLenum programBinaryFormat = 0x1234;
    bool programBinaryLinks = true;          // whether a loaded binary reports linked
    bool mapSucceeds = true;                 // glMapBufferOES and glMapBufferRangeEXT hand out memory
    std::vector<uint8_t> mappedMemory = std::vector<uint8_t>(1 << 20); // what a mapping points into

    const std::vector<GLCall>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    size_t Count(const std::string& name) const;
    std::vector<GLCall> CallsNamed(const std::string& name) const;
    // Every call's Text(), in order.
    std::vector<std::string> Texts() const;

    // Used by the recording functions.
    void Record(const char* name, std::vector<double> args);
    GLuint NextName() { return ++m_LastName; }
    bool ProgramLinked(GLuint program) const;
    void SetProgramLinked(GLuint program, bool linked) { m_Linked[program] = linked; }

private:
    std::vector<GLCall> m_Calls;
    GLuint m_LastName = 0;
    std::map<GLuint, bool> m_Linked;
};

}
