#pragma once
// An OpenGL ES context without a window, for tests that compile shaders or draw
// off-screen. Tries Mesa's surfaceless platform first, then the default display
// with a small pbuffer. When no EGL display can be had, IsValid() is false and
// Error() says why, so a test can skip.

#include <string>

namespace testsupport {

class HeadlessGLContext {
public:
    HeadlessGLContext();
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool IsValid() const { return m_Context != nullptr; }
    const std::string& Error() const { return m_Error; }

    // Compiles one stage (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER); the info log goes to log.
    bool CompileShader(unsigned stage, const std::string& source, std::string& log);
    // Compiles both stages and links them into a program; the first failure's log goes to log.
    bool CompileAndLink(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);

private:
    bool InitSurfaceless();
    bool InitPbuffer();
    bool CreateContext(void* config);
    void Release();

    void* m_Display = nullptr;
    void* m_Surface = nullptr;
    void* m_Context = nullptr;
    std::string m_Error;
};

}
