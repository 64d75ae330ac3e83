#pragma once
// The two controls drawn natively: the label and the button. Main thread only.

#include "Runtime/Math/Rectf.h"

class GUIStyle;
struct GUIContent;

// Draws only on repaint events.
void DoGUILabel(const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True once: at the release inside the rectangle of a press that began there, or at a space
// key while the button has keyboard focus.
bool DoGUIButton(const Rectf& rect, const GUIContent& content, const GUIStyle& style);
