#pragma once
// ZelvoEngine.UI.InputField: a selectable that takes one or several lines of text. Its text shows in a
// separate Text component; while it is focused on a platform with an on-screen keyboard, the keyboard's
// text is pulled once a frame and checked character by character by the field's content type.
// Elsewhere it edits in place from the key events of the GUI event queue (InputFieldEditing.cpp). The
// label's visible window, the caret and selection quads, blinking and the pointer are in
// InputFieldDisplay.cpp.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/UI/Selectable.h"

namespace ZelvoEngine
{
class Coroutine;
class TextGenerator;
class TouchScreenKeyboard;
}

namespace ZelvoEngine::UI
{
class Text;

// Called with the text when editing ends.
class InputFieldSubmitEvent final : public ScriptEvent<managed::Ref<managed::String>>
{
    MANAGED_CLASS(InputFieldSubmitEvent, ScriptEvent<managed::Ref<managed::String>>)
};

// Called with the text after every change.
class InputFieldValueChangeEvent final : public ScriptEvent<managed::Ref<managed::String>>
{
    MANAGED_CLASS(InputFieldValueChangeEvent, ScriptEvent<managed::Ref<managed::String>>)
};

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public ICanvasElement
{
    MANAGED_CLASS(InputField, Selectable)
public:
    using SubmitEvent = InputFieldSubmitEvent;
    using ValueChangeEvent = InputFieldValueChangeEvent;
    // (text, index of the new character, the character): the character to insert, 0 to refuse it.
    using ValidateInputHandler = managed::Delegate<char16_t(managed::Ref<managed::String>, int32_t, char16_t)>;

    enum class ContentType : int32_t
    {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        PersonName = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class InputType : int32_t
    {
        Standard = 0,
        AutoCorrect = 1,
        Password = 2,
    };
    enum class LineType : int32_t
    {
        SingleLine = 0,
        MultiLineSubmit = 1,
        MultiLineNewline = 2,
    };
    enum class CharacterValidation : int32_t
    {
        None = 0,
        Integer = 1,
        Decimal = 2,
        Alphanumeric = 3,
        PersonName = 4,
        EmailAddress = 5,
    };
    enum class EditResult : int32_t
    {
        Continue = 0,
        Finish = 1,
    };

    InputField();

    // The keyboard's text while this field is selected and its keyboard is open, else the stored text.
    managed::Ref<managed::String> get_text();
    // Neither validated nor limited; reports the change.
    void set_text(managed::Ref<managed::String> value);
    bool get_isFocused() const { return m_AllowInput; }
    float get_caretBlinkRate() const { return m_CaretBlinkRate; }
    // A new rate restarts the blinking of a focused field.
    void set_caretBlinkRate(float value);
    managed::Ref<Text> get_textComponent() const { return m_TextComponent; }
    void set_textComponent(managed::Ref<Text> value) { m_TextComponent = std::move(value); }
    managed::Ref<Graphic> get_placeholder() const { return m_Placeholder; }
    void set_placeholder(managed::Ref<Graphic> value) { m_Placeholder = std::move(value); }
    Color get_selectionColor() const { return m_SelectionColor; }
    void set_selectionColor(Color value) { m_SelectionColor = value; }
    managed::Ref<SubmitEvent> get_onEditEnd() const { return m_OnEditEnd; }
    void set_onEditEnd(managed::Ref<SubmitEvent> value) { m_OnEditEnd = std::move(value); }
    managed::Ref<ValueChangeEvent> get_onValueChange() const { return m_OnValueChange; }
    void set_onValueChange(managed::Ref<ValueChangeEvent> value) { m_OnValueChange = std::move(value); }
    managed::Ref<ValidateInputHandler> get_onValidateInput() const { return m_OnValidateInput; }
    void set_onValidateInput(managed::Ref<ValidateInputHandler> value) { m_OnValidateInput = std::move(value); }
    // 0 or less: no limit.
    int32_t get_characterLimit() const { return m_CharacterLimit; }
    void set_characterLimit(int32_t value) { m_CharacterLimit = value; }
    char16_t get_asteriskChar() const { return m_AsteriskChar; }
    void set_asteriskChar(char16_t value) { m_AsteriskChar = value; }
    bool get_hideMobileInput() const { return m_HideMobileInput; }
    void set_hideMobileInput(bool value) { m_HideMobileInput = value; }
    ContentType get_contentType() const { return m_ContentType; }
    // A new content type sets the line, input and keyboard types and the validation it stands for.
    void set_contentType(ContentType value);
    LineType get_lineType() const { return m_LineType; }
    void set_lineType(LineType value);
    InputType get_inputType() const { return m_InputType; }
    void set_inputType(InputType value);
    int32_t get_keyboardType() const { return m_KeyboardType; }
    void set_keyboardType(int32_t value);
    CharacterValidation get_characterValidation() const { return m_CharacterValidation; }
    void set_characterValidation(CharacterValidation value);
    bool get_multiLine() const { return m_LineType != LineType::SingleLine; }
    bool get_wasCanceled() const { return m_WasCanceled; }

    // Positions include the length of the input method's composition string.
    int32_t get_caretPosition();
    void set_caretPosition(int32_t value);
    int32_t get_selectionAnchorPosition();
    // Ignored while a composition string is shown.
    void set_selectionAnchorPosition(int32_t value);
    int32_t get_selectionFocusPosition();
    void set_selectionFocusPosition(int32_t value);

    void SelectAll();
    // Needs a text component with a font on an active, interactable field; the field focuses in the
    // next late update.
    void ActivateInputField();
    // Ends editing: a cancelled edit gets its text of activation back before the end event.
    void DeactivateInputField();
    // The character check of the validation modes; 0 refuses c.
    char16_t Validate(managed::Ref<managed::String> text, int32_t pos, char16_t c);

    // In-place editing. Typed and pasted text does nothing while the platform edits through its
    // on-screen keyboard.
    virtual void Append(managed::Ref<managed::String> input);
    virtual void Append(char16_t input);
    EditResult KeyPressed(managed::Ref<Event> evt);
    void ProcessEvent(managed::Ref<Event> e) { KeyPressed(std::move(e)); }
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);

    // Hands the label its text: composition string, password mask and the window that holds the caret.
    void UpdateLabel();
    int32_t get_drawStart() const { return m_DrawStart; }
    int32_t get_drawEnd() const { return m_DrawEnd; }
    bool get_caretVisible() const { return m_CaretVisible; }
    managed::Ref<CanvasRenderer> get_caretRenderer() const { return m_CaretRenderer; }
    managed::Ref<TextGenerator> get_inputTextGenerator();

    void OnUpdateSelected(managed::Ref<BaseEventData> eventData) override;
    void OnPointerDown(managed::Ref<PointerEventData> eventData) override;
    void OnBeginDrag(managed::Ref<PointerEventData> eventData) override;
    void OnDrag(managed::Ref<PointerEventData> eventData) override;
    void OnEndDrag(managed::Ref<PointerEventData> eventData) override;
    // Only the late pre-render stage draws the caret and selection.
    void Rebuild(CanvasUpdate update) override;
    managed::Ref<Transform> get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    void OnSelect(managed::Ref<BaseEventData> eventData) override;
    void OnDeselect(managed::Ref<BaseEventData> eventData) override;
    void OnPointerClick(managed::Ref<PointerEventData> eventData) override;
    void OnSubmit(managed::Ref<BaseEventData> eventData) override;
    void DoStateTransition(SelectionState state, bool instant) override;

    void OnEnable() override;
    void OnDisable() override;
    virtual void LateUpdate();

    managed::Ref<Text> m_TextComponent;
    managed::Ref<Graphic> m_Placeholder;
    ContentType m_ContentType = ContentType::Standard;
    InputType m_InputType = InputType::Standard;
    char16_t m_AsteriskChar = u'*';
    int32_t m_KeyboardType = 0;
    LineType m_LineType = LineType::SingleLine;
    bool m_HideMobileInput = false;
    CharacterValidation m_CharacterValidation = CharacterValidation::None;
    int32_t m_CharacterLimit = 0;
    managed::Ref<SubmitEvent> m_OnEditEnd;
    managed::Ref<ValueChangeEvent> m_OnValueChange;
    managed::Ref<ValidateInputHandler> m_OnValidateInput;
    Color m_SelectionColor = Color(168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f);
    managed::Ref<managed::String> m_Text;
    float m_CaretBlinkRate = 1.7f;

    // The field's own keyboard; one at a time across all fields.
    static managed::Ref<TouchScreenKeyboard> s_Keyboard;
    // For tests: act as on a platform without an on-screen keyboard, which this one never is.
    static bool s_OnScreenKeyboardTurnedOff;

private:
    void EnforceContentType();
    void SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed);
    static bool OnScreenKeyboardSupported();
    static int32_t CompositionLength();
    int32_t ClampPosition(int32_t position);
    bool KeyboardShowsThisField();
    bool HideMobileInput() const;
    void ActivateNow();
    void PullKeyboardText();
    void SendValueChange();

    // Editing (InputFieldEditing.cpp).
    int32_t TextLength();
    int32_t CaretPositionInternal() { return m_CaretPos + CompositionLength(); }
    int32_t SelectPositionInternal() { return m_SelectPos + CompositionLength(); }
    bool HasSelection() { return CaretPositionInternal() != SelectPositionInternal(); }
    bool InPlaceEditing() { return !OnScreenKeyboardSupported(); }
    void Insert(char16_t c);
    void DeleteSelection();
    void DeleteBackwards();
    void DeleteForwards();
    managed::Ref<managed::String> SelectedText();
    void CopyToClipboard(managed::Ref<managed::String> text);
    managed::Ref<managed::String> ClipboardText();
    void MoveLeft(bool shift, bool ctrl);
    void MoveRight(bool shift, bool ctrl);
    void MoveUp(bool shift);
    void MoveDown(bool shift);
    void MoveCaretTo(int32_t position, bool shift);
    int32_t FindPreviousWordBegin();
    int32_t FindNextWordBegin();
    int32_t LineOf(int32_t charIndex);
    int32_t LineStart(int32_t line);
    int32_t LineEnd(int32_t line);
    int32_t LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar);
    int32_t LineDownCharacterPosition(int32_t originalPos, bool goToLastChar);
    bool IsValidCharacter(char16_t c);

    // Display (InputFieldDisplay.cpp).
    void MarkGeometryAsDirty();
    void SetDrawRangeToContainCaretPosition(int32_t caretPos);
    void SetSingleLineDrawRange(int32_t caretPos);
    void SetMultiLineDrawRange(int32_t caretPos);
    void UpdateGeometry();
    void GenerateCursor(Vector2 roundingOffset);
    void GenerateHighlight(Vector2 roundingOffset);
    Vector2 PixelSnapOffset();
    float CaretLineHeight();
    void CreateCaretObject();
    void AssignPositioningIfNeeded();
    void SetCaretVisible();
    void SetCaretActive();
    static managed::IEnumerator CaretBlink(managed::Ref<InputField> field);
    bool MayDrag(const managed::Ref<PointerEventData>& eventData);
    Vector2 ScreenToLocal(Vector2 screen);
    int32_t CharacterIndexAt(Vector2 localPoint);
    int32_t CharacterIndexInLine(int32_t line, Vector2 localPoint);
    static managed::IEnumerator MouseDragOutsideRect(managed::Ref<InputField> field, managed::Ref<PointerEventData> eventData);
    void RegisterTextCallbacks();
    void UnregisterTextCallbacks();

    int32_t m_CaretPos = 0;
    int32_t m_SelectPos = 0;
    bool m_AllowInput = false;
    bool m_ActivateNextUpdate = false;
    managed::Ref<managed::String> m_TextAtActivation;
    bool m_WasCanceled = false;
    bool m_FocusTransitionDone = false;
    // Reused for every key event taken from the queue.
    managed::Ref<Event> m_ProcessingEvent;

    int32_t m_DrawStart = 0;
    int32_t m_DrawEnd = 0;
    managed::Ref<TextGenerator> m_InputTextGenerator;
    bool m_PreventFontCallback = false;
    managed::Ref<RectTransform> m_CaretRectTransform;
    managed::Ref<CanvasRenderer> m_CaretRenderer;
    managed::Ref<managed::List<UIVertex>> m_VertexList;
    UIVertex m_CursorVerts[4]{};
    bool m_CursorVertsMade = false;
    bool m_CaretVisible = false;
    managed::Ref<Coroutine> m_BlinkCoroutine;
    float m_BlinkStartTime = 0;
    bool m_DragActive = false;
    bool m_DragOutside = false;
    managed::Ref<Coroutine> m_DragCoroutine;
    managed::Ref<Graphic::DirtyCallback> m_OnTextVerticesDirty;
    managed::Ref<Graphic::DirtyCallback> m_OnTextVerticesDirtyLabel;
};
MANAGED_ENUM_DECL(InputField::ContentType)
MANAGED_ENUM_DECL(InputField::InputType)
MANAGED_ENUM_DECL(InputField::LineType)
MANAGED_ENUM_DECL(InputField::CharacterValidation)
MANAGED_ENUM_DECL(InputField::EditResult)
}  // namespace ZelvoEngine::UI
