/*
 * Takes the bubble from a hidden scale through a show clip, a following phase and a hide clip to
 * its destruction. Awake caches the children and their start positions; Start waits a turn and
 * shows the text; Update closes on input, shifts the body in from the screen's edge and follows
 * Target. Text and Arguments have to be set before that wait ends, since Start reads them once.
 */
#include "Game/MenusTwo/SpeechBubble.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::SpeechBubble, Game::kGameImage, "", "SpeechBubble")
{
    MANAGED_FIELD(Label);
    MANAGED_FIELD(Mesh);
    MANAGED_FIELD(IsClosing);
    MANAGED_FIELD(TextShown);
    MANAGED_FIELD(Text);
    MANAGED_FIELD(Arguments);
    MANAGED_FIELD(Target);
    MANAGED_FIELD(ViewCamera);
    MANAGED_FIELD(Body);
    MANAGED_FIELD(Tail);
    MANAGED_FIELD(BodyStart);
    MANAGED_FIELD(TailStart);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(SetText);
    MANAGED_METHOD(set_Text);
    MANAGED_METHOD(set_Arguments);
    MANAGED_METHOD(set_Target);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(ApplyShift);
    MANAGED_METHOD(DestroyAfterHide);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

void SpeechBubble::Awake()
{
    Ref<Transform> transform = get_transform();
    Tail = transform->Find(String::FromUtf8(kTailChild));
    if (Tail)
        TailStart = Tail->get_localPosition();
    Body = transform->Find(String::FromUtf8(kBodyChild));
    if (Body)
    {
        BodyStart = Body->get_localPosition();
        if (Ref<Transform> text = Body->Find(String::FromUtf8(kTextChild)))
        {
            Label = text->GetComponent<TextLabel>();
            Mesh = text->GetComponent<ZelvoEngine::TextMesh>();
        }
    }
    // This class sets the scale nowhere else, so growing the bubble is left to the show clip.
    transform->set_localScale(Vector3(kHiddenScale, kHiddenScale, kHiddenScale));
    // With no router there is no ViewCamera, and KeepInsideScreen then does nothing.
    if (InputRouter::get_IsInstantiated())
        ViewCamera = CameraUtil::FindTaggedCamera();
}

managed::IEnumerator SpeechBubble::Start()
{
    co_yield Ref<managed::Object>();
    // An empty text ends Start with TextShown false: the bubble keeps its hidden scale, and Close
    // later destroys it without a clip.
    if (managed::IsNullOrEmpty(Text))
        co_return;
    SetText(Text);
    TextShown = true;
    get_animation()->Play(String::FromUtf8(kShowClip));
}

void SpeechBubble::SetText(Ref<String> text)
{
    Text = text;
    Mesh->set_text(text);
    // The text is a key: its label shows it in the current language, with the arguments.
    if (Label)
    {
        Label->SetArguments(Arguments);
        Label->LocalizeCurrentText(nullptr);
    }
    // Wrapping comes last, so it breaks the translated text and not the key.
    TextMeshUtil::SetFormattedText(Mesh, TextMeshUtil::IsCharacterWrapLanguage() ? kCharacterWrapWidth : kWordWrapWidth);
}

void SpeechBubble::Update()
{
    // IsClosing keeps a held touch from restarting the hide clip and its coroutine every turn.
    if (!IsClosing && InputRouter::GetActiveInput()->held)
        Close();
    if (!Target)
        return;
    KeepInsideScreen();
    get_transform()->set_position(Target->get_position());
}

void SpeechBubble::KeepInsideScreen()
{
    if (!ViewCamera || !Body || get_animation()->get_isPlaying())
        return;
    Ref<ZelvoEngine::Renderer> bodyRenderer = Body->GetComponent<ZelvoEngine::Renderer>();
    // orthographicSize is half the view's height, so times the aspect ratio it is half the width:
    // 1600 by 800 with size 100 gives 200. The edge is the bubble's x plus the body's full width;
    // at x 150 and width 60 it is 210, and the shift is -10.
    const float halfWidth = static_cast<float>(ZelvoEngine::Screen::get_width()) / static_cast<float>(ZelvoEngine::Screen::get_height()) *
                            ViewCamera->get_orthographicSize();
    const float rightEdge = get_transform()->get_position().x + bodyRenderer->get_bounds().get_size().x;
    if (halfWidth < rightEdge)
        ApplyShift(halfWidth - rightEdge);
}

void SpeechBubble::ApplyShift(float shift)
{
    // Shifts count from the start positions, so repeating one does not add up. A shift of -10
    // moves the body 10 left and the tail 3; -5 moves the body alone.
    Body->set_localPosition(BodyStart + Vector3(shift, 0, 0));
    if (Tail && shift < -kTailSlack)
        Tail->set_localPosition(TailStart + Vector3(shift + kTailSlack, 0, 0));
}

void SpeechBubble::Close()
{
    IsClosing = true;
    // A bubble never shown has nothing to hide: its hide clip would show it empty first.
    if (!TextShown)
    {
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    // The clip starts before the coroutine, which would otherwise find nothing playing and destroy
    // the bubble at once.
    get_animation()->Play(String::FromUtf8(kHideClip));
    StartCoroutine(DestroyAfterHide());
}

managed::IEnumerator SpeechBubble::DestroyAfterHide()
{
    while (get_animation()->get_isPlaying())
        co_yield Ref<managed::Object>();
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
