/*
 * Gathers the class descriptors of the level-set pages into one vector, which the caller gets by
 * value. No state is kept between calls: each call asks the classes for their descriptors again
 * and builds a new list. PriceCatalogue is one of the entries, and the methods it offers are
 * described by its own MANAGED_REGISTER block, not here.
 */
#include "Game/Framework/LevelSetScripts.h"

#include "Game/Framework/PriceCatalogue.h"
#include "Game/MenusTwo/ContentUnlockPanel.h"
#include "Game/MenusTwo/CurrencyOfferButton.h"
#include "Game/MenusTwo/EpisodeCatalog.h"
#include "Game/MenusTwo/EpisodeSelection.h"
#include "Game/MenusTwo/EpisodeSetButton.h"
#include "Game/MenusTwo/HighlightEffect.h"
#include "Game/MenusTwo/LanguageSprite.h"
#include "Game/MenusTwo/LevelCounterLabel.h"
#include "Game/MenusTwo/LocalizedFormatLabel.h"
#include "Game/MenusTwo/LockedSetButton.h"
#include "Game/MenusTwo/MenuCamera.h"
#include "Game/MenusTwo/MenuFocusTarget.h"
#include "Game/MenusTwo/MessagePanel.h"
#include "Game/MenusTwo/NewContentHighlight.h"
#include "Game/MenusTwo/SpeechBubble.h"
#include "Game/MenusTwo/SpeechBubbleButton.h"
#include "Game/MenusTwo/StarCountBadge.h"
#include "Game/MenusTwo/TotalProgressLabel.h"
#include "Game/MenusTwo/UnlockOfferPanel.h"

// Stands at global scope, as the header declares it, so the using directive inside the body is
// what lets the Game classes be named without a prefix.
std::vector<managed::Class*> LevelSetClasses()
{
    using namespace Game;
    // Some entries, such as UnlockOfferData and PriceCheck, have no header of their own name
    // above; their declarations come in through another included header. MenuCamera is also
    // returned by MenuPanelClasses, so code that joins the two lists meets it twice.
    return {
        PriceCatalogue::StaticClass(),
        EpisodeCatalog::StaticClass(),
        EpisodeSelection::StaticClass(),
        EpisodeSetButton::StaticClass(),
        LanguageSprite::StaticClass(),
        UnlockOfferPanel::StaticClass(),
        MessagePanel::StaticClass(),
        SpeechBubble::StaticClass(),
        SpeechBubbleButton::StaticClass(),
        MenuCamera::StaticClass(),
        MenuFocusTarget::StaticClass(),
        HighlightEffect::StaticClass(),
        NewContentHighlight::StaticClass(),
        CurrencyCheckClosure::StaticClass(),
        UnlockOfferData::StaticClass(),
        UnlockConfirmClosure::StaticClass(),
        LockedSetButton::StaticClass(),
        StarCountBadge::StaticClass(),
        TotalProgressLabel::StaticClass(),
        LevelCounterLabel::StaticClass(),
        LocalizedFormatLabel::StaticClass(),
        PriceCheck::StaticClass(),
        CurrencyOfferButton::StaticClass(),
        ContentUnlockPanel::StaticClass(),
    };
}
