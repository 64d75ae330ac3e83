/*
 * Works out a scale factor and a reference pixels per unit and passes them to the canvas on the
 * same object. OnEnable finds the canvas and applies the values at once, and Update repeats this
 * through Handle, so changed settings or a resized screen are picked up without any notification.
 * Handle picks one method by render mode and scale mode, and each of those ends in the two Set
 * methods, which compare with the last applied value before writing. OnDisable puts the default
 * values back.
 */
#include "ScriptApi/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(ZelvoEngine::UI::CanvasScaler, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "CanvasScaler")
{
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::Canvas>()));
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Layout/Canvas Scaler"), 101));
    MANAGED_FIELD(m_UiScaleMode).Private().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ReferencePixelsPerUnit).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ScaleFactor).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ReferenceResolution).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_ScreenMatchMode).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_MatchWidthOrHeight).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_PhysicalUnit).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_FallbackScreenDPI).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_DefaultSpriteDPI).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_DynamicPixelsPerUnit).Protected().Attribute(managed::New<ZelvoEngine::SerializeField>());
    MANAGED_FIELD(m_Canvas).Private();
    MANAGED_FIELD(m_PrevScaleFactor).Private();
    MANAGED_FIELD(m_PrevReferencePixelsPerUnit).Private();
    MANAGED_METHOD(get_uiScaleMode);
    MANAGED_METHOD(set_uiScaleMode);
    MANAGED_METHOD(get_referencePixelsPerUnit);
    MANAGED_METHOD(set_referencePixelsPerUnit);
    MANAGED_METHOD(get_scaleFactor);
    MANAGED_METHOD(set_scaleFactor);
    MANAGED_METHOD(get_referenceResolution);
    MANAGED_METHOD(set_referenceResolution);
    MANAGED_METHOD(get_screenMatchMode);
    MANAGED_METHOD(set_screenMatchMode);
    MANAGED_METHOD(get_matchWidthOrHeight);
    MANAGED_METHOD(set_matchWidthOrHeight);
    MANAGED_METHOD(get_physicalUnit);
    MANAGED_METHOD(set_physicalUnit);
    MANAGED_METHOD(get_fallbackScreenDPI);
    MANAGED_METHOD(set_fallbackScreenDPI);
    MANAGED_METHOD(get_defaultSpriteDPI);
    MANAGED_METHOD(set_defaultSpriteDPI);
    MANAGED_METHOD(get_dynamicPixelsPerUnit);
    MANAGED_METHOD(set_dynamicPixelsPerUnit);
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(Update).Virtual();
    MANAGED_METHOD(Handle).Virtual();
    MANAGED_METHOD(HandleWorldCanvas).Virtual();
    MANAGED_METHOD(HandleConstantPixelSize).Virtual();
    MANAGED_METHOD(HandleScaleWithScreenSize).Virtual();
    MANAGED_METHOD(HandleConstantPhysicalSize).Virtual();
    MANAGED_METHOD(SetScaleFactor);
    MANAGED_METHOD(SetReferencePixelsPerUnit);
}

namespace ZelvoEngine::UI
{
MANAGED_ENUM(CanvasScaler::ScaleMode, kEngineImage, "ZelvoEngine.UI", "CanvasScaler/ScaleMode")
MANAGED_ENUM_NAMES(CanvasScaler::ScaleMode, {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
                   {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize},
                   {"ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize})
MANAGED_ENUM(CanvasScaler::ScreenMatchMode, kEngineImage, "ZelvoEngine.UI", "CanvasScaler/ScreenMatchMode")
MANAGED_ENUM_NAMES(CanvasScaler::ScreenMatchMode, {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
                   {"Expand", CanvasScaler::ScreenMatchMode::Expand}, {"Shrink", CanvasScaler::ScreenMatchMode::Shrink})
MANAGED_ENUM(CanvasScaler::Unit, kEngineImage, "ZelvoEngine.UI", "CanvasScaler/Unit")
MANAGED_ENUM_NAMES(CanvasScaler::Unit, {"Centimeters", CanvasScaler::Unit::Centimeters}, {"Millimeters", CanvasScaler::Unit::Millimeters},
                   {"Inches", CanvasScaler::Unit::Inches}, {"Points", CanvasScaler::Unit::Points}, {"Picas", CanvasScaler::Unit::Picas})

namespace
{
constexpr int32_t kWorldSpaceRenderMode = 2;

// How many of the unit make one inch. The physical mode divides by it, so the result must not be
// zero.
float UnitsPerInch(CanvasScaler::Unit unit)
{
    switch (unit)
    {
    case CanvasScaler::Unit::Centimeters: return 2.54f;
    case CanvasScaler::Unit::Millimeters: return 25.4f;
    case CanvasScaler::Unit::Inches: return 1;
    case CanvasScaler::Unit::Points: return 72;
    case CanvasScaler::Unit::Picas: return 6;
    }
    // Reached only by a value outside the enum, such as a cast integer; it is then treated as
    // inches.
    return 1;
}
}  // namespace

void CanvasScaler::OnEnable()
{
    UIBehaviour::OnEnable();
    // Must come before Handle, which returns at once while there is no canvas.
    m_Canvas = GetComponent<Canvas>();
    Handle();
}

void CanvasScaler::OnDisable()
{
    // These are the values the remembered fields start with. Going through the Set methods keeps
    // those fields in step, so a later enable compares against what was applied here.
    SetScaleFactor(1);
    SetReferencePixelsPerUnit(100);
    UIBehaviour::OnDisable();
}

void CanvasScaler::Update() { Handle(); }

void CanvasScaler::Handle()
{
    // A nested canvas is left alone: only a root canvas is scaled.
    if (!m_Canvas.IsAlive() || !m_Canvas->get_isRootCanvas())
        return;
    // Checked before the scale mode, which therefore has no effect on a world-space canvas.
    if (m_Canvas->get_renderMode() == kWorldSpaceRenderMode)
    {
        HandleWorldCanvas();
        return;
    }
    switch (m_UiScaleMode)
    {
    case ScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
    case ScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
    case ScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
    }
}

void CanvasScaler::HandleWorldCanvas()
{
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize()
{
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize()
{
    const float width = static_cast<float>(Screen::get_width());
    const float height = static_cast<float>(Screen::get_height());
    float scale = 0;
    switch (m_ScreenMatchMode)
    {
    case ScreenMatchMode::MatchWidthOrHeight:
    {
        // The two ratios are blended as logarithms so that twice as large and half as large cancel
        // out. A 1600 by 300 screen against 800 by 600 gives 1 and -1; a match of 0.5 blends them
        // to 0, a scale of 1, where a plain average of 2 and 0.5 would give 1.25. A match of 0
        // follows the width alone and 1 the height alone.
        const float logWidth = std::log2(width / m_ReferenceResolution.x);
        const float logHeight = std::log2(height / m_ReferenceResolution.y);
        const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
        scale = std::pow(2.0f, logWidth + (logHeight - logWidth) * match);
        break;
    }
    case ScreenMatchMode::Expand:
        // The smaller ratio keeps the whole reference area on screen. For 1600 by 900 against 800
        // by 600 the ratios are 2 and 1.5; dividing the screen by 1.5 gives about 1067 by 600
        // units, no less than the reference either way.
        scale = std::min(width / m_ReferenceResolution.x, height / m_ReferenceResolution.y);
        break;
    case ScreenMatchMode::Shrink:
        // The larger ratio keeps the area within the reference. The same screen divided by 2 gives
        // 800 by 450 units, no more than the reference either way.
        scale = std::max(width / m_ReferenceResolution.x, height / m_ReferenceResolution.y);
        break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPhysicalSize()
{
    const float screenDpi = Screen::get_dpi();
    // A density of 0 means the screen doesn't report one, so the fallback setting stands in.
    const float dpi = screenDpi == 0 ? m_FallbackScreenDPI : screenDpi;
    const float unitsPerInch = UnitsPerInch(m_PhysicalUnit);
    // Pixels per chosen unit: at 96 dots per inch with points, 96 / 72 gives about 1.33 pixels for
    // each point.
    SetScaleFactor(dpi / unitsPerInch);
    // Sprites are brought to the same unit: 100 pixels per unit with points and a sprite density
    // of 96 becomes 100 * 72 / 96 = 75.
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * unitsPerInch / m_DefaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float scaleFactor)
{
    // The comparison is exact, so even a tiny change is written, while the per-frame call with
    // unchanged settings stops here.
    if (scaleFactor == m_PrevScaleFactor)
        return;
    if (m_Canvas.IsAlive())
        m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit)
{
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit)
        return;
    if (m_Canvas.IsAlive())
        m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}
}  // namespace ZelvoEngine::UI
