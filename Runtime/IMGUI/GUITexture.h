#pragma once
// GUITexture: a texture shown on top of every camera with a GUI layer, placed
// by its transform's world position and scale in viewport units plus a pixel
// inset, tinted, and always drawn as a nine-slice with pixel borders.

#include <cstdint>
#include <vector>

#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Math/ColorRGBA.h"

class Texture;

class GUITexture : public GUIElement
{
public:
    static constexpr int kClassID = kGUITextureClassID;

    explicit GUITexture(MemoryLabel label) : GUIElement(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    void Draw(const Rectf& cameraPixelRect) override;
    Rectf GetScreenRect(const Rectf& cameraPixelRect) override;
    // The 4 × 4 nine-slice grid in camera pixels (y up), rows from the bottom, whatever the borders.
    void BuildGeometry(const Rectf& cameraPixelRect, const Texture& texture, std::vector<GUIQuadVertex>& vertices);

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);

private:
    // Stored values that are no number or negative borders are taken back to their defaults.
    void ClampStoredFields();

    int32_t m_Texture = 0;
    ColorRGBA m_Color = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    Rectf m_PixelInset = Rectf(0, 0, 0, 0);
    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
};

void RegisterGUITextureClass();
