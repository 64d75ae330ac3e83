#pragma once
// The layer of a view rendered by OpenGL ES. A context gives one renderbuffer
// the layer's storage (its pixel size: the view's bounds times its scale, in
// the layer's colour format) and presents it: on a window system the layer
// has an EGL window surface on its view's native window, and the renderbuffer
// is blitted to it and swapped; without one (or while an observer listens)
// the frame is read back into the layer's presented image.

#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/UIKit/Layer.h"

namespace gles
{
class Context;
class Sharegroup;

class DrawableLayer : public uikit::Layer
{
public:
    enum ColorFormat
    {
        kColorFormatRGBA8,
        kColorFormatRGB565,
    };

    // A presented frame: RGBA8, top row first unless it says otherwise.
    struct Image
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        // The rows as GL reads them, bottom row first.
        bool bottomRowFirst = false;
    };
    typedef std::function<void(const Image& image, uint64_t frameNumber)> PresentObserver;

    explicit DrawableLayer(uikit::View& view);
    ~DrawableLayer() override;
    // The layer factory of views rendered by OpenGL ES.
    static std::unique_ptr<uikit::Layer> Make(uikit::View& view);

    void SetRetainedBacking(bool retained) { m_RetainedBacking = retained; }
    bool GetRetainedBacking() const { return m_RetainedBacking; }
    void SetColorFormat(ColorFormat format) { m_ColorFormat = format; }
    ColorFormat GetColorFormat() const { return m_ColorFormat; }

    // The view's bounds times its scale, truncated.
    int GetDrawableWidth() const;
    int GetDrawableHeight() const;

    // Whether a renderbuffer holds this layer's storage.
    bool HasStorage() const { return m_StorageRenderbuffer != 0; }
    bool HoldsStorage(const Sharegroup* sharegroup, unsigned renderbuffer) const
    {
        return renderbuffer != 0 && m_StorageSharegroup == sharegroup && m_StorageRenderbuffer == renderbuffer;
    }
    uint64_t GetPresentCount() const { return m_PresentCount; }
    // The last frame read back (empty until one was). Its rows are put top
    // first here, when first asked for: a headless loop that nobody watches
    // then reads each frame back without reordering it.
    const Image& GetPresentedImage() const
    {
        if (m_Presented.bottomRowFirst)
            PutPresentedRowsTopFirst();
        return m_Presented;
    }
    // Hears every presented frame; a window's frames are then read back too. The observer gets
    // the frame as it was read, rows bottom first, so that a frame on its way to a file is not
    // copied again to reorder it.
    void SetPresentObserver(PresentObserver observer) { m_Observer = std::move(observer); }
    // From the observer: the frame just presented goes into `pixels`, without a copy, and the layer
    // reads the next frame into the buffer `pixels` held, which must be of the same size (so that
    // no new memory is touched). The presented image is empty until the next present. False, with
    // nothing swapped, for a buffer of another size.
    bool TakePresentedPixels(std::vector<uint8_t>& pixels);
    // On a window, asked at each present while an observer listens: false spares that frame's
    // read-back, and the observer hears nothing of it. Unset, every frame is read back.
    void SetReadBackWanted(std::function<bool()> wanted) { m_ReadBackWanted = std::move(wanted); }

private:
    friend class Context;
    bool AttachStorage(Context& context, unsigned renderbuffer);
    void DetachStorage();
    bool Present(Context& context);
    void* WindowSurface();
    // Reads the bound read framebuffer into the presented image.
    void ReadBack(int width, int height);
    void PutPresentedRowsTopFirst() const;

    bool m_RetainedBacking = false;
    ColorFormat m_ColorFormat = kColorFormatRGBA8;
    const Sharegroup* m_StorageSharegroup = nullptr;
    unsigned m_StorageRenderbuffer = 0;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
    void* m_WindowSurface = nullptr;
    unsigned long m_SurfaceWindow = 0;
    uint64_t m_PresentCount = 0;
    // The presented image, which each frame is read into, and the buffer its
    // rows are reordered into (the two are then swapped).
    mutable Image m_Presented;
    mutable Image m_ReadBuffer;
    PresentObserver m_Observer;
    std::function<bool()> m_ReadBackWanted;
};

// The layer whose storage the renderbuffer of that sharegroup holds, or null.
DrawableLayer* FindLayerWithStorage(const Sharegroup* sharegroup, unsigned renderbuffer);
}  // namespace gles
