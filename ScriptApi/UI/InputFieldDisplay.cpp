// What InputField shows: the label text with its composition string, password mask and the window
// that keeps the caret in view; the caret and selection quads drawn by a companion object with its
// own canvas renderer; caret blinking; placing the caret and dragging a selection with the pointer.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/HideFlags.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/Text.h"

namespace ZelvoEngine::UI
{
namespace
{
// Keeps two layouts: the field's own generator measures the whole text, and the text component's
// cached generator measures just the slice between m_DrawStart and m_DrawEnd that is on show.
// UpdateLabel fills the first, chooses the slice, hands it to the text component and asks for a
// geometry rebuild, which reaches UpdateGeometry through Rebuild. Caret and selection indexes
// count in the whole text, so drawing subtracts m_DrawStart and pointer hits add it back. Blinking
// and dragging outside the rect run as coroutines, with one handle apiece that is cleared when the
// loop ends.
constexpr const char* kCaretObjectSuffix = " Input Caret";
constexpr int32_t kScreenSpaceOverlay = 0;

std::u16string_view LabelView(const managed::Ref<managed::String>& text) { return text.IsAlive() ? text->View() : std::u16string_view(); }
// As script code compares rotations: nearly the same turn.
bool SameRotation(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 0.999999f; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// Created on first use. It stays apart from the text component's generator because it must also
// hold characters outside the window, whose widths and lines the draw range and the caret moves
// need.
managed::Ref<TextGenerator> InputField::get_inputTextGenerator()
{
    if (m_InputTextGenerator.IsNull())
        m_InputTextGenerator = managed::New<TextGenerator>();
    return m_InputTextGenerator;
}

void InputField::set_caretBlinkRate(float value)
{
    if (m_CaretBlinkRate == value)
        return;
    m_CaretBlinkRate = value;
    // A running CaretBlink reads the rate anew on its next pass, so this call matters when no
    // coroutine is running yet, for instance when the rate rises from zero.
    if (get_isFocused())
        SetCaretActive();
}

// Drawing is deferred: the registry calls back into Rebuild, so callers may use this in the middle
// of a change.
void InputField::MarkGeometryAsDirty() { CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(managed::Ref<ICanvasElement>(this)); }

void InputField::RegisterTextCallbacks()
{
    if (!m_TextComponent.IsAlive())
        return;
    // The delegates are kept in members so that UnregisterTextCallbacks can hand back the very
    // ones registered here. A change to the text's vertices thus runs both a geometry request and
    // UpdateLabel.
    m_OnTextVerticesDirty = Graphic::DirtyCallback::FromMethod(managed::Ref<InputField>(this), &InputField::MarkGeometryAsDirty);
    m_OnTextVerticesDirtyLabel = Graphic::DirtyCallback::FromMethod(managed::Ref<InputField>(this), &InputField::UpdateLabel);
    m_TextComponent->RegisterDirtyVerticesCallback(m_OnTextVerticesDirty);
    m_TextComponent->RegisterDirtyVerticesCallback(m_OnTextVerticesDirtyLabel);
}

void InputField::UnregisterTextCallbacks()
{
    if (!m_TextComponent.IsAlive())
        return;
    m_TextComponent->UnregisterDirtyVerticesCallback(m_OnTextVerticesDirty);
    m_TextComponent->UnregisterDirtyVerticesCallback(m_OnTextVerticesDirtyLabel);
}

// Builds the string on show: text with composition, masked for passwords, cut to the draw window.
// The order matters: the generator must hold the full string before the window is chosen, and the
// window must be chosen before the string is cut.
void InputField::UpdateLabel()
{
    if (!m_TextComponent.IsAlive() || m_TextComponent->get_font().IsNull() || m_PreventFontCallback)
        return;
    // This reference must outlive the view below, which points into the string's own storage.
    const managed::Ref<managed::String> current = get_text();
    const std::u16string_view text = LabelView(current);
    const managed::Ref<managed::String> compositionString = Input::get_compositionString();
    const std::u16string_view composition = LabelView(compositionString);
    std::u16string fullText;
    if (!composition.empty())
    {
        // The composition is spliced in for display and m_Text stays as it is. With text "abcd",
        // caret 2 and composition "xy", the label is laid out as "abxycd".
        const auto at = static_cast<std::size_t>(std::clamp(m_CaretPos, 0, static_cast<int32_t>(text.size())));
        fullText.append(text.substr(0, at)).append(composition).append(text.substr(at));
    }
    else
    {
        fullText = text;
    }
    // One mask character per UTF-16 unit keeps the length equal to that of the real string, so
    // caret and window indexes mean the same in both.
    std::u16string shown = m_InputType == InputType::Password ? std::u16string(fullText.size(), m_AsteriskChar) : fullText;

    const bool isEmpty = fullText.empty();
    if (m_Placeholder.IsAlive())
        m_Placeholder->set_enabled(isEmpty);
    // Without focus any scrolled window is dropped: the range is reset to the stored text before
    // the code below fits it to the rect.
    if (!get_isFocused())
    {
        m_DrawStart = 0;
        m_DrawEnd = static_cast<int32_t>(LabelView(m_Text).size());
    }
    if (!isEmpty)
    {
        TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(m_TextComponent->get_rectTransform()->get_rect().get_size());
        // Characters that do not fit must be laid out as well, or the range setters could not
        // measure text that is scrolled out of view.
        settings.generateOutOfBounds = true;
        // UpdateLabel is itself a dirty-vertices callback, so the flag turns back a call that
        // arrives while the generator is being filled.
        m_PreventFontCallback = true;
        get_inputTextGenerator()->PopulateWithCache(managed::String::New(shown), settings);
        m_PreventFontCallback = false;
        // The window follows the moving end of the selection, not its anchor, so extending a
        // selection scrolls the text.
        SetDrawRangeToContainCaretPosition(SelectPositionInternal());
        const auto length = static_cast<int32_t>(shown.size());
        // The range may lie beyond the string just built, and substr throws when its start is past
        // the end. Both ends are therefore forced into 0..length with start no greater than end.
        const int32_t start = std::clamp(m_DrawStart, 0, length);
        const int32_t end = std::clamp(std::min(m_DrawEnd, length), start, length);
        shown = shown.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        SetCaretVisible();
    }
    m_TextComponent->set_text(managed::String::New(shown));
    MarkGeometryAsDirty();
}

void InputField::SetDrawRangeToContainCaretPosition(int32_t caretPos)
{
    if (get_multiLine())
        SetMultiLineDrawRange(caretPos);
    else
        SetSingleLineDrawRange(caretPos);
}

// Fits whole characters into the generator's width. A caret before the current end keeps the
// window where it is, or pulls its start back to the caret; a caret at or past the end makes the
// window end at the caret.
void InputField::SetSingleLineDrawRange(int32_t caretPos)
{
    managed::Ref<TextGenerator> generator = get_inputTextGenerator();
    managed::Ref<managed::List<UICharInfo>> chars = generator->get_characters();
    const int32_t visible = std::min(generator->get_characterCountVisible(), chars->get_Count());
    const Vector2 extents = generator->get_rectExtents().get_size();
    float width = extents.x;
    caretPos = std::max(caretPos, 0);
    if (caretPos < m_DrawEnd)
    {
        m_DrawStart = std::clamp(std::min(m_DrawStart, caretPos), 0, std::max(visible, 0));
        m_DrawEnd = visible;
        // Counts forward from the start until the width runs out. With 100 units and characters 30
        // wide, starting at 0, the fourth one takes the rest to -20, so m_DrawEnd becomes 3 and
        // characters 0 to 2 show.
        for (int32_t i = m_DrawStart; i < visible; ++i)
        {
            width -= chars->get_Item(i).charWidth;
            if (width < 0)
            {
                m_DrawEnd = i;
                break;
            }
        }
        return;
    }
    m_DrawEnd = std::min(caretPos, visible);
    m_DrawStart = 0;
    // Counts back from the caret instead. With the same 100 and 30 and the caret at 5, characters
    // 4, 3 and 2 fit and character 1 does not, so the window is 2 to 5.
    for (int32_t i = m_DrawEnd - 1; i >= 0; --i)
    {
        width -= chars->get_Item(i).charWidth;
        if (width < 0)
        {
            m_DrawStart = i + 1;
            break;
        }
    }
}

// The same idea with whole lines and the generator's height. Nothing changes when the generator
// holds no lines, since the line lookups below need at least one.
void InputField::SetMultiLineDrawRange(int32_t caretPos)
{
    managed::Ref<TextGenerator> generator = get_inputTextGenerator();
    managed::Ref<managed::List<UILineInfo>> lines = generator->get_lines();
    const int32_t lineCount = lines->get_Count();
    if (lineCount == 0)
        return;
    float height = std::trunc(generator->get_rectExtents().get_size().y);
    caretPos = std::max(caretPos, 0);
    if (caretPos < m_DrawEnd)
    {
        // A caret above the window pulls the start up to the beginning of the caret's line.
        if (m_DrawStart > caretPos)
            m_DrawStart = LineStart(LineOf(caretPos));
        int32_t startLine = LineOf(m_DrawStart);
        int32_t endLine = startLine;
        m_DrawEnd = LineEnd(startLine);
        height -= static_cast<float>(lines->get_Item(startLine).height);
        while (true)
        {
            if (endLine + 1 < lineCount)
            {
                const float next = static_cast<float>(lines->get_Item(endLine + 1).height);
                if (next > height)
                    break;
                ++endLine;
                m_DrawEnd = LineEnd(endLine);
                height -= next;
            }
            else
            {
                if (startLine <= 0)
                    break;
                const float above = static_cast<float>(lines->get_Item(startLine - 1).height);
                if (above > height)
                    break;
                --startLine;
                m_DrawStart = LineStart(startLine);
                height -= above;
            }
        }
        return;
    }
    const int32_t caretLine = LineOf(caretPos);
    m_DrawEnd = LineEnd(caretLine);
    for (int32_t line = caretLine; line >= 0; --line)
    {
        height -= static_cast<float>(lines->get_Item(line).height);
        if (height < 0)
            break;
        m_DrawStart = LineStart(line);
    }
}

void InputField::Rebuild(CanvasUpdate update)
{
    // The registry passes a phase to Rebuild, and the geometry is made in this one alone; other
    // phases are ignored.
    if (update == CanvasUpdate::LatePreRender)
        UpdateGeometry();
}

// Hands the caret or selection quads to the caret renderer. It is reached from Rebuild and
// directly from CaretBlink, so the caret object is created here on first need.
void InputField::UpdateGeometry()
{
    const int32_t platform = Application::get_platform();
    if ((platform == 8 || platform == 11 || platform == 22) && !m_HideMobileInput)
        return;
    if (m_CaretRenderer.IsNull() && m_TextComponent.IsAlive())
        CreateCaretObject();
    if (m_CaretRenderer.IsNull())
        return;
    if (m_VertexList.IsNull())
        m_VertexList = managed::New<managed::List<UIVertex>>();
    if (get_isFocused() && m_TextComponent.IsAlive())
    {
        const Vector2 offset = PixelSnapOffset();
        if (!HasSelection())
            GenerateCursor(offset);
        else
            GenerateHighlight(offset);
    }
    // The list stays empty when the caret is blinked off or focus is gone. A null array with count
    // zero is then sent, replacing the quads of the previous call.
    if (m_VertexList->get_Count() > 0)
        m_CaretRenderer->SetVertices(m_VertexList);
    else
        m_CaretRenderer->SetVertices(managed::Ref<managed::Array<UIVertex>>(), 0);
    // The list is reused as scratch space and the generating methods just append to it, so without
    // this the old quads would be drawn again along with the new.
    m_VertexList->Clear();
}

void InputField::CreateCaretObject()
{
    managed::Ref<GameObject> owner = get_gameObject();
    managed::Ref<GameObject> caret =
        GameObject::Create(managed::String::FromUtf8(owner->get_name()->ToUtf8() + kCaretObjectSuffix));
    caret->set_hideFlags(HideFlags::NotSaved);
    // The caret must share the text's parent, because AssignPositioningIfNeeded copies values that
    // are relative to the parent.
    caret->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
    caret->get_transform()->SetAsFirstSibling();
    caret->set_layer(owner->get_layer());
    m_CaretRectTransform = caret->AddComponent<RectTransform>();
    m_CaretRenderer = caret->AddComponent<CanvasRenderer>();
    m_CaretRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), nullptr);
    managed::Ref<LayoutElement> element = caret->AddComponent<LayoutElement>();
    // Keeps a layout group on the shared parent from reserving room for the caret object.
    if (element.IsAlive())
        element->set_ignoreLayout(true);
    AssignPositioningIfNeeded();
}

// Makes the caret rect match the text rect, so that vertices computed in the text's local space
// land in the right place. Safe to call repeatedly, since it writes nothing when the two already
// agree.
void InputField::AssignPositioningIfNeeded()
{
    if (!m_TextComponent.IsAlive() || !m_CaretRectTransform.IsAlive())
        return;
    managed::Ref<RectTransform> text = m_TextComponent->get_rectTransform();
    managed::Ref<RectTransform> caret = m_CaretRectTransform;
    // Rotation is compared with a tolerance, the rest with ==. For unit quaternions the dot
    // product is the cosine of half the angle between them, so the limit lets through a difference
    // of about 0.16 degrees.
    if (caret->get_localPosition() == text->get_localPosition() && SameRotation(caret->get_localRotation(), text->get_localRotation()) &&
        caret->get_localScale() == text->get_localScale() && caret->get_anchorMin() == text->get_anchorMin() &&
        caret->get_anchorMax() == text->get_anchorMax() && caret->get_anchoredPosition() == text->get_anchoredPosition() &&
        caret->get_sizeDelta() == text->get_sizeDelta() && caret->get_pivot() == text->get_pivot())
        return;
    caret->set_localPosition(text->get_localPosition());
    caret->set_localRotation(text->get_localRotation());
    caret->set_localScale(text->get_localScale());
    caret->set_anchorMin(text->get_anchorMin());
    caret->set_anchorMax(text->get_anchorMax());
    caret->set_anchoredPosition(text->get_anchoredPosition());
    caret->set_sizeDelta(text->get_sizeDelta());
    caret->set_pivot(text->get_pivot());
}

// Finds the sub-pixel shift for caret and selection quads, measured at the point of the rect to
// which the text is aligned.
Vector2 InputField::PixelSnapOffset()
{
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    const Vector2 reference(Lerp(rect.get_xMin(), rect.get_xMax(), pivot.x), Lerp(rect.get_yMin(), rect.get_yMax(), pivot.y));
    Vector2 offset = m_TextComponent->PixelAdjustPoint(reference) - reference +
                     Vector2(rect.get_width() * pivot.x, rect.get_height() * pivot.y);
    // Removes the nearest whole number and leaves a remainder from -0.5 up to, but not including,
    // 0.5. An offset of 10.3 gives 0.3, and 10.7 gives -0.3.
    offset.x -= std::floor(offset.x + 0.5f);
    offset.y -= std::floor(offset.y + 0.5f);
    return offset;
}

float InputField::CaretLineHeight()
{
    // With best fit the configured size is not the one in use, so the size the generator settled
    // on is taken and divided by pixels per unit to reach local units.
    if (m_TextComponent->get_resizeTextForBestFit())
        return static_cast<float>(m_TextComponent->get_cachedTextGenerator()->get_fontSizeUsedForBestFit()) /
               m_TextComponent->get_pixelsPerUnit();
    return static_cast<float>(m_TextComponent->get_fontSize());
}

void InputField::GenerateCursor(Vector2 offset)
{
    if (!m_CaretVisible)
        return;
    // The four template vertices are set up once; later calls change their positions and nothing
    // else.
    if (!m_CursorVertsMade)
    {
        for (UIVertex& vertex : m_CursorVerts)
        {
            vertex = UIVertex::simpleVert;
            vertex.color = Color32(m_TextComponent->get_color());
            vertex.uv0 = Vector2(0, 0);
        }
        m_CursorVertsMade = true;
    }
    const float height = CaretLineHeight();
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    managed::Ref<TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
    managed::Ref<managed::List<UICharInfo>> chars = generator->get_characters();
    // The text's generator knows just the visible slice, so the caret index is made relative to
    // it: caret 12 with m_DrawStart 5 becomes 7. An index with no character entry leaves the caret
    // at the local origin.
    const int32_t adjusted = std::max(0, CaretPositionInternal() - m_DrawStart);
    Vector2 start(0, 0);
    if ((adjusted <= generator->get_characterCountVisible() || adjusted == 0) && adjusted < chars->get_Count())
        start = chars->get_Item(adjusted).cursorPos;
    // A caret after the last fitting character could land beyond the rect, so its x stops at the
    // right edge.
    start.x = std::min(start.x / pixelsPerUnit, m_TextComponent->get_rectTransform()->get_rect().get_xMax());

    m_CursorVerts[0].position = Vector3(start.x, start.y - height, 0);
    m_CursorVerts[1].position = Vector3(start.x + 1, start.y - height, 0);
    m_CursorVerts[2].position = Vector3(start.x + 1, start.y, 0);
    m_CursorVerts[3].position = Vector3(start.x, start.y, 0);
    // Takes a copy of each vertex, so the pixel offset goes into the emitted one and not into the
    // template.
    for (UIVertex vertex : m_CursorVerts)
    {
        if (offset.x != 0 || offset.y != 0)
        {
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
        }
        m_VertexList->Add(vertex);
    }
    Input::set_compositionCursorPos(Vector2(start.x, static_cast<float>(Screen::get_height()) - start.y));
}

void InputField::GenerateHighlight(Vector2 offset)
{
    // Both ends are made relative to the visible slice. An end that lies before the window becomes
    // 0, so the highlight starts at the first visible character.
    int32_t start = std::max(0, CaretPositionInternal() - m_DrawStart);
    int32_t end = std::max(0, SelectPositionInternal() - m_DrawStart);
    if (start > end)
        std::swap(start, end);
    const int32_t last = end - 1;

    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    managed::Ref<TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
    float height = CaretLineHeight();
    managed::Ref<TextGenerator> input = get_inputTextGenerator();
    if (input->get_lineCount() > 0)
        height = static_cast<float>(input->get_lines()->get_Item(0).height);
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(input->get_fontSizeUsedForBestFit());

    managed::Ref<managed::List<UILineInfo>> lines = generator->get_lines();
    managed::Ref<managed::List<UICharInfo>> chars = generator->get_characters();
    const int32_t lineCount = lines->get_Count();
    auto lineStartOf = [&](int32_t line) { return lineCount == 0 ? 0 : lines->get_Item(std::clamp(line, 0, lineCount - 1)).startCharIdx; };
    // The end is exclusive: the start of the next line or, for the last line, the visible
    // character count. A selection running past the window is therefore still closed at the last
    // visible character.
    auto lineEndOf = [&](int32_t line) {
        line = std::max(line, 0);
        return line + 1 < lineCount ? lines->get_Item(line + 1).startCharIdx : generator->get_characterCountVisible();
    };
    int32_t currentLine = 0;
    if (get_multiLine())
        while (currentLine + 1 < lineCount && lineStartOf(currentLine + 1) <= start)
            ++currentLine;
    int32_t lineEnd = lineEndOf(currentLine);

    UIVertex vertex = UIVertex::simpleVert;
    vertex.uv0 = Vector2(0, 0);
    vertex.color = Color32(m_SelectionColor);
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const int32_t visible = std::min(generator->get_characterCountVisible(), chars->get_Count());
    for (int32_t i = start; i <= last && i < visible; ++i)
    {
        // A quad is emitted at the end of a line or of the selection. With lines starting at 0 and
        // 10 and characters 7 to 12 selected, i = 9 closes a quad over 7 to 9 and i = 12 closes
        // one over 10 to 12.
        if (i + 1 != lineEnd && i != last)
            continue;
        const UICharInfo first = chars->get_Item(start);
        const UICharInfo final = chars->get_Item(i);
        const Vector2 from(first.cursorPos.x / pixelsPerUnit, first.cursorPos.y);
        Vector2 to((final.cursorPos.x + final.charWidth) / pixelsPerUnit, from.y - height / pixelsPerUnit);
        // A right edge that falls outside the rect on either side is replaced by xMax, so that
        // line's highlight runs to the border.
        if (to.x > rect.get_xMax() || to.x < rect.get_xMin())
            to.x = rect.get_xMax();
        const Vector2 corners[4] = {{from.x, to.y}, {to.x, to.y}, {to.x, from.y}, {from.x, from.y}};
        for (const Vector2& corner : corners)
        {
            vertex.position = Vector3(corner.x + offset.x, corner.y + offset.y, 0);
            m_VertexList->Add(vertex);
        }
        start = i + 1;
        ++currentLine;
        lineEnd = lineEndOf(currentLine);
    }
}

void InputField::SetCaretVisible()
{
    if (!get_isFocused())
        return;
    m_CaretVisible = true;
    // Restarting the phase shows the caret for the first half period after a change of the label,
    // so it does not vanish while the user types.
    m_BlinkStartTime = Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive()
{
    if (!get_isFocused())
        return;
    if (m_CaretBlinkRate > 0)
    {
        // The handle guards against a second blink loop; CaretBlink clears it on leaving, which
        // lets this start a new one.
        if (m_BlinkCoroutine.IsNull())
            m_BlinkCoroutine = StartCoroutine(CaretBlink(managed::Ref<InputField>(this)));
    }
    else
    {
        m_CaretVisible = true;
    }
}

// Toggles the caret until focus is lost or the rate drops to zero or less. The conditions are read
// again on every pass, so a changed rate needs no restart.
managed::IEnumerator InputField::CaretBlink(managed::Ref<InputField> field)
{
    field->m_CaretVisible = true;
    co_yield managed::Ref<managed::Object>();
    while (field->get_isFocused() && field->m_CaretBlinkRate > 0)
    {
        // The rate is in blinks per second: at 2 the period is 0.5 seconds, and the caret shows
        // for the first 0.25 of it.
        const float period = 1.0f / field->m_CaretBlinkRate;
        const bool visible = std::fmod(Time::get_unscaledTime() - field->m_BlinkStartTime, period) < period / 2;
        // The quads are rebuilt just when the state flips, not on every pass.
        if (field->m_CaretVisible != visible)
        {
            field->m_CaretVisible = visible;
            field->UpdateGeometry();
        }
        co_yield managed::Ref<managed::Object>();
    }
    field->m_BlinkCoroutine = nullptr;
}

// Gate for the pointer handlers. It also ensures a live text component, which ScreenToLocal and
// CharacterIndexAt use without checking. While s_Keyboard is set, pointer input does not move the
// caret.
bool InputField::MayDrag(const managed::Ref<PointerEventData>& eventData)
{
    return IsActive() && IsInteractable() && eventData.IsAlive() && eventData->button == InputButton::Left &&
           m_TextComponent.IsAlive() && s_Keyboard.IsNull();
}

Vector2 InputField::ScreenToLocal(Vector2 screen)
{
    managed::Ref<Canvas> canvas = m_TextComponent->get_canvas();
    if (canvas.IsNull())
        return screen;
    // In overlay mode screen coordinates serve directly as world coordinates, so the inverse
    // transform is enough. The other modes need the canvas camera, and a missing camera or a
    // failed projection gives (0, 0).
    if (canvas->get_renderMode() == kScreenSpaceOverlay)
    {
        const Vector3 local = m_TextComponent->get_transform()->InverseTransformPoint(Vector3(screen.x, screen.y, 0));
        return Vector2(local.x, local.y);
    }
    managed::Ref<Camera> camera = canvas->get_worldCamera();
    Vector2 local(0, 0);
    if (camera.IsNull() || !RectTransformUtility::ScreenToLocalPointInRect(m_TextComponent->get_rectTransform(), screen, camera, local))
        return Vector2(0, 0);
    return local;
}

int32_t InputField::CharacterIndexAt(Vector2 localPoint)
{
    managed::Ref<TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
    managed::Ref<managed::List<UILineInfo>> lines = generator->get_lines();
    const int32_t lineCount = lines->get_Count();
    if (lineCount == 0)
        return 0;
    int32_t line = 0;
    if (get_multiLine())
    {
        const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
        float top = m_TextComponent->get_rectTransform()->get_rect().get_yMax();
        if (localPoint.y > top)
        {
            line = -1;
        }
        else
        {
            line = lineCount;
            for (int32_t i = 0; i < lineCount; ++i)
            {
                const float bottom = top - static_cast<float>(lines->get_Item(i).height) / pixelsPerUnit;
                if (localPoint.y <= top && localPoint.y > bottom)
                {
                    line = i;
                    break;
                }
                top = bottom;
            }
        }
    }
    if (line < 0)
        return 0;
    if (line >= lineCount)
        return generator->get_characterCountVisible();
    return CharacterIndexInLine(line, localPoint);
}

int32_t InputField::CharacterIndexInLine(int32_t line, Vector2 localPoint)
{
    managed::Ref<TextGenerator> generator = m_TextComponent->get_cachedTextGenerator();
    managed::Ref<managed::List<UILineInfo>> lines = generator->get_lines();
    managed::Ref<managed::List<UICharInfo>> chars = generator->get_characters();
    const int32_t lineCount = lines->get_Count();
    const int32_t start = lines->get_Item(line).startCharIdx;
    const int32_t end = line + 1 < lineCount ? lines->get_Item(line + 1).startCharIdx : generator->get_characterCountVisible();
    const int32_t limit = std::min({end, generator->get_characterCountVisible(), chars->get_Count()});
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    for (int32_t i = start; i < limit; ++i)
    {
        const UICharInfo info = chars->get_Item(i);
        const float toStart = std::abs(localPoint.x - info.cursorPos.x / pixelsPerUnit);
        const float toEnd = std::abs(localPoint.x - (info.cursorPos.x + info.charWidth) / pixelsPerUnit);
        // Picks the gap between characters nearest to the point. For a character from 10 to 20, x
        // = 14 returns its index, while x = 16, or the exact middle, moves on to the next. Past
        // the last character the line's end is returned.
        if (toStart < toEnd)
            return i;
    }
    return end;
}

void InputField::OnPointerDown(managed::Ref<PointerEventData> eventData)
{
    if (!MayDrag(eventData))
        return;
    if (managed::Ref<EventSystem> system = EventSystem::get_current(); system.IsAlive())
        system->SetSelectedGameObject(get_gameObject(), eventData);
    // Read before the base handler runs: a press moves the caret just in a field that already had
    // focus here.
    const bool hadFocus = get_isFocused();
    Selectable::OnPointerDown(eventData);
    if (OnScreenKeyboardSupported() && (s_Keyboard.IsNull() || !s_Keyboard->get_active()))
    {
        // With an on-screen keyboard that is not yet active, the press opens editing through
        // OnSelect and leaves the caret alone.
        OnSelect(eventData);
        return;
    }
    if (hadFocus)
    {
        const int32_t position = m_DrawStart + CharacterIndexAt(ScreenToLocal(eventData->position));
        m_CaretPos = m_SelectPos = ClampPosition(position);
    }
    UpdateLabel();
    eventData->Use();
}

void InputField::OnBeginDrag(managed::Ref<PointerEventData> eventData)
{
    // MouseDragOutsideRect runs while this flag is set, so clearing it in OnEndDrag stops the
    // scrolling.
    if (MayDrag(eventData))
        m_DragActive = true;
}

void InputField::OnEndDrag(managed::Ref<PointerEventData> eventData)
{
    if (MayDrag(eventData))
        m_DragActive = false;
}

void InputField::OnDrag(managed::Ref<PointerEventData> eventData)
{
    if (!MayDrag(eventData))
        return;
    managed::Ref<RectTransform> rect = m_TextComponent->get_rectTransform();
    Vector2 local(0, 0);
    RectTransformUtility::ScreenToLocalPointInRect(rect, eventData->position, eventData->get_pressEventCamera(), local);
    // Moves the selected end alone; m_CaretPos stays where the press put it and serves as the
    // anchor.
    m_SelectPos = ClampPosition(m_DrawStart + CharacterIndexAt(local));
    MarkGeometryAsDirty();
    m_DragOutside = !RectTransformUtility::RectangleContainsScreenPoint(rect, eventData->position, eventData->get_pressEventCamera());
    // Once the pointer leaves the rect, scrolling must go on even if it stops moving, which a drag
    // event alone cannot provide. The handle keeps a single loop running however many drag events
    // arrive.
    if (m_DragOutside && m_DragCoroutine.IsNull())
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(managed::Ref<InputField>(this), eventData));
    eventData->Use();
}

// Extends the selection one step per pass towards the side the pointer is on. It ends when the
// drag ends or OnDrag finds the pointer back inside the rect.
managed::IEnumerator InputField::MouseDragOutsideRect(managed::Ref<InputField> field, managed::Ref<PointerEventData> eventData)
{
    while (field->m_DragActive && field->m_DragOutside)
    {
        managed::Ref<RectTransform> rect = field->m_TextComponent->get_rectTransform();
        Vector2 local(0, 0);
        RectTransformUtility::ScreenToLocalPointInRect(rect, eventData->position, eventData->get_pressEventCamera(), local);
        const Rect bounds = rect->get_rect();
        if (field->get_multiLine())
        {
            if (local.y > bounds.get_yMax())
                field->MoveUp(true);
            else if (local.y < bounds.get_yMin())
                field->MoveDown(true);
        }
        else
        {
            if (local.x < bounds.get_xMin())
                field->MoveLeft(true, false);
            else if (local.x > bounds.get_xMax())
                field->MoveRight(true, false);
        }
        // The move methods change positions only, so the label must be updated here to scroll the
        // window along.
        field->UpdateLabel();
        // The wait sets the scrolling speed: at most 10 lines a second in multi-line fields and 20
        // characters a second otherwise.
        co_yield managed::Ref<managed::Object>(managed::New<WaitForSeconds>(field->get_multiLine() ? 0.1f : 0.05f));
    }
    field->m_DragCoroutine = nullptr;
}
}  // namespace ZelvoEngine::UI
