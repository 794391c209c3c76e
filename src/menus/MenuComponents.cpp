/*
 * Tells the component registry which names stand for which members of the menu, shop, language,
 * loading and coin effect components. Each Register call opens a chain for one class, and the
 * Field and Method calls on it pair a string with a member pointer. The shop entries come from
 * RegisterShopComponents, called between the main menu and the level controller because of a
 * dependency in templates. Nothing is created or run here; the code just fills the registry, whose
 * contents are the sole result.
 */
#include "menus/MenuComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageButton.h"
#include "engine/ui/TweenPosition.h"
#include "hazards/Map.h"
#include "menus/BtnLevel.h"
#include "menus/BtnProp.h"
#include "menus/BtnStickMan.h"
#include "menus/BtnVehicle.h"
#include "menus/EffectCoin.h"
#include "menus/LanguageCTL.h"
#include "menus/LevelCTL.h"
#include "menus/Loading.h"
#include "menus/MainMenuCTL.h"
#include "menus/ShopComponents.h"
#include "menus/UITextLanguageUpdate.h"
#include "progression/DailyBonus.h"

// A class becomes known to the registry under its string when its Register line runs, so this has
// to happen before anything asks for these components by name. A new menu component needs its own
// chain here or in RegisterShopComponents.
void RegisterMenuComponents() {
    using M = MainMenuCTL;
    // The member pointer carries the type, so the compiler checks that side, but the string is
    // plain text: a typo in it still builds and simply registers a different name. When a C++
    // member is renamed, the pointer must follow, while the string has to stay as long as data or
    // callers use the old name. Methods called directly from C++, such as SetCoin, InterAds and
    // RewardAds, work without an entry in this chain.
    eng::Register<M>("MainMenuCTL")
        .Field("_PnlMainMenu", &M::_PnlMainMenu)
        .Field("_PnlSelectStage", &M::_PnlSelectStage)
        .Field("_PnlGamePlay", &M::_PnlGamePlay)
        .Field("_PnlUiGamePlay", &M::_PnlUiGamePlay)
        .Field("_AnimMainMenu", &M::_AnimMainMenu)
        .Field("_AnimLevelSelect", &M::_AnimLevelSelect)
        .Field("_AnimGamePlay", &M::_AnimGamePlay)
        .Field("_BGTron", &M::_BGTron)
        .Field("_AudioClick", &M::_AudioClick)
        .Field("_PnlPause", &M::_PnlPause)
        .Field("_AnimGamePause", &M::_AnimGamePause)
        .Field("_LabelListCoin", &M::_LabelListCoin)
        .Field("_PnlSetting", &M::_PnlSetting)
        .Field("_TxtSoundOn", &M::_TxtSoundOn)
        .Field("_TxtSoundOff", &M::_TxtSoundOff)
        .Field("_CircleMoveSound", &M::_CircleMoveSound)
        .Field("_AnimSetting", &M::_AnimSetting)
        .Field("_TxtSlowOn", &M::_TxtSlowOn)
        .Field("_TxtSlowOff", &M::_TxtSlowOff)
        .Field("_CircleMoveSlow", &M::_CircleMoveSlow)
        .Field("_PnlAnimShowMainMenu", &M::_PnlAnimShowMainMenu)
        .Field("_Pnlrate", &M::_Pnlrate)
        .Field("_TxtRate", &M::_TxtRate)
        .Field("_TxtLikeus", &M::_TxtLikeus)
        .Field("_AnimRate", &M::_AnimRate)
        .Field("_AllTweenEndGamePlay", &M::_AllTweenEndGamePlay)
        .Field("_AllTweenVehicleShop", &M::_AllTweenVehicleShop)
        .Field("_AllTweenStickShop", &M::_AllTweenStickShop)
        .Field("_AllTweenPropShop", &M::_AllTweenPropShop)
        .Field("_EffectCoinPrefabs", &M::_EffectCoinPrefabs)
        .Field("_ParentSinhCoinEffect", &M::_ParentSinhCoinEffect)
        .Field("_tranSpriteCoin", &M::_tranSpriteCoin)
        .Field("_EffectTakeCoin", &M::_EffectTakeCoin)
        .Field("_ListEffectCoin", &M::_ListEffectCoin)
        .Field("_PnlCoin", &M::_PnlCoin)
        .Field("_TxtNumCoin", &M::_TxtNumCoin)
        .Method("ClickButton", &M::ClickButton)
        .Method("PlayTweenEndGame", &M::PlayTweenEndGame)
        .Method("ShowGamePlay", &M::ShowGamePlay)
        .Method("LevelSelectShow", &M::LevelSelectShow)
        .Method("ActivePause", &M::ActivePause)
        .Method("BackToMenu", &M::BackToMenu)
        .Method("ActiveSetting", &M::ActiveSetting)
        .Method("ChangeSoundOnOff", &M::ChangeSoundOnOff)
        .Method("ChangeSlowOnOff", &M::ChangeSlowOnOff)
        .Method("Rate", &M::Rate)
        .Method("Share", &M::Share)
        .Method("RateEndGame", &M::RateEndGame);

    using L = LevelCTL;
    // Moving this call below the LevelCTL chain would break the order described here; the chains
    // further down do not take part in it.
    RegisterShopComponents();  // the entries first: LevelCTL's templates refer to them
    // The shop fields form three parallel groups of ten, for vehicles, props and sticks: template,
    // parent, entry list, sprites, name label, two buy buttons, two price labels and a preview.
    // The stick group's _BtnBuyCoin, _BtnBuyAds, _TxtCoinBuy and _TxtWatchVideoBuy carry no
    // suffix, so they are easily mistaken for controls shared by the three. Fields and methods may
    // alternate in one chain, as the daily bonus block after the methods shows.
    eng::Register<L>("LevelCTL")
        .Field("_btnLevelPrefabs", &L::_btnLevelPrefabs)
        .Field("_GirdParent", &L::_GirdParent)
        .Field("_ParentPosi", &L::_ParentPosi)
        .Field("_AllLevels", &L::_AllLevels)
        .Field("_ImgMap", &L::_ImgMap)
        .Field("_BtnCurrentLevel", &L::_BtnCurrentLevel)
        .Field("_GridParentVehicle", &L::_GridParentVehicle)
        .Field("_BtnVehiclePrefabs", &L::_BtnVehiclePrefabs)
        .Field("_SpriteVehicle", &L::_SpriteVehicle)
        .Field("_TxtNameVehicleInShop", &L::_TxtNameVehicleInShop)
        .Field("_AllBtnVehicle", &L::_AllBtnVehicle)
        .Field("_BtnBuyCoinVehicleShop", &L::_BtnBuyCoinVehicleShop)
        .Field("_BtnBuyAdsVehicleShop", &L::_BtnBuyAdsVehicleShop)
        .Field("_TxtCoinBuyVehicle", &L::_TxtCoinBuyVehicle)
        .Field("_TxtWatchVideoBuyVehicle", &L::_TxtWatchVideoBuyVehicle)
        .Field("_SpriteShowInShopVehicle", &L::_SpriteShowInShopVehicle)
        .Field("_BtnPropPrefabs", &L::_BtnPropPrefabs)
        .Field("_AllBtnProps", &L::_AllBtnProps)
        .Field("_ParentProps", &L::_ParentProps)
        .Field("_ListSpritePropShop", &L::_ListSpritePropShop)
        .Field("_TxtNameProp", &L::_TxtNameProp)
        .Field("_BtnBuyCoinPropShop", &L::_BtnBuyCoinPropShop)
        .Field("_BtnBuyAdsPropShop", &L::_BtnBuyAdsPropShop)
        .Field("_TxtCoinBuyProp", &L::_TxtCoinBuyProp)
        .Field("_TxtWatchVideoBuyProp", &L::_TxtWatchVideoBuyProp)
        .Field("_SpriteShowInShopProp", &L::_SpriteShowInShopProp)
        .Field("_BtnStickManPrefabs", &L::_BtnStickManPrefabs)
        .Field("_GirdParentStickShop", &L::_GirdParentStickShop)
        .Field("_AllBtnStick", &L::_AllBtnStick)
        .Field("_ListSpriteStickShop", &L::_ListSpriteStickShop)
        .Field("_SpriteShowInShop", &L::_SpriteShowInShop)
        .Field("_TxtNameStickInShop", &L::_TxtNameStickInShop)
        .Field("_BtnBuyCoin", &L::_BtnBuyCoin)
        .Field("_BtnBuyAds", &L::_BtnBuyAds)
        .Field("_TxtCoinBuy", &L::_TxtCoinBuy)
        .Field("_TxtWatchVideoBuy", &L::_TxtWatchVideoBuy)
        .Field("_PnlSuggestMap", &L::_PnlSuggestMap)
        .Field("_ImgMapSuggest", &L::_ImgMapSuggest)
        .Field("_TxtNameMapSuggest", &L::_TxtNameMapSuggest)
        .Field("ThisMapSuggest", &L::ThisMapSuggest)
        .Method("CheckShowNextBuyVehicle", &L::CheckShowNextBuyVehicle)
        .Method("CheckShowNextBuyStick", &L::CheckShowNextBuyStick)
        .Method("CheckShowNextBuyProp", &L::CheckShowNextBuyProp)
        .Method("SetSuggestMap", &L::SetSuggestMap)
        .Method("PlayNowSuggest", &L::PlayNowSuggest)
        .Method("Later", &L::Later)
        .Method("AnimShowBtnLevelMap", &L::AnimShowBtnLevelMap)
        .Method("ResetPosiScroll", &L::ResetPosiScroll)
        .Field("_AllDailyBonus", &L::_AllDailyBonus)
        .Field("CoinDaiLy", &L::CoinDaiLy)
        .Field("_PnlDaiLyBonus", &L::_PnlDaiLyBonus)
        .Field("_SpriteGift", &L::_SpriteGift)
        .Field("_SpriteShadowGift", &L::_SpriteShadowGift)
        .Field("BtnRecieve", &L::BtnRecieve)
        .Field("BtnX2Recieve", &L::BtnX2Recieve)
        .Field("_ParentBtnRecieve", &L::_ParentBtnRecieve)
        .Field("btnDailyCurrent", &L::btnDailyCurrent)
        .Field("_ListAnimDaily", &L::_ListAnimDaily)
        .Field("_EffectCoinDaily", &L::_EffectCoinDaily)
        .Method("PlayAnimDaily", &L::PlayAnimDaily)
        .Method("Recieve", &L::Recieve)
        .Method("x2Recieve", &L::x2Recieve)
        .Method("BackDaily", &L::BackDaily)
        .Method("UnactivePnldaily", &L::UnactivePnldaily)
        .Method("PlayParticleEffectCoin", &L::PlayParticleEffectCoin);

    // Localisation: the language button and the labels that follow the language.
    eng::Register<LanguageCTL>("LanguageCTL")
        .Field("systemLanguages", &LanguageCTL::systemLanguages)
        .Field("_TxtLanguageChange", &LanguageCTL::_TxtLanguageChange)
        .Method("ChangeLanguage", &LanguageCTL::ChangeLanguage);
    // The three fields are the inputs ChangeLanguage combines: a key text "Play" with _Them " 2"
    // gives "Play 2", or " 2Play" when Truoc is true. _Text is left out because Awake finds the
    // label on the same node and would overwrite a registered value. SetStringThem, which takes
    // arguments, is called from C++ instead.
    eng::Register<UITextLanguageUpdate>("UITextLanguageUpdate")
        .Field("textID", &UITextLanguageUpdate::textID)
        .Field("_Them", &UITextLanguageUpdate::_Them)
        .Field("Truoc", &UITextLanguageUpdate::Truoc)
        .Method("ChangeLanguage", &UITextLanguageUpdate::ChangeLanguage);

    // A chain may end after one field; no method of Loading is registered here.
    eng::Register<Loading>("Loading").Field("loadingImg", &Loading::loadingImg);

    // The first field is a data member that happens to be called TweenPosition, so the pointer
    // names that member and not a type. Recycle and EndTween are registered beside the fields so
    // that they too can be found by name.
    eng::Register<EffectCoin>("EffectCoin")
        .Field("TweenPosition", &EffectCoin::TweenPosition)
        .Field("_AudioCoin", &EffectCoin::_AudioCoin)
        .Field("_SpriteCoin", &EffectCoin::_SpriteCoin)
        .Field("JumpProgress", &EffectCoin::JumpProgress)
        .Method("Recycle", &EffectCoin::Recycle)
        .Method("EndTween", &EffectCoin::EndTween);
}
