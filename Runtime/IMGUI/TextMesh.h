#pragma once
// TextMesh: a string shown as a mesh in the scene. The component fills a mesh
// of its own from the text mesh cache whenever a property changes or it is
// loaded, scaled by the character size and the font's pixel scale, flipped so
// y points up and placed so that its origin is the text block's anchor point,
// and hands that mesh to the mesh renderer of its game object.

#include <cstdint>
#include <string>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Objects/Component.h"

class Font;
class Mesh;

class TextMesh : public Component
{
public:
    static constexpr int kClassID = kTextMeshClassID;

    explicit TextMesh(MemoryLabel label);
    ~TextMesh() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    // The font set, else the built-in default font.
    Font* GetFont() const;
    // The component's own mesh, made on first use.
    Mesh* GetMesh();
    // Lays the text out again and copies it into the own mesh.
    void ApplyToMesh();
    // Hands the own mesh to the game object's mesh renderer.
    void ApplyToMeshRenderer();

    // Setters regenerate only when the value differs.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    int32_t GetFontID() const { return m_Font; }
    void SetFont(Font* font);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color);

    int16_t GetAnchor() const { return m_Anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    float GetTabSize() const { return m_TabSize; }
    int32_t GetFontSize() const { return m_FontSize; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    bool GetRichText() const { return m_RichText; }
    // Fields that change through serialization only; these let tests and the game set them.
    void SetLayoutFields(int16_t anchor, int16_t alignment, float tabSize, int32_t fontSize, int32_t fontStyle,
                         bool richText);

private:
    // Stored values past their ranges are clamped; values that are no number take their defaults.
    void ClampStoredFields();

    std::string m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_RichText = true;
    int32_t m_Font = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);

    int32_t m_Mesh = 0;
};

// Every live text mesh lays its text out again (after a font's glyph texture was rebuilt).
void RefreshAllTextMeshes();

void RegisterTextMeshClass();
