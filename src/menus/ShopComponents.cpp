/*
 * Registers the four kinds of shop entry by name. Props, sticks and vehicles mix their own members
 * with those inherited from ShopItem, which appear through the alias I, while BtnLevel lists only
 * its own. The shared purchase methods therefore have the same names on three entries, but the
 * entry-specific ones do not.
 */
#include "menus/ShopComponents.h"

#include "engine/core/Registry.h"
#include "engine/render/Assets.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TweenScale.h"
#include "hazards/Map.h"
#include "menus/BtnLevel.h"
#include "menus/BtnProp.h"
#include "menus/BtnStickMan.h"
#include "menus/BtnVehicle.h"
#include "run/Prop.h"

void RegisterShopComponents() {
    using I = ShopItem;
    // A pointer to a ShopItem member converts to one of the derived class, which is what lets the
    // I:: members join this chain. The two cost fields hold starting values only: for a locked
    // item SetUp replaces them with the catalogue price and the stored video count.
    eng::Register<BtnProp>("BtnProp")
        .Field("Id", &BtnProp::Id)
        .Field("_CostCoin", &I::_CostCoin)
        .Field("_CostWatchVideo", &I::_CostWatchVideo)
        .Field("_TxtName", &BtnProp::_TxtName)
        .Field("_ImgProp", &BtnProp::_ImgProp)
        .Field("_PropPrefabs", &BtnProp::_PropPrefabs)
        .Field("_Lock", &I::_Lock)
        .Field("_Sprite", &BtnProp::_Sprite)
        .Field("_TxtCost", &I::_TxtCost)
        .Method("Click", &BtnProp::Click)
        .Method("HideLock", &BtnProp::HideLock)
        .Method("BuyCoins", &I::BuyCoins)
        .Method("BuyWatchAds", &I::BuyWatchAds)
        .Method("UnLockClick", &I::UnLockClick);

    // The ID string is "ID" here but "Id" on BtnProp, and the entry's own methods are SetClick and
    // HideUnLock, so names cannot be carried over from one chain to another.
    eng::Register<BtnStickMan>("BtnStickMan")
        .Field("ID", &BtnStickMan::ID)
        .Field("_CostCoin", &I::_CostCoin)
        .Field("_CostWatchVideo", &I::_CostWatchVideo)
        .Field("_NameStick", &BtnStickMan::_NameStick)
        .Field("_SpriteStick", &BtnStickMan::_SpriteStick)
        .Field("_Lock", &I::_Lock)
        .Field("_sprite", &BtnStickMan::_sprite)
        .Field("_TxtCost", &I::_TxtCost)
        .Method("SetClick", &BtnStickMan::SetClick)
        .Method("HideUnLock", &BtnStickMan::HideUnLock)
        .Method("BuyCoins", &I::BuyCoins)
        .Method("BuyWatchAds", &I::BuyWatchAds)
        .Method("UnLockClick", &I::UnLockClick);

    // BuyCoins and BuyWatchAds test ownership before they reach UnLockClick, which itself appends
    // the ID unconditionally.
    eng::Register<BtnVehicle>("BtnVehicle")
        .Field("ID", &BtnVehicle::ID)
        .Field("_CostCoin", &I::_CostCoin)
        .Field("_CostWatchVideo", &I::_CostWatchVideo)
        .Field("nameVehicle", &BtnVehicle::nameVehicle)
        .Field("_TxtNameVehicle", &BtnVehicle::_TxtNameVehicle)
        .Field("_ImgVehicle", &BtnVehicle::_ImgVehicle)
        .Field("_Lock", &I::_Lock)
        .Field("_Sprite", &BtnVehicle::_Sprite)
        .Field("_TxtCost", &I::_TxtCost)
        .Method("SetPoseString", &BtnVehicle::SetPoseString)
        .Method("HideLock", &BtnVehicle::HideLock)
        .Method("BuyCoins", &I::BuyCoins)
        .Method("BuyWatchAds", &I::BuyWatchAds)
        .Method("UnLockClick", &I::UnLockClick);

    // The price label, lock and cost are separate members here, so a change to ShopItem's fields
    // does not reach this entry.
    eng::Register<BtnLevel>("BtnLevel")
        .Field("_TxtNameLevel", &BtnLevel::_TxtNameLevel)
        .Field("_TxtNameLevel2", &BtnLevel::_TxtNameLevel2)
        .Field("_TxtCost", &BtnLevel::_TxtCost)
        .Field("ID", &BtnLevel::ID)
        .Field("_ThisMap", &BtnLevel::_ThisMap)
        .Field("Lock", &BtnLevel::Lock)
        .Field("_BtnStartMap", &BtnLevel::_BtnStartMap)
        .Field("_tweenScale", &BtnLevel::_tweenScale)
        .Field("_ImgMap", &BtnLevel::_ImgMap)
        .Field("_GridBtnBuy", &BtnLevel::_GridBtnBuy)
        .Field("_Cost", &BtnLevel::_Cost)
        .Field("_SpriteDot", &BtnLevel::_SpriteDot)
        .Method("Unlock", &BtnLevel::Unlock)
        .Method("ClickShowMap", &BtnLevel::ClickShowMap)
        .Method("Click", &BtnLevel::Click)
        .Method("BuyUnLock", &BtnLevel::BuyUnLock)
        .Method("PlayTest", &BtnLevel::PlayTest);
}
