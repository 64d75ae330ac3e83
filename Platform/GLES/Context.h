#pragma once
// OpenGL ES rendering contexts and the sharegroups whose objects (textures,
// buffers, renderbuffers, programs) their members share. A context is current
// on one thread at a time. It gives a renderbuffer the storage of a drawable
// layer and presents such a renderbuffer on the layer's screen.

#include <memory>
#include <string>
#include <vector>

namespace gles
{
class DrawableLayer;
class Sharegroup;

// The interfaces a context can speak.
enum API
{
    kAPIOpenGLES2 = 2,
    kAPIOpenGLES3 = 3,
};

class Context
{
public:
    // A context of the interface, in the sharegroup (a new one when null); null
    // when EGL cannot make it (LastError says why).
    static std::unique_ptr<Context> Create(int api, const std::shared_ptr<Sharegroup>& sharegroup = nullptr);
    static const std::string& LastError();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int GetAPI() const { return m_API; }
    const std::shared_ptr<Sharegroup>& GetSharegroup() const { return m_Sharegroup; }
    // The calling thread's current context, or null.
    static Context* GetCurrent();
    // Null makes no context current; false when EGL refused.
    static bool SetCurrent(Context* context);

    // Gives the renderbuffer bound to GL_RENDERBUFFER the layer's pixel size and
    // colour format (this context must be current). A null layer takes the
    // renderbuffer off the layer it was showing on.
    bool RenderbufferStorageFromDrawable(unsigned target, DrawableLayer* layer);
    // Shows the renderbuffer bound to GL_RENDERBUFFER on the layer that gave it
    // storage: blitted to the layer's window and swapped, or read back into the
    // layer's presented image where the layer has no window (or an observer).
    // GL bindings and state it touches are restored afterwards.
    bool PresentRenderbuffer(unsigned target);

    void* GetEGLContext() const { return m_EGLContext; }
    // The surface EGL binds with this context (a window's, or none).
    void* GetBoundSurface() const { return m_BoundSurface; }
    // The GL behind it speaks OpenGL ES 3 or later (blits, read framebuffers).
    bool HasES3Functions() const { return m_ES3Functions; }

private:
    friend class DrawableLayer;
    Context(int api, void* eglContext, std::shared_ptr<Sharegroup> sharegroup);
    // Makes this context current with the surface (null: none or the fallback).
    bool Bind(void* surface);
    // The framebuffer presents read from, with the renderbuffer attached.
    unsigned PresentFramebuffer(unsigned renderbuffer);
    // A window surface goes away: no context stays bound to it.
    static void ForgetSurface(void* surface);

    int m_API;
    void* m_EGLContext;
    std::shared_ptr<Sharegroup> m_Sharegroup;
    void* m_BoundSurface = nullptr;
    unsigned m_PresentFramebuffer = 0;
    bool m_ES3Functions = false;
    bool m_VersionKnown = false;
};

// The object space shared by its contexts.
class Sharegroup
{
public:
    // Any living member to share with, or null.
    void* AnyMember() const;

private:
    friend class Context;
    void Add(Context* context);
    void Remove(Context* context);
    std::vector<Context*> m_Members;
};
}  // namespace gles
