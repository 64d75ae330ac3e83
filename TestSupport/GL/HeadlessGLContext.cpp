/*
 * Builds an off-screen OpenGL ES context through EGL and offers shader compiling, linking and
 * pixel reading on it. The constructor sets Mesa's environment, tries InitSurfaceless and then
 * InitPbuffer, and both of them end in CreateContext and eglMakeCurrent. A framebuffer is added
 * when a size was given. A failed step leaves its reason in m_Error, and Release clears the
 * handles, so that a null m_Context marks the object as invalid. The GL methods work on the
 * current context, so they need a valid object on the thread that made it.
 */
#include "TestSupport/GL/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

namespace {

// Read once, by the first PrepareMesaEnvironment; setting it later has no effect.
bool g_ProgramBinaries = false;
std::string g_MesaCacheFolder;

void RemoveMesaCacheFolder()
{
    // The error_code overload reports failure without throwing; an exception leaving an exit
    // handler would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(g_MesaCacheFolder, ignored);
}

// Runs before the process's first EGL display: the driver reads these once.
void PrepareMesaEnvironment()
{
    static bool prepared = false;
    if (prepared)
        return;
    // Set before the work is done, so a failed mkdtemp is not tried again by a later context.
    prepared = true;
    if (!g_ProgramBinaries)
    {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvo-mesa-cache-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. On
    // failure the environment stays as the process got it.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    g_MesaCacheFolder = pattern;
    // The folder string was constructed before this registration, so at exit the handler runs
    // before the string is destroyed.
    std::atexit(&RemoveMesaCacheFolder);
    setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    setenv("MESA_SHADER_CACHE_DIR", g_MesaCacheFolder.c_str(), 1);
}

// eglGetError also resets the stored error, so call this right after the failing call and once
// only. A code of 0x3001 from eglBindAPI reads "eglBindAPI failed (EGL error 0x3001)".
std::string EGLErrorText(const char* what)
{
    char code[16];
    snprintf(code, sizeof(code), "0x%04x", eglGetError());
    return std::string(what) + " failed (EGL error " + code + ")";
}

bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    // Spaces around both the list and the name make the search match whole words: "EGL_KHR_image"
    // is not found in a list that only has "EGL_KHR_image_base".
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

std::string ShaderLog(GLuint shader)
{
    // The reported length counts the terminating zero, so a string of that size has room for all
    // that GL writes. Zero means there is no log, and the read is skipped.
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 0, '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

// The compiled shader, or 0 with its log when it does not compile.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& log)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Taken before the shader can be deleted, and on success too, since a shader that compiles may
    // still carry warnings.
    log = ShaderLog(shader);
    if (compiled == GL_TRUE)
        return shader;
    glDeleteShader(shader);
    return 0;
}

std::string ProgramLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 0, '\0');
    if (length > 0)
        glGetProgramInfoLog(program, length, nullptr, log.data());
    return log;
}

}

HeadlessGLContext::HeadlessGLContext() : HeadlessGLContext(Options())
{
}

HeadlessGLContext::HeadlessGLContext(const Options& options) : m_ClientVersion(options.clientVersion)
{
    PrepareMesaEnvironment();
    // InitPbuffer runs only when the surfaceless attempt failed. It returns without cleaning up
    // after itself, so the Release here frees whatever it had made.
    if (!InitSurfaceless() && !InitPbuffer())
    {
        Release();
        return;
    }
    // Both sizes must be above 0; otherwise no framebuffer is made and the context is still valid.
    // A framebuffer that is not complete makes the whole object invalid.
    if (options.width > 0 && options.height > 0 && !CreateFramebuffer(options.width, options.height))
        Release();
}

void HeadlessGLContext::EnableProgramBinaries()
{
    g_ProgramBinaries = true;
}

bool HeadlessGLContext::CreateFramebuffer(int width, int height)
{
    // Index 0 is the colour buffer and index 1 the depth-stencil buffer, the order the accessors
    // rely on.
    glGenRenderbuffers(2, m_Renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
    // One packed buffer serves both attachment points, because OpenGL ES 2 has no combined
    // depth-stencil attachment.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        m_Error = "the offscreen framebuffer is not complete";
        return false;
    }
    // The initial viewport follows the surface, 16x16 for the pbuffer, so without this line
    // drawing would not cover the framebuffer.
    glViewport(0, 0, width, height);
    return true;
}

std::vector<uint8_t> HeadlessGLContext::ReadPixels(int x, int y, int width, int height) const
{
    // Four bytes a pixel, with the sizes widened before multiplying so that the product is not
    // computed in int: 16x16 gives 1024 bytes.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Rows must follow each other without padding to fit the vector. With an alignment of 8, rows
    // 3 pixels wide would take 16 bytes instead of 12. The setting stays changed in the context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

HeadlessGLContext::~HeadlessGLContext()
{
    Release();
}

// Runs from failed initialisation as well as from the destructor. Clearing m_Display at the end
// makes a second call do nothing, and lets InitPbuffer start afresh after a failed surfaceless
// attempt. m_Error is left alone, so the reason outlives the handles.
void HeadlessGLContext::Release()
{
    if (m_Display == nullptr)
        return;
    EGLDisplay display = static_cast<EGLDisplay>(m_Display);
    // GL objects can only be deleted while their context is current, so this comes before
    // eglMakeCurrent lets go of it.
    if (m_Framebuffer != 0 && m_Context != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(2, m_Renderbuffers);
        m_Framebuffer = 0;
    }
    // A context or surface that is still current is only marked for destruction, so both are made
    // non-current first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context)
        eglDestroyContext(display, static_cast<EGLContext>(m_Context));
    if (m_Surface)
        eglDestroySurface(display, static_cast<EGLSurface>(m_Surface));
    // The display stays initialised: terminating it unloads the driver, and its
    // allocations would then show up as leaks from an unknown module.
    m_Display = m_Surface = m_Context = nullptr;
}

bool HeadlessGLContext::InitSurfaceless()
{
    // Asked without a display, this lists the client extensions. EGL answers null when it has no
    // such list, which HasExtension takes as not found.
    if (!HasExtension(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless"))
    {
        m_Error = "EGL_MESA_platform_surfaceless is not available";
        return false;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
    {
        m_Error = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        m_Error = EGLErrorText("surfaceless display");
        return false;
    }
    // From here on the display is recorded, so the failures below go through Release.
    m_Display = display;
    if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
    {
        m_Error = "EGL_KHR_surfaceless_context is not available";
        Release();
        return false;
    }
    const EGLint attributes[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE };
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0)
        config = nullptr; // configless contexts are fine for compiling and off-screen drawing
    // A context without a config needs its own extension; with neither there is nothing to create
    // one from.
    if (config == nullptr && !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
    {
        m_Error = "no EGL config on the surfaceless display";
        Release();
        return false;
    }
    if (!CreateContext(config) || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(m_Context)))
    {
        // CreateContext has set its own message when it was the one that failed. An empty m_Error
        // therefore means that eglMakeCurrent did.
        if (m_Error.empty())
            m_Error = EGLErrorText("eglMakeCurrent");
        Release();
        return false;
    }
    return true;
}

bool HeadlessGLContext::InitPbuffer()
{
    // Kept so that the messages below can name the reasons of both attempts, joined by "; ".
    std::string surfacelessError = m_Error;
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        m_Error = surfacelessError + "; " + EGLErrorText("default display");
        return false;
    }
    m_Display = display;
    const EGLint attributes[] = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE };
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0)
    {
        m_Error = surfacelessError + "; no pbuffer config on the default display";
        return false;
    }
    const EGLint size[] = { EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE };
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE)
    {
        m_Error = surfacelessError + "; " + EGLErrorText("eglCreatePbufferSurface");
        return false;
    }
    // Stored before the context is made, so that Release also destroys the surface when a later
    // step fails.
    m_Surface = surface;
    if (!CreateContext(config) || !eglMakeCurrent(display, surface, surface, static_cast<EGLContext>(m_Context)))
    {
        m_Error = surfacelessError + "; " + (m_Error.empty() ? EGLErrorText("eglMakeCurrent") : m_Error);
        return false;
    }
    // The surfaceless reason no longer matters once this attempt has worked.
    m_Error.clear();
    return true;
}

// Needs m_Display set. A null config asks for a context without one, which InitSurfaceless allows
// only after checking for the extension. The caller still has to make the context current.
bool HeadlessGLContext::CreateContext(void* config)
{
    EGLDisplay display = static_cast<EGLDisplay>(m_Display);
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        m_Error = EGLErrorText("eglBindAPI");
        return false;
    }
    // OpenGL ES 3 compiles both "#version 100" and "#version 300 es" sources; without a
    // version asked for, 3 is tried first and 2 after it.
    const EGLint versions[2] = { m_ClientVersion != 0 ? m_ClientVersion : 3, 2 };
    for (EGLint version : versions)
    {
        const EGLint attributes[] = { EGL_CONTEXT_CLIENT_VERSION, version, EGL_NONE };
        EGLContext context = eglCreateContext(display, config ? static_cast<EGLConfig>(config) : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context != EGL_NO_CONTEXT)
        {
            m_Context = context;
            return true;
        }
    }
    // Reports the error of the last version tried.
    m_Error = EGLErrorText("eglCreateContext");
    return false;
}

bool HeadlessGLContext::CompileShader(unsigned stage, const std::string& source, std::string& log)
{
    GLuint shader = CompileStage(stage, source, log);
    // GL ignores a delete of shader 0, so the failed case needs no branch. Only the comparison
    // with 0 is used afterwards.
    glDeleteShader(shader);
    return shader != 0;
}

unsigned HeadlessGLContext::LinkProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                        const std::vector<std::string>& attributes, std::string& log)
{
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, log);
    if (vertex == 0)
    {
        log = "vertex: " + log;
        return 0;
    }
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (fragment == 0)
    {
        glDeleteShader(vertex);
        log = "fragment: " + log;
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they must come before glLinkProgram. With {
    // "position", "uv" }, position gets location 0 and uv location 1.
    for (size_t location = 0; location < attributes.size(); ++location)
        glBindAttribLocation(program, GLuint(location), attributes[location].c_str());
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes away together with the program, so
    // the caller has just the program to delete.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
    {
        // Until here log holds the fragment stage's compile log; a successful link leaves it
        // empty.
        log.clear();
        return program;
    }
    log = "link: " + ProgramLog(program);
    glDeleteProgram(program);
    return 0;
}

bool HeadlessGLContext::CompileAndLink(const std::string& vertexSource, const std::string& fragmentSource, std::string& log)
{
    // Without attribute names the linker chooses the locations. Deleting program 0 after a failure
    // does nothing.
    const GLuint program = LinkProgram(vertexSource, fragmentSource, {}, log);
    glDeleteProgram(program);
    return program != 0;
}

}
