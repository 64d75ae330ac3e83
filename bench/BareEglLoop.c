/* The floor of a headless frame: a bare EGL loop on Mesa's surfaceless display
 * that, each frame, clears an RGBA8 renderbuffer and a packed depth-stencil
 * buffer of the given size, reads the colour back and swaps a pbuffer of that
 * size. Prints the wall-clock seconds the frames took.
 *
 *     bare-egl-loop <frames> <width> <height>
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

/* The monotonic clock doesn't jump when the system time is set, so the difference of two calls is
   a true duration; a single value means nothing by itself. */
static double Seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/* Returns 1 so that main can report and exit in one statement. The message goes to stderr, which
   leaves stdout with nothing but the seconds. */
static int Fail(const char* what)
{
    fprintf(stderr, "bare-egl-loop: %s\n", what);
    return 1;
}

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: bare-egl-loop <frames> <width> <height>");
    const long frames = strtol(argv[1], NULL, 10);
    const int width = atoi(argv[2]);
    const int height = atoi(argv[3]);
    /* Text that isn't a number parses as 0, so this test turns it away too. */
    if (frames <= 0 || width <= 0 || height <= 0)
        return Fail("frames, width and height must be positive");

    PFNEGLGETPLATFORMDISPLAYEXTPROC getDisplay =
        (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    /* A non-null pointer doesn't prove that the platform is supported, so the display itself is
       tested as well. */
    if (getDisplay == NULL)
        return Fail("no platform displays");
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, NULL);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, NULL, NULL))
        return Fail("no surfaceless display");
    eglBindAPI(EGL_OPENGL_ES_API);
    /* No depth or stencil size is asked for, because the framebuffer object below brings its own. */
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    /* eglChooseConfig succeeds even when nothing matches, so the count has to be tested too. */
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return Fail("no pbuffer configuration");
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(display, surface, surface, context))
        return Fail("no context");

    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(2, renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    /* ES 2 has no combined attachment point, so the packed buffer is attached once for depth and
       once for stencil. */
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    /* Also catches a storage format the driver rejected above, since that renderbuffer is left
       without an image. */
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return Fail("incomplete framebuffer");
    glViewport(0, 0, width, height);

    /* Four-byte pixels meet the default pack alignment of 4, so rows carry no padding and this
       size is exact. */
    unsigned char* pixels = malloc((size_t)width * (size_t)height * 4);
    if (pixels == NULL)
        return Fail("out of memory");
    const double start = Seconds();
    for (long frame = 0; frame < frames; ++frame)
    {
        /* A colour that changes every frame, so no clear can be skipped as unchanged. */
        glClearColor(0.2f, 0.45f, (frame & 1) ? 0.8f : 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        /* Waits for the clear to finish, so its cost falls inside the timed loop. */
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        eglSwapBuffers(display, surface);
    }
    const double elapsed = Seconds() - start;
    const int middle = ((height / 2) * width + width / 2) * 4;
    /* Tests the last frame's blue byte at the centre. The clears write about 179 (0.7) or 204
       (0.8), both above 170. For 4 x 2 pixels, middle is (1 * 4 + 2) * 4 = 24 and blue is byte 26. */
    const int shown = pixels[middle + 2] >= 170;
    free(pixels);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteFramebuffers(1, &framebuffer);
    /* A context or surface that is still current is only marked for deletion, so both are released
       first. */
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    eglTerminate(display);
    if (!shown)
        return Fail("the read-back frame does not show the clear");
    printf("%.6f\n", elapsed);
    return 0;
}
