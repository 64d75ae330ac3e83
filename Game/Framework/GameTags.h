#pragma once
// The fixed tags the game's code looks objects up by. A level's tag manager must define them.
namespace Game
{
// The camera that draws the interface and that touches are picked through.
inline constexpr const char* kInterfaceCameraTag = "InterfaceCamera";
// The camera that looks at the level's world.
inline constexpr const char* kWorldCameraTag = "WorldCamera";
// The object whose position counts as the listener's for grouped looping sounds.
inline constexpr const char* kSoundListenerTag = "SoundListener";
// The level's theme object, its goal, and the debris a run leaves (removed at every reset).
inline constexpr const char* kLevelThemeTag = "LevelTheme";
inline constexpr const char* kGoalTag = "Goal";
inline constexpr const char* kDebrisTag = "Debris";
// The level creatures the game camera keeps in view.
inline constexpr const char* kLevelActorTag = "LevelActor";
// Static scenery the mesh batcher combines: pieces under the ground-tagged scenery roots, and
// background objects combined by depth layer.
inline constexpr const char* kSceneryPieceTag = "SceneryPiece";
inline constexpr const char* kBackgroundTag = "Background";
}  // namespace Game

namespace Game
{
// Contraption parts: the tag of their objects, of the ground, of sliding surfaces and of the colliders
// that make an impact effect.
inline constexpr const char* kPartTag = "ContraptionPart";
inline constexpr const char* kGroundTag = "Ground";
inline constexpr const char* kSlideTag = "SlideSurface";
inline constexpr const char* kImpactEffectTag = "ImpactEffect";

// The game's layer names, in the order a level's tag manager gives them from the first user layer on.
inline constexpr const char* kGroundLayer = "Ground";
inline constexpr const char* kPartLayer = "Contraption";
inline constexpr const char* kAltPartLayer = "ContraptionAlt";
inline constexpr const char* kProxyLayer = "PartProxy";
inline constexpr const char* kSpecialSurfaceLayer = "SpecialSurface";
inline constexpr const char* kIgnoredProxyLayerA = "IgnoreProxy";
inline constexpr const char* kIgnoredProxyLayerB = "Decoration";
inline constexpr const char* kIgnoredTouchLayer = "IgnoreTouch";
inline constexpr const char* kHeldCoreLayer = "HeldCore";
inline constexpr const char* kFixedPropLayer = "FixedProp";
// Balloons that hang on nothing, or were let go, fly on this layer.
inline constexpr const char* kFreeBalloonLayer = "FreeBalloon";
inline constexpr const char* kGameLayers[] = {kGroundLayer,        kPartLayer,          kAltPartLayer,
                                              kProxyLayer,         kSpecialSurfaceLayer, kIgnoredProxyLayerA,
                                              kIgnoredProxyLayerB, kIgnoredTouchLayer,   kHeldCoreLayer,
                                              kFixedPropLayer,     kFreeBalloonLayer};
}  // namespace Game

namespace Game
{
// A goal object of the first tag ignores contacts by colliders of the second.
inline constexpr const char* kSelectiveGoalTag = "SelectiveGoal";
inline constexpr const char* kGoalIgnoredTag = "GoalIgnored";
}  // namespace Game

namespace Game
{
// The level's parallax layers, each following a fixed share of the view's horizontal travel.
inline constexpr const char* kParallaxLayerATag = "ParallaxA";
inline constexpr const char* kParallaxLayerBTag = "ParallaxB";
inline constexpr const char* kParallaxLayerCTag = "ParallaxC";
inline constexpr const char* kParallaxLayerDTag = "ParallaxD";
inline constexpr const char* kParallaxSkyTag = "ParallaxSky";
inline constexpr const char* kParallaxForegroundTag = "ParallaxForeground";
}  // namespace Game

namespace Game
{
// A grappling hook stops on objects of the first tag and passes through those of the second; it
// ignores contacts with parts and debris.
inline constexpr const char* kHookableTag = "Hookable";
inline constexpr const char* kHookPassTag = "HookPass";
}  // namespace Game

namespace Game
{
// Loose physics objects of a level: they press pressure switches and the blower fan blows them.
inline constexpr const char* kLoosePhysicsTag = "LoosePhysics";
// A noise critter jumps into the sling of the nearest object of the first tag; hitting an object of
// the second earns its contact achievement.
inline constexpr const char* kSlingshotTag = "Slingshot";
inline constexpr const char* kCritterTargetTag = "CritterTarget";
// The feeding game character's mouth trigger.
inline constexpr const char* kFeedMouthTag = "FeedMouth";
}  // namespace Game

namespace Game
{
// A tethered lift part pops on touching an object of this tag.
inline constexpr const char* kLiftPopTag = "LiftPop";
}  // namespace Game
