#pragma once
// DescriptionKeywords: the words of the component description text (see ComponentDescription).
#include <string_view>

namespace Game
{
struct DescriptionKeywords
{
    using Word = std::u16string_view;
    static constexpr Word objectWord = u"Object";
    static constexpr Word componentWord = u"Component";
    static constexpr char16_t namespaceSeparator = u'.';
    static constexpr Word equalsWord = u"=";
    // Joins the words of a member name given in several words: "start Speed" names startSpeed.
    static constexpr Word nameJoint = u"";
    static constexpr Word trueWord = u"true";
    static constexpr Word intWordA = u"int";
    static constexpr Word intWordB = u"SInt32";
    static constexpr Word floatWord = u"float";
    static constexpr Word stringWord = u"string";
    static constexpr Word boolWord = u"bool";
    static constexpr Word boundsWord = u"Bounds";
    static constexpr Word referenceWord = u"PPtr";
    static constexpr Word listWord = u"List";
    static constexpr Word arrayPropertyWord = u"ArrayHolder";
    // Composite words: 1 is any record; as list elements 2 to 7 give these value types (6 is not
    // accepted as an element).
    static constexpr Word compositeWords[7] = {u"Generic", u"Color", u"Vector2", u"Vector3",
                                               u"Rect",    u"Record", u"Quaternion"};
    // The tenth value kind, Vector4, as a list or array element.
    static constexpr Word extraValueWord = u"Vector4";
    static constexpr Word elementWord = u"Element";
    static constexpr Word axisNames[3] = {u"x", u"y", u"z"};
    static constexpr Word arrayPropertyName = u"keys";
    static constexpr Word particleModuleNames[3] = {u"InitialModule", u"EmissionModule", u"ShapeModule"};
    static constexpr Word particleValueNames[3] = {u"startLifetime", u"startSpeed", u"rate"};
    static constexpr Word cameraBackgroundName = u"backgroundColor";
    static constexpr Word boxCentreName = u"center";
    static constexpr Word boxSizeName = u"size";
    static constexpr Word localRotationName = u"localRotation";
    static constexpr Word localPositionName = u"localPosition";
    static constexpr Word localScaleName = u"localScale";
    static constexpr Word enabledName = u"enabled";
    static constexpr Word orthographicSizeName = u"orthographicSize";
    // Member names of stored forms that differ from the fields: a Vector4's colour channels and a
    // camera's stored background colour.
    static constexpr Word vectorAliasFrom = u"r";
    static constexpr Word vectorAliasTo = u"x";
    static constexpr Word cameraAliasFrom = u"m_BackGroundColor";
    static constexpr Word cameraAliasTo = u"backgroundColor";
    static constexpr Word vectorRedirectFrom[2] = {u"g", u"b"};
    static constexpr Word vectorRedirectTo[2] = {u"y", u"z"};
    // Deepest line the reader follows: deeper nesting is refused before the walk recurses.
    static constexpr int maxDepth = 48;
};
}  // namespace Game
