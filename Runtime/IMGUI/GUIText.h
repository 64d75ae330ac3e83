#pragma once
// GUIText: a string shown on top of every camera with a GUI layer, placed by
// its transform's position (times the screen size in pixel mode, as viewport
// coordinates otherwise). It keeps no geometry: each draw and each hit
// rectangle asks the text mesh cache for the layout of its current settings.

#include <cstdint>
#include <string>

#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2f.h"

class CachedTextMesh;
class Font;
class Material;

class GUIText : public GUIElement
{
public:
    static constexpr int kClassID = kGUITextClassID;

    explicit GUIText(MemoryLabel label) : GUIElement(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    void Draw(const Rectf& cameraPixelRect) override;
    // In screen pixels of the camera manager's window; empty when there is nothing to show.
    Rectf GetScreenRect(const Rectf& cameraPixelRect) override;

    // The font and material set, each falling back to the built-in default font and its material.
    bool GetFontAndMaterial(Font*& font, Material*& material) const;

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset);
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int32_t anchor);
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int32_t alignment);
    void SetFont(Font* font);
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    ColorRGBA32 GetColor() const { return m_Color; }
    float GetLineSpacing() const { return m_LineSpacing; }
    float GetTabSize() const { return m_TabSize; }
    bool GetRichText() const { return m_RichText; }

private:
    // The cache entry of the current settings with its anchor offset, or null.
    CachedTextMesh* GetTextMesh(Vector2f& anchorOffset) const;
    // Stored values out of range are clamped; values that are no number take their defaults.
    void ClampStoredFields();

    std::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset = Vector2f(0, 0);
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int32_t m_Font = 0;
    int32_t m_Material = 0;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};

void RegisterGUITextClass();
