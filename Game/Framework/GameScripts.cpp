/*
 * Collects the game's managed classes into one process-wide list and opens the game's image once
 * they have been set up. Local builder functions each call StaticClass() or managed::ClassOf<T>()
 * for a fixed set of types, and RegisterGameClasses() joins their results with groups supplied by
 * other headers, a single time, in a function-local static. OpenGameAssembly() fixes the overall
 * order: engine script API groups, then the game classes, then the image lookup. The vectors carry
 * raw pointers and nothing here deletes a class. Including a header is not enough to get a type
 * into the list; one of the groups has to name it.
 */
#include "Game/Framework/GameScripts.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/BalloonPart.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/ContraptionTypes.h"
#include "Game/Contraption/CountThresholdCheck.h"
#include "Game/Contraption/DecouplerPart.h"
#include "Game/Contraption/EnginePart.h"
#include "Game/Contraption/GrapplingHook.h"
#include "Game/Contraption/HolderPart.h"
#include "Game/Contraption/HookProjectile.h"
#include "Game/Contraption/LooseOrnament.h"
#include "Game/Contraption/MagnetAttractor.h"
#include "Game/Contraption/PropellerLite.h"
#include "Game/Contraption/PusherPart.h"
#include "Game/Contraption/MotorWheel.h"
#include "Game/Contraption/MotorWheelPart.h"
#include "Game/Contraption/RocketPart.h"
#include "Game/Contraption/PulseThrusterPart.h"
#include "Game/Contraption/SinglePulseThrusterPart.h"
#include "Game/Contraption/LiftCurve.h"
#include "Game/Contraption/WingPart.h"
#include "Game/Contraption/TiltWingPart.h"
#include "Game/Contraption/ShapeSwitchPart.h"
#include "Game/Contraption/StretchPart.h"
#include "Game/Contraption/PlainTruePart.h"
#include "Game/Contraption/FallingOrnament.h"
#include "Game/Contraption/RollingWheelPart.h"
#include "Game/Contraption/SpringPusherPart.h"
#include "Game/Contraption/ExplosivePart.h"
#include "Game/Contraption/VisualStateSwitcher.h"
#include "Game/Contraption/LauncherBands.h"
#include "Game/Contraption/EyeTracker.h"
#include "Game/Contraption/LineConnector.h"
#include "Game/Contraption/CameraFacingBillboard.h"
#include "Game/Contraption/HudProjectedMarker.h"
#include "Game/Contraption/WorldRotationLock.h"
#include "Game/Contraption/GuiTextureAspectFit.h"
#include "Game/Contraption/SnapshotFlash.h"
#include "Game/Contraption/FacePart.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Contraption/CollisionAchievementTrigger.h"
#include "Game/Contraption/GizmoPointLists.h"
#include "Game/Contraption/JointBreakNotifier.h"
#include "Game/Contraption/LevelActor.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Contraption/PlainPartA.h"
#include "Game/Contraption/PlainPartB.h"
#include "Game/Contraption/RopePart.h"
#include "Game/Contraption/SuspensionStrutPart.h"
#include "Game/Contraption/SwitchPart.h"
#include "Game/Contraption/DirectionMask.h"
#include "Game/Contraption/EdgeDecoration.h"
#include "Game/Contraption/RollingSoundPart.h"
#include "Game/Contraption/FlyingDebris.h"
#include "Game/Contraption/TetheredLiftPart.h"
#include "Game/Contraption/TetherAnchor.h"
#include "Game/Contraption/LevelObjects/NoiseCritter.h"
#include "Game/Contraption/LevelObjects/CollisionEffects.h"
#include "Game/Contraption/LevelObjects/ExplosiveCrate.h"
#include "Game/Contraption/LevelObjects/ForceZone.h"
#include "Game/Contraption/LevelObjects/ForceField.h"
#include "Game/Contraption/LevelObjects/HingeSnapshot.h"
#include "Game/Contraption/LevelObjects/PartKindVanish.h"
#include "Game/Contraption/LevelObjects/PhysicsProp.h"
#include "Game/Contraption/LevelObjects/ProximityWaker.h"
#include "Game/Contraption/LevelObjects/BlowerFan.h"
#include "Game/Contraption/LevelObjects/BonusPickup.h"
#include "Game/Contraption/LevelObjects/BoxFloater.h"
#include "Game/Contraption/LevelObjects/EditorMarker.h"
#include "Game/Contraption/LevelObjects/LinkChain.h"
#include "Game/Contraption/LevelObjects/PressureSwitch.h"
#include "Game/Contraption/LevelObjects/RopeLink.h"
#include "Game/Contraption/LevelObjects/SpringSnapshot.h"
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/BundleEntry.h"
#include "Game/Framework/BundleProgress.h"
#include "Game/Framework/BundleRecord.h"
#include "Game/Framework/BundleStore.h"
#include "Game/Framework/CloudSaveBridge.h"
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/BuildScreenScripts.h"
#include "Game/Framework/LevelCompleteScripts.h"
#include "Game/Framework/RunControlsScripts.h"
#include "Game/Framework/LevelSelectionScripts.h"
#include "Game/Framework/CrossPromoScripts.h"
#include "Game/Framework/LevelSetScripts.h"
#include "Game/Framework/MenuPanelScripts.h"
#include "Game/Framework/MainMenuScripts.h"
#include "Game/Framework/MenuBaseScripts.h"
#include "Game/Services/DailyRewardScripts.h"
#include "Game/Framework/SceneryScripts.h"
#include "Game/Framework/TerrainToolScripts.h"
#include "Game/Framework/FallbackValueSelector.h"
#include "Game/Framework/KeyedValueRow.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Game/Framework/ContraptionShowcase.h"
#include "Game/Framework/EffectSpawner.h"
#include "Game/Framework/GameCameraController.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/SceneKindMarkers.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/ShowcaseDisplay.h"
#include "Game/Framework/Util.h"
#include "Game/Levels/BreakableTarget.h"
#include "Game/Levels/CloudReadRequest.h"
#include "Game/Framework/HookBehaviour.h"
#include "Game/Levels/CollectibleItem.h"
#include "Game/Levels/CollectibleSpawnPoint.h"
#include "Game/Levels/CollectionCopyBuilder.h"
#include "Game/Utility/CameraFlyPath.h"
#include "Game/Utility/FlyPathStartSnap.h"
#include "Game/Utility/AnimatorTriggerAtFrame.h"
#include "Game/Utility/NavMeshAgentGoTo.h"
#include "Game/Utility/NetworkSpawnOnPlayerConnected.h"
#include "Game/Utility/TransformSlideAtFrame.h"
#include "Game/Levels/ComponentDescription.h"
#include "Game/Levels/ConfigSection.h"
#include "Game/Levels/ContraptionDataset.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/GhostPlayer.h"
#include "Game/Levels/LevelCatalog.h"
#include "Game/Levels/LevelGoal.h"
#include "Game/Levels/LevelObjectVisibility.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/SceneLoadEvents.h"
#include "Game/Levels/SceneLoadRunner.h"
#include "Game/Levels/SceneLoadedAnnouncer.h"
#include "Game/Levels/SceneLoader.h"
#include "Game/Levels/PartBox.h"
#include "Game/Levels/SecretBox.h"
#include "Game/Levels/SensorSecretBox.h"
#include "Game/Levels/PartUnlockBox.h"
#include "Game/Levels/RewardBox.h"
#include "Game/Levels/AnnouncingBox.h"
#include "Game/Levels/RisingPopup.h"
#include "Game/Services/GameTimer.h"
#include "Game/Services/CoroutineHost.h"
#include "Game/Levels/CollectibleBase.h"
#include "Game/Levels/CoinCollectible.h"
#include "Game/Levels/CoinEffect.h"
#include "Game/Framework/CollectAllAchievement.h"
#include "Game/Contraption/FlyingPiece.h"
#include "Game/Contraption/PieceCollector.h"
#include "Game/Contraption/PieceBurst.h"
#include "Game/Menus/CollectCounterHud.h"
#include "Game/Levels/WatchingCreature.h"
#include "Game/Contraption/DarknessMask.h"
#include "Game/Contraption/DarknessController.h"
#include "Game/Levels/PartGoalTrigger.h"
#include "Game/Levels/PartialGoal.h"
#include "Game/Levels/SpecialPartTarget.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainGeometry.h"
#include "Game/Levels/TerrainKeyPoint.h"
#include "Game/Levels/TerrainMarker.h"
#include "Game/Levels/Triangulator.h"
#include "Game/Levels/DurationText.h"
#include "Game/Levels/CloudContentFile.h"
#include "Game/Levels/LinkOpener.h"
#include "Game/Levels/OnlineEventHub.h"
#include "Game/Menus/BusyIndicator.h"
#include "Game/Menus/LeaderboardButton.h"
#include "Game/Menus/LeaderboardPanel.h"
#include "Game/Menus/ServiceNoticePanel.h"
#include "Game/Menus/SignInStateButton.h"
#include "Game/Services/OnlineContentConfig.h"
#include "Game/Services/PlaceholderServiceClient.h"
#include "Game/Services/ServerPingMonitor.h"
#include "Game/Menus/AchievementListView.h"
#include "Game/Levels/ProtectedTextFile.h"
#include "Game/Levels/StartupSequence.h"
#include "Game/Levels/UpdateAgent.h"
#include "Game/Levels/UpdateCheck.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Levels/TextWrapLabel.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Framework/AssetRef.h"
#include "Game/Framework/DownloadedTextureSwapper.h"
#include "Game/Framework/LanguagePrefabSwitcher.h"
#include "Game/Levels/CameraViewport.h"
#include "Game/Levels/EpisodeContentForwarder.h"
#include "Game/Levels/OverlayToggles.h"
#include "Game/Levels/PopInHelper.h"
#include "Game/Levels/ScreenSwitcher.h"
#include "Game/Levels/ScreenValueForwarder.h"
#include "Game/Levels/ShowCountLimiter.h"
#include "Game/Levels/TestDeviceOverlay.h"
#include "Game/Levels/VariantPrefabOnce.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/MenuScreenController.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Services/IPlatformService.h"
#include "Game/Services/MissingKeyException.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Services/PlayerPlatformService.h"
#include "Game/Services/TextMessageRelay.h"
#include "Game/Services/NativeEventRelay.h"
#include "Game/Services/SixTextRecord.h"
#include "Game/Services/FourTextRecord.h"
#include "Game/Services/WebViewWindow.h"
#include "Game/Services/RatePrompt.h"
#include "Game/Services/NullPlatformService.h"
#include "Game/Services/EmptyBehaviour.h"
#include "Game/Menus/AchievementPopup.h"
#include "Game/Utility/AtlasSprite.h"
#include "Game/Utility/AudioLoudness.h"
#include "Game/Utility/CameraAspectFitter.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/IButtonListener.h"
#include "Game/Utility/InputEvent.h"
#include "Game/Utility/InputReceiver.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/InputState.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/LocalizedText.h"
#include "Game/Utility/LoopSoundGroup.h"
#include "Game/Utility/ModalDialog.h"
#include "Game/Utility/SaveFileCipher.h"
#include "Game/Utility/ScreenEdgeAnchor.h"
#include "Game/Utility/SaveFileStore.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Game/Utility/SlicedAtlasSprite.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/SpawnEntry.h"
#include "Game/Utility/SpriteAtlas.h"
#include "Game/Utility/LocalizedSprite.h"
#include "Game/Utility/SpriteFont.h"
#include "Game/Utility/SpriteText.h"
#include "Game/Utility/LabelText.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/SpriteDef.h"
#include "Game/Utility/StartupSpawner.h"
#include "Game/Utility/TexturedQuad.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/TouchTracker.h"
#include "Game/Utility/ParamValue.h"
#include "Game/Utility/TypeReference.h"
#include "Game/Utility/TypedEventBinding.h"
#include "Game/Utility/UiBinding.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/UiWidget.h"
#include "Game/Utility/PushButton.h"
#include "Game/Utility/GridLayout.h"
#include "Game/Utility/NameComparer.h"
#include "Game/Utility/RowLayout.h"
#include "Game/Utility/ButtonSlots.h"
#include "Game/Utility/ScrollingButtonGrid.h"
#include "Game/Utility/SpriteAnimation.h"
#include "Game/Utility/SpriteAnimator.h"
#include "Game/Utility/SpriteFrame.h"
#include "Game/Utility/DebugLog.h"
#include "Game/Utility/DestroyAfterDelay.h"
#include "Game/Utility/Easing.h"
#include "Game/Utility/FrameRateDisplay.h"
#include "Game/Utility/IntRect.h"
#include "Game/Utility/MaterialRegistry.h"
#include "Game/Utility/PlatformUtil.h"
#include "Game/Utility/VolumeFader.h"
#include "Game/Contraption/PowerUpAComponent.h"
#include "Game/Contraption/PowerUpDController.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Levels/LevelSettings.h"
#include "Game/Levels/ModalPanel.h"
#include "Game/Levels/PositionRestorer.h"
#include "Game/Levels/RandomVariant.h"
#include "Game/Levels/RandomVariantTarget.h"
#include "Game/Levels/TimedRenderer.h"
#include "Game/Levels/ResettableObject.h"
#include "Game/Levels/RespawnedObject.h"
#include "Game/Levels/StartPoint.h"
#include "Game/Menus/BuildScreenController.h"
#include "Game/Menus/HudPanel.h"
#include "Game/Menus/CollectedPartEntry.h"
#include "Game/Menus/PartCountEntry.h"
#include "Game/Services/AdsScripts.h"
#include "Game/Services/SceneBehaviourScripts.h"
#include "Game/Services/AssetService.h"
#include "Game/Services/AudioAction.h"
#include "Game/Services/MusicManager.h"
#include "Game/Services/RandomIntervalSound.h"
#include "Game/Services/SoundTrigger.h"
#include "Game/Services/UiEventSound.h"
#include "Game/Menus/LoadingIndicator.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/ControlButton.h"
#include "Game/Utility/ControlButtonList.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/LevelChallenge.h"
#include "Game/Utility/ObjectStateChallenge.h"
#include "Game/Utility/TimeLimitChallenge.h"
#include "Game/Utility/AvoidPartChallenge.h"
#include "Game/Utility/AlwaysMetChallenge.h"
#include "Game/Utility/ContraptionFlagChallenge.h"
#include "Game/Utility/DeliveryChallenge.h"
#include "Game/Utility/ChallengeNameComparer.h"
#include "Game/Utility/LevelRatioCheck.h"
#include "ScriptApi/Animation/ScriptApiAnimation.h"
#include "ScriptApi/Navigation/ScriptApiNavigation.h"
#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"

namespace
{
// Works in two steps, unlike the other local builders: it fills a vector from a fixed list, then
// appends whatever GameEventClasses() supplies. RegisterGameClasses() seeds its result with this
// group, so these classes take the lowest indices. The grouping does not follow the folders:
// PartBase, whose header lies under Contraption, is listed here, as are entries from Menus and
// Services. Search all the builders before adding a type, because nothing later removes a second
// mention.
std::vector<managed::Class*> FrameworkClasses()
{
    using namespace Game;
    // The vector is named and non-const because the event classes still have to be appended. The
    // elements of a braced list are evaluated from left to right, so BaseBehaviour's StaticClass()
    // runs first and CloudSaveBridge's last. StaticClass() is a static member, so the full class
    // definition must be visible, which is why each type's header is needed above. Some types,
    // such as PartKind and SceneKind, go through the managed::ClassOf<T>() template instead; both
    // forms yield the same pointer type, so they can be mixed freely in one list.
    std::vector<managed::Class*> classes = {
        BaseBehaviour::StaticClass(),
        SceneRefs::StaticClass(),
        Util::StaticClass(),
        GameCameraController::StaticClass(),
        DragSample::StaticClass(),
        GameplayDirector::StaticClass(),
        PartAllowance::StaticClass(),
        MusicEntry::StaticClass(),
        SoundLibrary::StaticClass(),
        PartCountEntry::StaticClass(),
        CollectedPartEntry::StaticClass(),
        BuildScreenController::StaticClass(),
        HudPanel::StaticClass(),
        AssetService::StaticClass(),
        OfflineAssetService::StaticClass(),
        AudioAction::StaticClass(),
        RandomPitch::StaticClass(),
        MusicRequest::StaticClass(),
        MusicManager::StaticClass(),
        RandomIntervalSound::StaticClass(),
        SoundTrigger::StaticClass(),
        UiEventSound::StaticClass(),
        managed::ClassOf<LoadingIndicatorRequest>(),
        LoadingIndicator::StaticClass(),
        LoadingIndicatorTrigger::StaticClass(),
        GameDataRegistry::StaticClass(),
        PartValues::StaticClass(),
        PartBase::StaticClass(),
        managed::ClassOf<PartKind>(),
        LevelContext::StaticClass(),
        LevelText::StaticClass(),
        LevelTextTable::StaticClass(),
        managed::ClassOf<SceneKind>(),
        managed::ClassOf<LevelSource>(),
        SceneChangeMarker::StaticClass(),
        SceneKindAnnouncer::StaticClass(),
        LevelInstantiator::StaticClass(),
        MemoryJanitor::StaticClass(),
        EffectSpawner::StaticClass(),
        ParticleEffectPool::StaticClass(),
        KeyedValueRow::StaticClass(),
        KeyedValueTable::StaticClass(),
        BundleEntry::StaticClass(),
        BundleProgress::StaticClass(),
        BundleRecord::StaticClass(),
        BundleStore::StaticClass(),
        FallbackValueSelector::StaticClass(),
        GameConfigData::StaticClass(),
        GameConfig::StaticClass(),
        CloudSaveService::StaticClass(),
        CloudSaveBridge::StaticClass(),
    };
    // Binding to a const reference works whichever way GameEventClasses() hands back its list: a
    // reference is used without copying, and a temporary has its lifetime extended to the end of
    // this function. The name is needed because begin() and end() below must come from the same
    // vector; calling GameEventClasses() twice inside insert() could pair iterators of two
    // different temporaries.
    const std::vector<managed::Class*>& events = GameEventClasses();
    // Appends the whole range in one step and keeps its order. The list above has 51 entries, at
    // indices 0 to 50, so the first event class lands at index 51, and with n event classes this
    // group ends up with 51 + n. An empty event list leaves the vector as it was. The source is a
    // separate vector, so a reallocation of the destination cannot invalidate the iterators being
    // read.
    classes.insert(classes.end(), events.begin(), events.end());
    // Returned by value, so the caller owns a vector of its own and may grow it, as
    // RegisterGameClasses() does, without touching the list behind GameEventClasses(). Being a
    // local, it is moved or built in place rather than copied.
    return classes;
}

// Supplies the group that follows the framework and event classes in the final list. The result is
// not cached: each call goes through every StaticClass() and ClassOf<T>() below again and builds a
// new vector. That costs little here because the one caller sits inside a static initializer. Code
// that needs the classes later should read the list from RegisterGameClasses() instead of calling
// a builder again.
std::vector<managed::Class*> UtilityClasses()
{
    using namespace Game;
    // Nothing is appended to this group, so the braced list initializes the returned vector
    // directly. It holds 73 entries, and their written order is both the order of the calls and
    // the order in the result. The using-directive inside the function lets the entries stay
    // unqualified without opening Game to the rest of the source; outside these builders its names
    // need the prefix, as in Game::kGameImage.
    return {
        SaveFileCipher::StaticClass(),
        SaveFileStore::StaticClass(),
        SaveFileStoreHost::StaticClass(),
        TimeScaleControl::StaticClass(),
        UiEventHub::StaticClass(),
        SoundPlayer::StaticClass(),
        LoopSoundGroup::StaticClass(),
        VolumeFader::StaticClass(),
        AudioLoudness::StaticClass(),
        SpawnEntry::StaticClass(),
        StartupSpawner::StaticClass(),
        managed::ClassOf<InputEvent>(),
        IButtonListener::StaticClass(),
        InputReceiver::StaticClass(),
        InputState::StaticClass(),
        TouchTracker::StaticClass(),
        ModalDialog::StaticClass(),
        CameraUtil::StaticClass(),
        InputRouter::StaticClass(),
        SpriteDef::StaticClass(),
        SpriteAtlas::StaticClass(),
        ParamValue::StaticClass(),
        UiBinding::StaticClass(),
        TypeReference::StaticClass(),
        TypedEventBinding::StaticClass(),
        UiWidget::StaticClass(),
        PushButton::StaticClass(),
        GridLayout::StaticClass(),
        RowLayout::StaticClass(),
        ButtonSlots::StaticClass(),
        NameComparer::StaticClass(),
        managed::ClassOf<VelocitySample>(),
        ScrollingButtonGrid::StaticClass(),
        SpriteFrame::StaticClass(),
        SpriteAnimation::StaticClass(),
        SpriteAnimator::StaticClass(),
        MaterialEntry::StaticClass(),
        TextureGroup::StaticClass(),
        MaterialRegistry::StaticClass(),
        IntRect::StaticClass(),
        DebugLog::StaticClass(),
        PlatformUtil::StaticClass(),
        Easing::StaticClass(),
        FrameRateDisplay::StaticClass(),
        DestroyAfterDelay::StaticClass(),
        AtlasSprite::StaticClass(),
        SlicedAtlasSprite::StaticClass(),
        TexturedQuad::StaticClass(),
        LocalizedText::StaticClass(),
        LocalizationManager::StaticClass(),
        SpriteGlyph::StaticClass(),
        SpriteFont::StaticClass(),
        SpriteText::StaticClass(),
        LabelText::StaticClass(),
        LanguageSpriteEntry::StaticClass(),
        LocalizedSprite::StaticClass(),
        TextLabel::StaticClass(),
        CameraAspectFitter::StaticClass(),
        ScreenEdgeAnchor::StaticClass(),
        ColliderSetup::StaticClass(),
        ControlButton::StaticClass(),
        ControlButtonList::StaticClass(),
        DebugUtil::StaticClass(),
        LevelChallenge::StaticClass(),
        ObjectStateChallenge::StaticClass(),
        TimeLimitChallenge::StaticClass(),
        AvoidPartChallenge::StaticClass(),
        AlwaysMetChallenge::StaticClass(),
        ContraptionFlagChallenge::StaticClass(),
        DeliveryChallenge::StaticClass(),
        ChallengeNameComparer::StaticClass(),
        LevelRatioCheck::StaticClass(),
        managed::ClassOf<LevelCheckKind>(),
    };
}

// Covers more than the parts of a contraption: the tail of the list, from IPlatformService on,
// holds platform service, achievement and message types whose headers mostly lie under Services.
// Their place in this function affects only their position in the joined list, since
// RegisterGameClasses() treats the groups alike. Moving an entry to another builder therefore
// shifts indices and the moment its StaticClass() runs, but not whether it is registered.
std::vector<managed::Class*> ContraptionClasses()
{
    using namespace Game;
    // The 86 entries include four that use managed::ClassOf<T>(): AchievementProgress,
    // PendingReport, AchievementInfo and BoardScore. Changing one of them to the StaticClass()
    // form compiles only if the type has such a member. An entry may come from a header named
    // after another type, so when a header is removed, check every name it declares and not just
    // the one in its file name.
    return {
        PartJoint::StaticClass(),
        PartGroup::StaticClass(),
        ConnectivityScan::StaticClass(),
        GroupSearch::StaticClass(),
        ButtonGroup::StaticClass(),
        Contraption::StaticClass(),
        SwitchPart::StaticClass(),
        EdgeDecoration::StaticClass(),
        DirectionMask::StaticClass(),
        RollingSoundPart::StaticClass(),
        FlyingDebris::StaticClass(),
        EnginePart::StaticClass(),
        PlainPartA::StaticClass(),
        PlainPartB::StaticClass(),
        AnchoredPartBase::StaticClass(),
        PusherPart::StaticClass(),
        Propeller::StaticClass(),
        PropellerLite::StaticClass(),
        RollingWheelPart::StaticClass(),
        MotorWheel::StaticClass(),
        MotorWheelPart::StaticClass(),
        SpringPusherPart::StaticClass(),
        RopePart::StaticClass(),
        HolderPart::StaticClass(),
        DecouplerPart::StaticClass(),
        SuspensionStrutPart::StaticClass(),
        TetheredLiftPart::StaticClass(),
        TetherAnchor::StaticClass(),
        BalloonPart::StaticClass(),
        MagnetAttractor::StaticClass(),
        LooseOrnament::StaticClass(),
        RocketPart::StaticClass(),
        PulseThrusterPart::StaticClass(),
        SinglePulseThrusterPart::StaticClass(),
        LiftCurvePoint::StaticClass(),
        LiftCurve::StaticClass(),
        WingPart::StaticClass(),
        TiltWingPart::StaticClass(),
        ShapeSwitchPart::StaticClass(),
        StretchPart::StaticClass(),
        PlainTruePart::StaticClass(),
        FallingOrnament::StaticClass(),
        ExplosivePart::StaticClass(),
        ExplosionCountCheck::StaticClass(),
        GrapplingHook::StaticClass(),
        HookProjectile::StaticClass(),
        StateAnimation::StaticClass(),
        VisualState::StaticClass(),
        VisualStateSwitcher::StaticClass(),
        LauncherBands::StaticClass(),
        EyeEntry::StaticClass(),
        EyeTracker::StaticClass(),
        LineConnector::StaticClass(),
        CameraFacingBillboard::StaticClass(),
        HudProjectedMarker::StaticClass(),
        WorldRotationLock::StaticClass(),
        GuiTextureAspectFit::StaticClass(),
        SnapshotFlash::StaticClass(),
        ExpressionSoundSet::StaticClass(),
        MoodReaction::StaticClass(),
        FacePart::StaticClass(),
        CollisionAchievementTrigger::StaticClass(),
        GizmoPointLists::StaticClass(),
        PowerUpAComponent::StaticClass(),
        PowerUpDController::StaticClass(),
        AchievementReporter::StaticClass(),
        CountThresholdCheck::StaticClass(),
        IPlatformService::StaticClass(),
        MissingKeyException::StaticClass(),
        managed::ClassOf<AchievementProgress>(),
        AchievementProgressFile::StaticClass(),
        AchievementDefinition::StaticClass(),
        SecondaryXmlStore::StaticClass(),
        managed::ClassOf<PendingReport>(),
        managed::ClassOf<AchievementInfo>(),
        managed::ClassOf<BoardScore>(),
        PlayerPlatformService::StaticClass(),
        AchievementPopup::StaticClass(),
        TextMessageRelay::StaticClass(),
        NativeEventRelay::StaticClass(),
        SixTextRecord::StaticClass(),
        FourTextRecord::StaticClass(),
        WebViewWindow::StaticClass(),
        RatePrompt::StaticClass(),
        NullPlatformService::StaticClass(),
        EmptyBehaviour::StaticClass(),
    };
}

// The largest of the local groups and the last of them to be joined. Besides level objects it
// takes in terrain, progress storage, online service records and menu screens, so a type that
// seems to belong to Menus or Services may well be found here. It has internal linkage like the
// other builders in the unnamed namespace, so it can be renamed or split without affecting other
// translation units, provided RegisterGameClasses() is adjusted to call whatever replaces it.
std::vector<managed::Class*> LevelClasses()
{
    using namespace Game;
    // Holds 154 entries. Removing a line drops the class from the joined list and also drops the
    // StaticClass() call that would have been made during startup, and the compiler reports
    // neither, because the type itself remains valid. A misspelt or undeclared name, by contrast,
    // fails to build. When renaming or deleting a type, look through this list by hand as well.
    return {
        CollectibleItem::StaticClass(),
        CollectibleSpawnPoint::StaticClass(),
        PartBox::StaticClass(),
        SecretBox::StaticClass(),
        SensorSecretBox::StaticClass(),
        PartUnlockBox::StaticClass(),
        RewardBox::StaticClass(),
        AnnouncingBox::StaticClass(),
        RisingPopup::StaticClass(),
        GameTimer::StaticClass(),
        CoroutineHost::StaticClass(),
        CollectibleBase::StaticClass(),
        CoinCollectible::StaticClass(),
        CoinEffect::StaticClass(),
        CollectAllAchievement::StaticClass(),
        FlyingPiece::StaticClass(),
        PieceCollector::StaticClass(),
        PieceBurst::StaticClass(),
        CollectCounterHud::StaticClass(),
        WatchingCreature::StaticClass(),
        DarknessMask::StaticClass(),
        DarknessController::StaticClass(),
        StartPoint::StaticClass(),
        ResettableObject::StaticClass(),
        RespawnedObject::StaticClass(),
        RandomVariant::StaticClass(),
        RandomVariantTarget::StaticClass(),
        TimedRenderer::StaticClass(),
        PositionRestorer::StaticClass(),
        LevelSettings::StaticClass(),
        ModalPanel::StaticClass(),
        NoiseCritter::StaticClass(),
        HingeSnapshot::StaticClass(),
        PhysicsProp::StaticClass(),
        PartKindVanish::StaticClass(),
        ForceZone::StaticClass(),
        ForceField::StaticClass(),
        CollisionEffects::StaticClass(),
        ExplosiveCrate::StaticClass(),
        ProximityWaker::StaticClass(),
        EmptyMarker::StaticClass(),
        RopeLink::StaticClass(),
        LinkChain::StaticClass(),
        SpringSnapshot::StaticClass(),
        BoxFloater::StaticClass(),
        BlowerFan::StaticClass(),
        PressureSwitch::StaticClass(),
        BonusPickup::StaticClass(),
        EditorMarker::StaticClass(),
        managed::ClassOf<FanState>(),
        PartGoalTrigger::StaticClass(),
        LevelGoal::StaticClass(),
        PartialGoal::StaticClass(),
        BreakableTarget::StaticClass(),
        SpecialPartTarget::StaticClass(),
        TerrainNode::StaticClass(),
        TerrainKeyPoint::StaticClass(),
        TerrainMarker::StaticClass(),
        TerrainTextureLayer::StaticClass(),
        TerrainGeometry::StaticClass(),
        Triangulator::StaticClass(),
        TerrainBoundsHelper::StaticClass(),
        TerrainBuilderBase::StaticClass(),
        TerrainFillBuilder::StaticClass(),
        TerrainColliderBuilder::StaticClass(),
        TerrainSurfaceBuilder::StaticClass(),
        Terrain2D::StaticClass(),
        LevelInfo::StaticClass(),
        LevelList::StaticClass(),
        EpisodeInfo::StaticClass(),
        LevelSelectionScreen::StaticClass(),
        LevelSceneBuilder::StaticClass(),
        HookBehaviour::StaticClass(),
        managed::ClassOf<CameraEasing>(),
        CameraPathPoint::StaticClass(),
        CameraFlyPath::StaticClass(),
        FlyPathStartSnap::StaticClass(),
        AnimatorTriggerAtFrame::StaticClass(),
        NavMeshAgentGoTo::StaticClass(),
        NetworkSpawnOnPlayerConnected::StaticClass(),
        TransformSlideAtFrame::StaticClass(),
        ShowcaseDisplay::StaticClass(),
        ContraptionShowcase::StaticClass(),
        DescriptionLine::StaticClass(),
        ComponentTextReader::StaticClass(),
        ComponentDescription::StaticClass(),
        LevelActor::StaticClass(),
        JointBreakNotifier::StaticClass(),
        SceneLoader::StaticClass(),
        SceneLoadedAnnouncer::StaticClass(),
        SceneLoadEvents::StaticClass(),
        SceneLoadRunner::StaticClass(),
        LevelObjectVisibility::StaticClass(),
        ProgressStore::StaticClass(),
        IntReadRequest::StaticClass(),
        FloatReadRequest::StaticClass(),
        StringReadRequest::StaticClass(),
        BoolReadRequest::StaticClass(),
        HasKeyReadRequest::StaticClass(),
        LevelProgress::StaticClass(),
        CollectionCopyBuilder::StaticClass(),
        ContraptionDatasetUnit::StaticClass(),
        ContraptionDataset::StaticClass(),
        Coord::StaticClass(),
        GhostPlayer::StaticClass(),
        DocumentStore::StaticClass(),
        ConfigSection::StaticClass(),
        TextMeshUtil::StaticClass(),
        TextWrapLabel::StaticClass(),
        DurationText::StaticClass(),
        UpdateCheck::StaticClass(),
        UpdateAgent::StaticClass(),
        managed::ClassOf<SplashEntry>(),
        StartupSequence::StaticClass(),
        ProtectedTextFile::StaticClass(),
        CloudContentFile::StaticClass(),
        LinkOpener::StaticClass(),
        ServiceAchievement::StaticClass(),
        ServiceBoard::StaticClass(),
        ServiceScore::StaticClass(),
        ServiceNotice::StaticClass(),
        ServiceResult::StaticClass(),
        PlaceholderServiceClient::StaticClass(),
        AchievementMapping::StaticClass(),
        MessageText::StaticClass(),
        LeaderboardMapping::StaticClass(),
        OnlineContentTable::StaticClass(),
        OnlineContentConfig::StaticClass(),
        ServerPingMonitor::StaticClass(),
        AchievementListView::StaticClass(),
        BusyIndicator::StaticClass(),
        LeaderboardEntry::StaticClass(),
        OnlineEventHub::StaticClass(),
        LeaderboardButton::StaticClass(),
        LeaderboardPanel::StaticClass(),
        SignInStateButton::StaticClass(),
        ServiceNoticePanel::StaticClass(),
        TransformSearch::StaticClass(),
        AssetRef::StaticClass(),
        MaterialTextureChoice::StaticClass(),
        DownloadedTextureSwapper::StaticClass(),
        LanguagePrefabSwitcher::StaticClass(),
        CameraViewport::StaticClass(),
        ShowCountLimiter::StaticClass(),
        OverlayToggles::StaticClass(),
        VariantPrefabOnce::StaticClass(),
        TestDeviceOverlay::StaticClass(),
        PopInHelper::StaticClass(),
        ScreenValueForwarder::StaticClass(),
        EpisodeContentForwarder::StaticClass(),
        ScreenSwitcher::StaticClass(),
        MenuScreen::StaticClass(),
        MenuScreenController::StaticClass(),
        OverlayPanel::StaticClass(),
    };
}
}  // namespace

// Returns the joined list by const reference and builds it on the first call only; later calls
// cost little more than a check that the static is ready. It has external linkage, so it can be
// called without OpenGameAssembly(). A caller that does so first makes the game classes run their
// StaticClass() before the engine groups that OpenGameAssembly() puts ahead of them.
const std::vector<managed::Class*>& RegisterGameClasses()
{
    // The immediately invoked lambda lets the vector be filled in several steps and still be const
    // afterwards. Since C++11 the language runs such an initializer once even when threads arrive
    // together, with the others waiting for it. If it throws, the static stays uninitialized and
    // the next call starts over. Nothing reached from a StaticClass() or group function may call
    // RegisterGameClasses() while this runs: re-entering the initialization of the same static is
    // undefined behaviour.
    static const std::vector<managed::Class*> s_Classes = [] {
        // Called on its own, ahead of the loop, so that its vector becomes the accumulator and its
        // entries need no second copy. It also means that the framework and event classes have
        // been through their StaticClass() calls before any other group function starts.
        std::vector<managed::Class*> classes = FrameworkClasses();
        // The braced list is an initializer_list of 17 vectors, so every group function has to
        // yield the same vector type. All 17 are called, from left to right, before the first
        // insert, and the temporaries live until the loop ends. Taking each group by const
        // reference avoids a further copy; only the pointers are appended, so they outlast the
        // temporaries. With n event classes, the utility group starts at index 51 + n,
        // contraptions at 124 + n, levels at 210 + n and MenuBaseClasses() at 364 + n. An empty
        // group adds nothing, and repeated pointers are kept.
        for (const std::vector<managed::Class*>& group : {UtilityClasses(), ContraptionClasses(), LevelClasses(), MenuBaseClasses(),
                                                          SceneryClasses(), TerrainToolClasses(), BuildScreenClasses(), DailyRewardClasses(), AdsClasses(), SceneBehaviourClasses(),
                                                          RunControlsClasses(), LevelCompleteClasses(), LevelSelectionClasses(),
                                                          MainMenuClasses(), CrossPromoClasses(), LevelSetClasses(), MenuPanelClasses()})
            classes.insert(classes.end(), group.begin(), group.end());
        // Ends the only phase in which the list can change. The result initializes the const
        // static, so later additions have to come through one of the group functions; adding a new
        // group means adding its call to the braced list above.
        return classes;
    }();
    // The reference stays valid until static objects are destroyed at exit, and so do iterators
    // and indices into the list, because the vector is never resized after its initialization.
    // Callers can keep the reference rather than copy the vector, but code that runs in the
    // destructors of other statics should not count on it.
    return s_Classes;
}

// Prepares everything the game image needs and then returns it. The steps are unconditional and
// report no status here, so a caller learns the outcome only from the returned pointer. On a
// repeated call the five engine registration functions are entered again, whereas
// RegisterGameClasses() just returns its finished list; anything added here should be written with
// that difference in mind.
managed::Image* OpenGameAssembly()
{
    // The engine classes the game uses beyond those of the engine assembly's own loader.
    RegisterScriptApiPlatformClasses();
    // Each script API group has its own registration function and header, so support for a further
    // engine module takes an include and one more call in this run. Keep such a call above
    // RegisterGameClasses(), so that the engine groups are complete before the first game
    // StaticClass() of this sequence is evaluated.
    RegisterScriptApiIMGUIClasses();
    RegisterScriptApiRenderingClasses();
    RegisterScriptApiAnimationClasses();
    RegisterScriptApiNavigationClasses();
    // The returned list is ignored on purpose: what counts here is that the first call runs
    // StaticClass() or ClassOf<T>() for each listed type. The line may look redundant because its
    // value is unused, but without it this function would reach the image lookup with none of
    // those calls made from here.
    RegisterGameClasses();
    // The lookup comes last so that the image is requested only after the engine and game groups
    // have run. The pointer is passed on exactly as Get() returns it, with no check in between,
    // and this function keeps no copy. The Game prefix is required because the using-directives
    // above are local to the builder functions.
    return managed::Image::Get(Game::kGameImage);
}
