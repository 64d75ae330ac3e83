#pragma once
// The font GUI styles without a font of their own draw with. Main thread.

class Font;
class Object;

// A font becomes the default; null (or anything that is not a font) selects the built-in font.
void SetDefaultGUIFont(Object* font);
// The default font while it lives, else the built-in font; null when neither can be had.
Font* GetDefaultGUIFont();
