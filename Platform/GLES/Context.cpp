/*
 * Makes EGL contexts, tracks which one is current on each thread and ties renderbuffers to
 * drawable layers. Every switch to a context goes through Bind, which remembers the surface last
 * used, so a context made current again returns to its window. Sharegroups and the list of all
 * contexts hold plain pointers that the constructor adds and the destructor removes. Storage and
 * present calls start from the renderbuffer bound in GL and find its layer by sharegroup and name,
 * then leave the work to that layer.
 */
#include "Platform/GLES/Context.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/GLES/DrawableLayer.h"
#include "Platform/GLES/EGLConnection.h"

namespace gles
{
namespace
{
// Kept per thread, as EGL's own current context is.
thread_local Context* t_Current = nullptr;
std::string g_LastError;

std::vector<Context*>& AllContexts()
{
    static std::vector<Context*> contexts;
    return contexts;
}

}  // namespace

// ---- Sharegroup ----

void* Sharegroup::AnyMember() const { return m_Members.empty() ? nullptr : m_Members.front()->GetEGLContext(); }

void Sharegroup::Add(Context* context) { m_Members.push_back(context); }

// The group does not own its contexts, while each context holds the group by shared pointer, so no
// ownership cycle arises.
void Sharegroup::Remove(Context* context)
{
    m_Members.erase(std::remove(m_Members.begin(), m_Members.end(), context), m_Members.end());
}

// ---- Context ----

const std::string& Context::LastError() { return g_LastError; }

std::unique_ptr<Context> Context::Create(int api, const std::shared_ptr<Sharegroup>& sharegroup)
{
    g_LastError.clear();
    if (api != kAPIOpenGLES2 && api != kAPIOpenGLES3)
    {
        g_LastError = "no OpenGL ES interface " + std::to_string(api);
        return nullptr;
    }
    EGLConnection& connection = GetEGLConnection();
    if (!connection.IsValid())
    {
        g_LastError = connection.error;
        return nullptr;
    }
    if (api == kAPIOpenGLES3 && !connection.es3Config)
    {
        g_LastError = "the display offers no OpenGL ES 3 configuration";
        return nullptr;
    }
    std::shared_ptr<Sharegroup> group = sharegroup ? sharegroup : std::make_shared<Sharegroup>();
    // One member is enough, since EGL shares objects with every context that member already shares
    // with. A new group has none, and its first context is made with EGL_NO_CONTEXT.
    void* share = group->AnyMember();
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext context = eglCreateContext(connection.display, connection.config,
                                          share != nullptr ? static_cast<EGLContext>(share) : EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        g_LastError = DescribeEGLError("making an OpenGL ES context");
        return nullptr;
    }
    return std::unique_ptr<Context>(new Context(api, context, group));
}

Context::Context(int api, void* eglContext, std::shared_ptr<Sharegroup> sharegroup)
    : m_API(api), m_EGLContext(eglContext), m_Sharegroup(std::move(sharegroup))
{
    m_Sharegroup->Add(this);
    AllContexts().push_back(this);
}

// Framebuffer objects belong to a single context, so this one must be current while its present
// framebuffer is deleted. The caller's context is then put back, or none is left current if it was
// this one. The EGL context is destroyed last, because EGL puts off destroying one that is still
// current.
Context::~Context()
{
    Context* previous = t_Current;
    if (m_PresentFramebuffer != 0 && Bind(m_BoundSurface))
        glDeleteFramebuffers(1, &m_PresentFramebuffer);
    if (previous != this && previous != nullptr)
        SetCurrent(previous);
    else if (t_Current == this)
        SetCurrent(nullptr);
    m_Sharegroup->Remove(this);
    std::vector<Context*>& all = AllContexts();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    eglDestroyContext(GetEGLConnection().display, static_cast<EGLContext>(m_EGLContext));
}

Context* Context::GetCurrent() { return t_Current; }

bool Context::SetCurrent(Context* context)
{
    if (context != nullptr)
        return context->Bind(context->m_BoundSurface);
    if (t_Current == nullptr)
        return true;
    EGLConnection& connection = GetEGLConnection();
    eglMakeCurrent(connection.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    t_Current = nullptr;
    return true;
}

// The remembered surface and the thread's current context change only after EGL has agreed, so a
// refusal leaves both as they were.
bool Context::Bind(void* surface)
{
    if (t_Current == this && m_BoundSurface == surface)
        return true;
    EGLConnection& connection = GetEGLConnection();
    EGLSurface drawable = surface != nullptr ? static_cast<EGLSurface>(surface)
                                             : static_cast<EGLSurface>(connection.fallbackSurface);
    // With neither a window nor a fallback surface, the context is made current without any
    // surface.
    if (drawable == nullptr)
        drawable = EGL_NO_SURFACE;
    if (!eglMakeCurrent(connection.display, drawable, drawable, static_cast<EGLContext>(m_EGLContext)))
    {
        g_LastError = DescribeEGLError("making the context current");
        return false;
    }
    t_Current = this;
    m_BoundSurface = surface;
    // GL answers a version query only while a context is current, so the first successful bind is
    // the earliest moment to ask. The string decides rather than m_API, as a driver may give an ES
    // 3 context when ES 2 was asked for. The prefix has ten characters, so in "OpenGL ES 3.2"
    // index 10 holds the 3.
    if (!m_VersionKnown)
    {
        m_VersionKnown = true;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // "OpenGL ES 3.2 Mesa ...": the major version follows the prefix.
        m_ES3Functions = version != nullptr && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3';
    }
    return true;
}

// Must run before the surface is destroyed: EGL keeps a destroyed surface alive while it is
// current, and a remembered handle would be bound again later.
void Context::ForgetSurface(void* surface)
{
    for (Context* context : AllContexts())
    {
        if (context->m_BoundSurface != surface)
            continue;
        // The context current on this thread is rebound at once; the others just drop the handle
        // and take the fallback when next made current.
        if (t_Current == context)
            context->Bind(nullptr);
        else
            context->m_BoundSurface = nullptr;
    }
}

unsigned Context::PresentFramebuffer(unsigned renderbuffer)
{
    // Made at the first present and kept for the context's life. The caller's framebuffer binding
    // is changed here, so Present saves it beforehand.
    if (m_PresentFramebuffer == 0)
        glGenFramebuffers(1, &m_PresentFramebuffer);
    // Bound for reading alone where GL can: the draw framebuffer stays as the frame left it, and the
    // renderer is spared switching its target away and back each present.
    const GLenum target = m_ES3Functions ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
    glBindFramebuffer(target, m_PresentFramebuffer);
    // Attached anew each time: a renderbuffer name may have been deleted and made again.
    glFramebufferRenderbuffer(target, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    return m_PresentFramebuffer;
}

bool Context::RenderbufferStorageFromDrawable(unsigned target, DrawableLayer* layer)
{
    if (t_Current != this || target != GL_RENDERBUFFER)
        return false;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    if (renderbuffer == 0)
        return false;
    // A renderbuffer shows on one layer at a time, so moving it from layer A to layer B first
    // clears A's record. Renderbuffer names are unique just within a sharegroup, hence the lookup
    // by both.
    DrawableLayer* holder = FindLayerWithStorage(m_Sharegroup.get(), static_cast<unsigned>(renderbuffer));
    if (holder != nullptr && holder != layer)
        holder->DetachStorage();
    if (layer == nullptr)
        return true;
    return layer->AttachStorage(*this, static_cast<unsigned>(renderbuffer));
}

bool Context::PresentRenderbuffer(unsigned target)
{
    if (t_Current != this || target != GL_RENDERBUFFER)
        return false;
    GLint renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    DrawableLayer* layer = FindLayerWithStorage(m_Sharegroup.get(), static_cast<unsigned>(renderbuffer));
    return layer != nullptr && layer->Present(*this);
}
}  // namespace gles
