#pragma once
// The engine's last frame, kept while views are drawn over a paused engine, so
// that its repaints can draw the views over it again (the framebuffer itself
// is discarded after each present). Current context's objects.

#include <atomic>
#include <cstdint>

class ViewBackdropGLES
{
public:
    ViewBackdropGLES() = default;
    ViewBackdropGLES(const ViewBackdropGLES&) = delete;
    ViewBackdropGLES& operator=(const ViewBackdropGLES&) = delete;

    // Copies the colour of the framebuffer (width x height pixels).
    void Save(uint32_t framebuffer, int width, int height);
    // Draws what was saved over the whole framebuffer; false when nothing of that size was.
    bool Restore(uint32_t framebuffer, int width, int height);
    bool IsSaved() const { return m_Saved; }
    // What was saved is out of date (no GL call; the texture stays for the next save).
    void Forget() { m_Saved = false; }
    // Deletes its GL objects.
    void Release();

private:
    uint32_t m_Texture = 0;
    uint32_t m_Framebuffer = 0;
    uint32_t m_Program = 0;
    int m_Width = 0;
    int m_Height = 0;
    // With a render thread it saves and forgets while the main thread asks for a paused repaint.
    std::atomic<bool> m_Saved{false};
};
