#pragma once
// An OpenGL ES context without a window, for tests that compile shaders or draw
// off-screen. Tries Mesa's surfaceless platform first, then the default display
// with a small pbuffer. When no EGL display can be had, IsValid() is false and
// Error() says why, for the test's STOP_WITHOUT_GL (TestSupport/RequireGL.h).
//
// A surfaceless context has no complete default framebuffer: with a size
// given, the context binds an offscreen RGBA8 colour and depth-stencil
// framebuffer that stands for the display's.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class HeadlessGLContext {
public:
    struct Options
    {
        // 2 or 3; 0 asks for 3 and falls back to 2.
        int clientVersion = 0;
        // With both above 0, the offscreen framebuffer of that size is made and bound.
        int width = 0;
        int height = 0;
    };

    HeadlessGLContext();
    explicit HeadlessGLContext(const Options& options);
    ~HeadlessGLContext();

    // Mesa's shader cache is switched off for tests, which also leaves its GL
    // without program binary formats. A test program that needs program
    // binaries calls this before its first context: Mesa's cache then goes to a
    // temporary folder of the process, removed at exit.
    static void EnableProgramBinaries();

    // The offscreen framebuffer (0 without one).
    unsigned Framebuffer() const { return m_Framebuffer; }
    // Its RGBA8 colour and depth-stencil renderbuffers (0 without one).
    unsigned ColorRenderbuffer() const { return m_Renderbuffers[0]; }
    unsigned DepthRenderbuffer() const { return m_Renderbuffers[1]; }
    int ClientVersion() const { return m_ClientVersion; }
    // RGBA8 pixels of the bound framebuffer, bottom row first.
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) const;
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool IsValid() const { return m_Context != nullptr; }
    const std::string& Error() const { return m_Error; }

    // Compiles one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER); the info log goes to log.
    bool CompileShader(unsigned stage, const std::string& source, std::string& log);
    // Compiles both stages and links them into a program; the first failure's log goes to log.
    bool CompileAndLink(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);
    // Compiles and links a program that the caller keeps (and deletes), with
    // attribute i bound to location i; 0 on failure, the log in log.
    unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         const std::vector<std::string>& attributes, std::string& log);

private:
    bool InitSurfaceless();
    bool InitPbuffer();
    bool CreateContext(void* config);
    bool CreateFramebuffer(int width, int height);
    void Release();

    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
    int m_ClientVersion = 0;
    unsigned m_Framebuffer = 0;
    unsigned m_Renderbuffers[2] = {0, 0};
    std::string m_Error;
};

}
