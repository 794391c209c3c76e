#!/usr/bin/env python3
"""The shop's part of the game scene: the entry templates (maps, props, skins, vehicles), the
three shop panels over the run view with their detail areas, the map list of the level select
screen and the suggested-map offer. tools/make_game_scene.py builds the scene with these and
writes every file (this module writes nothing itself):

    python3 tools/make_game_scene.py [--check]

Reads assets/settings/shop_art.json (made by tools/make_shop_art.py) and the catalogue files
assets/Data/{Map,Props,StickShop,VehicleShop}.json for the picture lists. LevelCTL builds the
entries from the templates when the scene starts; nothing here is one entry per item except the
picture lists. Everything sits inside the 1920 x 1080 virtual screen, which the interface camera
always shows whole (19.5:9 to 4:3 add room at the sides or above and below).
"""
import make_game_scene as g
from make_game_scene import C, FONT, img, label, message, node, round_button, tween, wide_button

SHOP_ART = g.load("settings/shop_art.json")["sprites"]
MAPS = sorted(g.load("Data/Map.json"), key=lambda m: m["ID"])
PROPS = sorted(g.load("Data/Props.json"), key=lambda m: m["ID"])
SKINS = sorted(g.load("Data/StickShop.json"), key=lambda m: m["ID"])
VEHICLES = sorted(g.load("Data/VehicleShop.json"), key=lambda m: m["ID"])

GP = "Controllers/GamePlayCTL"
UP = "UI/PnlUiGamePlay"
T = "Templates"

# Shop pictures are authored large (256 or 512 px); entries and previews scale their node so the
# native size the shop gives the picture shows at these sizes.
LISTS = {
    # panel, entry template, entry type, picture size px, picture folder, catalogue, name key
    "prop": ("PnlProp", "ShopProp", "BtnProp", 256, "sprites/props/shop", PROPS, "Name"),
    "stick": ("PnlStickShop", "ShopStick", "BtnStickMan", 512, "sprites/characters/shop",
              SKINS, "NameDoll"),
    "vehicle": ("PnlVehicle", "ShopVehicle", "BtnVehicle", 256, "sprites/vehicles/shop",
                VEHICLES, "NameVehicle"),
}
# Entry fields by list: id, name label, picture widget, press operation.
ENTRY_FIELDS = {
    "prop": ("Id", "_TxtName", "_ImgProp", "Click"),
    "stick": ("ID", "_NameStick", "_SpriteStick", "SetClick"),
    "vehicle": ("ID", "_TxtNameVehicle", "_ImgVehicle", "SetPoseString"),
}
CELL = (158, 178)
PER_LINE = 8
VIEW = (PER_LINE * CELL[0] + 20, 3 * CELL[1] + 10)


def shop_img(name, size, **kw):
    key = f"sprites/shop/{name}"
    if key not in SHOP_ART:
        raise SystemExit(f"no shop picture {key} in shop_art.json (run tools/make_shop_art.py)")
    c = {"type": "Image", "sprite": key, "size": list(size)}
    c.update(kw)
    return c


def scaled_picture(name, px, shown, comps_extra=None, pos=(0, 0)):
    """A picture widget on a node scaled so a native-size picture of px shows `shown` units."""
    k = round(shown / px, 4)
    return node(name, pos, [img(None, (px, px), color="#FFFFFF00", raycast=False)] +
                (comps_extra or []), scale=[k, k, 1])


# [SECTION] entry templates


def item_entry(kind):
    """One prop, skin or vehicle entry: card, picture, name, price, lock, next-item mark."""
    _, tname, ctype, px, _, _, _ = LISTS[kind]
    idf, namef, picf, press = ENTRY_FIELDS[kind]
    path = f"{T}/{tname}"
    comp = {"type": ctype, namef: f"{path}/Name", picf: f"{path}/Picture",
            "_Lock": f"{path}/Lock", "_TxtCost": f"{path}/Price/Text"}
    # The entry before its button: a message goes to the first component that has the
    # operation, and buttons have a "Click" of their own.
    return node(tname, None, [comp, img("sprites/ui/card", (CELL[0] - 12, CELL[1] - 10)),
                              message(None, press)], [
        # Marks the entry the detail area shows (the next item to buy when the panel opens).
        node("Mark", None, [img("sprites/ui/card_selected", (CELL[0] - 4, CELL[1] - 2),
                                raycast=False)], active=False),
        scaled_picture("Picture", px, 96, pos=(0, 28)),
        node("Name", (0, -36), [label("", 20, C["textDark"], max_width=CELL[0] - 24)]),
        node("Price", (0, -68), [img("sprites/ui/pill_dark", (120, 36), raycast=False)], [
            node("Coin", (-44, 0), [img("sprites/ui/coin", (28, 28), raycast=False)]),
            node("Text", (10, 0), [label("0", 20, max_width=80)]),
        ]),
        node("Lock", (50, 60), [img("sprites/ui/icons/lock", (40, 40), raycast=False)]),
    ])


def map_entry():
    """One map of the level select: picture, name, status dot; opening it grows the start
    button out of it; while locked the lock covers the start button with the price and the
    try-after-a-video buttons."""
    path = f"{T}/ShopMap"
    start = node("StartMap", (0, 22), [tween("TweenScale", [0, 0, 1], [1, 1, 1], 0.2)], [
        node("Back", None, [img("sprites/ui/panel_dark", (340, 180), raycast=False)]),
        node("Name", (0, 48), [label("", FONT["body"], outline=4, max_width=320)]),
        wide_button("BtnStart", (0, -30), "action", "PLAY", path, "Click", size=(260, 96),
                    icon="play"),
    ], scale=[0, 0, 1])
    lock = node("Lock", None, None, [
        # Covers the start button: a tap here opens or closes the entry like the card.
        node("Shade", (0, 22), [img(None, (346, 184), color=C["lockedTint"])]),
        node("Icon", (0, 62), [img("sprites/ui/icons/lock", (64, 64), raycast=False)]),
        node("GridBtnBuy", (0, -14), [{"type": "Grid", "arrangement": "horizontal",
                                       "cellSize": [172, 84], "alignment": "center"}], [
            node("BtnBuy", None, [img("sprites/ui/button_money", (162, 74)),
                                  message(path, "BuyUnLock")], [
                node("Coin", (-52, 3), [img("sprites/ui/coin", (40, 40), raycast=False)]),
                node("Text", (18, 3), [label("0", FONT["small"], outline=3, max_width=100)]),
            ]),
            node("BtnTry", None, [img("sprites/ui/button_action_blue", (162, 74)),
                                  message(path, "PlayTest")], [
                node("Icon", (-48, 3), [img("sprites/ui/icons/video", (44, 44),
                                            raycast=False)]),
                node("Text", (18, 3), [label("TRY", FONT["small"], outline=3, max_width=90)]),
            ]),
        ]),
    ])
    # The entry first: its "Click" must win over the card button's own.
    return node("ShopMap", None, [
        {"type": "BtnLevel", "_TxtNameLevel": f"{path}/StartMap/Name",
         "_TxtNameLevel2": f"{path}/Name", "_TxtCost": f"{path}/Lock/GridBtnBuy/BtnBuy/Text",
         "Lock": f"{path}/Lock", "_BtnStartMap": f"{path}/StartMap", "_tweenScale": path,
         "_ImgMap": f"{path}/Picture", "_GridBtnBuy": f"{path}/Lock/GridBtnBuy",
         "_SpriteDot": f"{path}/Dot"},
        img("sprites/ui/card", (390, 240)),
        message(None, "ClickShowMap"),
        tween("TweenScale", [0, 0, 1], [1, 1, 1], 0.1),
    ], [
        scaled_picture("Picture", 640, 320, pos=(0, 22)),
        node("Name", (0, -92), [label("", FONT["small"], C["textDark"], max_width=340)]),
        start,
        lock,
        node("Dot", (165, 100), [shop_img("dot_locked", (48, 48), raycastTarget=False)]),
    ])


def templates():
    """The entry templates, for the scene's inactive Templates node."""
    return [map_entry()] + [item_entry(k) for k in ("prop", "stick", "vehicle")]


# [SECTION] shop panels


def detail_area(kind, path, px):
    """Preview, name, the coin button and the videos button (aimed at the entry shown)."""
    return node("Detail", (-650, -20), [img("sprites/ui/panel", (400, 540), raycast=False)], [
        node("Preview", (0, 120), [img(None, (px, px), color="#FFFFFF00", raycast=False)],
             scale=[round(220 / px, 4)] * 2 + [1]),
        node("Name", (0, -30), [label("", FONT["body"], C["textDark"], max_width=360)]),
        node("BtnBuyCoin", (0, -120), [img("sprites/ui/button_money", (330, 100)),
                                       message(None, "BuyCoins")], [
            node("Coin", (-110, 4), [img("sprites/ui/coin", (56, 56), raycast=False)]),
            node("Text", (24, 4), [label("0", FONT["button"], outline=4, max_width=220)]),
        ], active=False),
        node("BtnBuyAds", (0, -222), [img("sprites/ui/button_action_blue", (330, 92)),
                                      message(None, "BuyWatchAds")], [
            node("Icon", (-112, 4), [img("sprites/ui/icons/video", (56, 56), raycast=False)]),
            node("Text", (24, 4), [label("0 times", FONT["small"], outline=3, max_width=220)]),
        ], active=False),
    ])


def shop_panel(kind, title, icon, close_fn):
    """A bottom sheet: the detail area on the left, the scrolling list of entries on the
    right."""
    pname, _, _, px, _, _, _ = LISTS[kind]
    path = f"{UP}/{pname}/Sheet"
    return node(pname, None, [g.anchor((0.5, 0), (0, 330))], [
        node("Sheet", None, [tween("TweenPosition", [0, -800], [0, 0], 0.3)], [
            node("Back", None, [img("sprites/ui/panel_dark", (1800, 640))]),
            node("Header", (0, 316), [img("sprites/ui/panel_header", (520, 120),
                                          raycast=False)], [
                node("Icon", (-170, 8), [img(f"sprites/ui/icons/{icon}", (60, 60),
                                             raycast=False)]),
                node("Title", (20, 8), [label(title, FONT["button"], outline=4,
                                              max_width=320)]),
            ]),
            detail_area(kind, path, px),
            node("List", (220, -30), [{"type": "ScrollView", "viewSize": list(VIEW),
                                       "movement": "vertical", "content": f"{path}/List/Content"}],
                 [node("Content", (0, 0), [{"type": "Grid", "arrangement": "horizontal",
                                            "cellSize": list(CELL), "maxPerLine": PER_LINE,
                                            "alignment": "center"}])]),
            round_button("BtnClose", (840, 290), "danger", "close", GP, close_fn, size=100),
        ]),
    ], active=False)


def panels():
    return [shop_panel("vehicle", "VEHICLES", "vehicle", "ShowPnlVehicle"),
            shop_panel("stick", "SKINS", "skin", "ShowStickShop"),
            shop_panel("prop", "PROPS", "props", "UnActivePnlProp")]


# [SECTION] suggested map


def suggest_panel():
    """The offer of a random locked map to try after a video."""
    lc = "Controllers/LevelCTL"
    return node("PnlSuggestMap", None, None, [
        node("Dim", None, [img(None, (1920, 1080), color=C["overlay"]),
                           g.anchor((0.5, 0.5), stretch=True)]),
        node("Body", None, [img("sprites/ui/panel", (820, 700))], [
            node("Header", (0, 340), [img("sprites/ui/panel_header_money", (560, 140),
                                          raycast=False)],
                 [node("Title", (0, 12), [label("TRY A NEW MAP!", FONT["button"], outline=4,
                                                max_width=500)])]),
            node("Picture", (0, 90), [img(None, (640, 360), raycast=False)],
                 scale=[0.9, 0.9, 1]),
            node("Name", (0, -130), [label("", FONT["heading"], C["textDark"], max_width=700)]),
            wide_button("BtnPlayNow", (-180, -250), "action_blue", "PLAY NOW", lc,
                        "PlayNowSuggest", size=(340, 120), icon="video"),
            wide_button("BtnLater", (180, -250), "neutral", "LATER", lc, "Later",
                        size=(300, 120)),
        ]),
    ], active=False)


# [SECTION] controller fields


def level_ctl():
    """LevelCTL's component: the templates, list parents, picture lists and detail areas."""
    def pictures(kind):
        _, _, _, _, folder, cat, key = LISTS[kind]
        return [f"{folder}/{e[key]}" for e in cat]

    c = {"type": "LevelCTL",
         "_btnLevelPrefabs": f"{T}/ShopMap",
         "_GirdParent": "UI/PnlSelectStage/Content/GridLevel",
         "_ImgMap": [f"sprites/maps/{m['LevelName']}" for m in MAPS],
         "_BtnVehiclePrefabs": f"{T}/ShopVehicle",
         "_SpriteVehicle": pictures("vehicle"),
         "_BtnPropPrefabs": f"{T}/ShopProp",
         "_AllBtnProps": [None] * len(PROPS),
         "_ListSpritePropShop": pictures("prop"),
         "_BtnStickManPrefabs": f"{T}/ShopStick",
         "_ListSpriteStickShop": pictures("stick"),
         "_PnlSuggestMap": "UI/PnlSuggestMap",
         "_ImgMapSuggest": "UI/PnlSuggestMap/Body/Picture",
         "_TxtNameMapSuggest": "UI/PnlSuggestMap/Body/Name"}
    areas = {
        "vehicle": ("_GridParentVehicle", "_TxtNameVehicleInShop", "_BtnBuyCoinVehicleShop",
                    "_BtnBuyAdsVehicleShop", "_TxtCoinBuyVehicle", "_TxtWatchVideoBuyVehicle",
                    "_SpriteShowInShopVehicle"),
        "prop": ("_ParentProps", "_TxtNameProp", "_BtnBuyCoinPropShop", "_BtnBuyAdsPropShop",
                 "_TxtCoinBuyProp", "_TxtWatchVideoBuyProp", "_SpriteShowInShopProp"),
        "stick": ("_GirdParentStickShop", "_TxtNameStickInShop", "_BtnBuyCoin", "_BtnBuyAds",
                  "_TxtCoinBuy", "_TxtWatchVideoBuy", "_SpriteShowInShop"),
    }
    for kind, (grid, name, coin_btn, ads_btn, coin, videos, preview) in areas.items():
        sheet = f"{UP}/{LISTS[kind][0]}/Sheet"
        d = f"{sheet}/Detail"
        c.update({grid: f"{sheet}/List/Content", name: f"{d}/Name",
                  coin_btn: f"{d}/BtnBuyCoin", ads_btn: f"{d}/BtnBuyAds",
                  coin: f"{d}/BtnBuyCoin/Text", videos: f"{d}/BtnBuyAds/Text",
                  preview: f"{d}/Preview"})
    return c
