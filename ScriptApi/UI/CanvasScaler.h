/*
 * Holds the settings of all scale modes side by side, though a given mode reads only some of them.
 * The property setters just store their value; it reaches the canvas at the next Handle, which
 * runs every frame from Update. The steps of Handle are virtual, so a subclass can replace one
 * mode and still use the two Set methods to apply its result.
 */
#pragma once
// ZelvoEngine.UI.CanvasScaler: sets its root canvas's scale factor and reference pixels per unit
// every frame, from a constant factor, the screen size against a reference resolution, or the
// screen's density. It writes to the canvas only when a value changed.
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine
{
class Canvas;
}

namespace ZelvoEngine::UI
{
class CanvasScaler : public UIBehaviour
{
    MANAGED_CLASS(CanvasScaler, UIBehaviour)
public:
    enum class ScaleMode : int32_t
    {
        ConstantPixelSize = 0,
        ScaleWithScreenSize = 1,
        ConstantPhysicalSize = 2,
    };
    enum class ScreenMatchMode : int32_t
    {
        MatchWidthOrHeight = 0,
        Expand = 1,
        Shrink = 2,
    };
    enum class Unit : int32_t
    {
        Centimeters = 0,
        Millimeters = 1,
        Inches = 2,
        Points = 3,
        Picas = 4,
    };

    ScaleMode get_uiScaleMode() const { return m_UiScaleMode; }
    void set_uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
    float get_referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float get_scaleFactor() const { return m_ScaleFactor; }
    // Stores the setting for the constant pixel size mode; SetScaleFactor is the one that writes
    // to the canvas.
    void set_scaleFactor(float value) { m_ScaleFactor = value; }
    Vector2 get_referenceResolution() const { return m_ReferenceResolution; }
    void set_referenceResolution(Vector2 value) { m_ReferenceResolution = value; }
    ScreenMatchMode get_screenMatchMode() const { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
    float get_matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    Unit get_physicalUnit() const { return m_PhysicalUnit; }
    void set_physicalUnit(Unit value) { m_PhysicalUnit = value; }
    float get_fallbackScreenDPI() const { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float get_defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
    void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
    float get_dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnable() override;
    void OnDisable() override;
    virtual void Update();
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    // Passed on unchanged in every mode but the physical one, which converts it to the chosen unit
    // first.
    float m_ReferencePixelsPerUnit = 100;
    float m_ScaleFactor = 1;
    // Both components are divisors when scaling with the screen size, so they must be above zero.
    Vector2 m_ReferenceResolution = Vector2(800, 600);
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Clamped to 0 to 1 where it is used, not when it is set, so the getter can return a value
    // outside that range.
    float m_MatchWidthOrHeight = 0;
    Unit m_PhysicalUnit = Unit::Points;
    float m_FallbackScreenDPI = 96;
    // A divisor in the physical size mode, so it must not be zero.
    float m_DefaultSpriteDPI = 96;
    // The scale factor of a world-space canvas, whatever the scale mode.
    float m_DynamicPixelsPerUnit = 1;

private:
    managed::Ref<Canvas> m_Canvas;
    // The last values applied, not settings. They start at the values OnDisable restores, and a
    // new value equal to them is not written to the canvas.
    float m_PrevScaleFactor = 1;
    float m_PrevReferencePixelsPerUnit = 100;
};
MANAGED_ENUM_DECL(CanvasScaler::ScaleMode)
MANAGED_ENUM_DECL(CanvasScaler::ScreenMatchMode)
MANAGED_ENUM_DECL(CanvasScaler::Unit)
}  // namespace ZelvoEngine::UI
