#!/usr/bin/env python3
"""The progression part of the game scene: the mission card beside the end panel, the mission
banner of a run's set-up, the seven-day daily gift panel, the mission, daily and language
controllers' fields, and the language key of every caption of the scene. tools/make_game_scene.py
hands its finished game scene to apply() and writes it (this module writes nothing itself):

    python3 tools/make_game_scene.py [--check]

Captions get a UITextLanguageUpdate with the key whose English text they show (the table is
tools/make_languages.py's); a caption with letters that has no key stops the script, unless the
code writes that label (CODE_WRITTEN) or it shows a name (the title, map names).
"""
import make_game_scene as g
import make_languages
from make_game_scene import (C, FONT, anchor, img, label, message, node, round_button, tween,
                             wide_button)

MM = "Controllers/MainMenuCTL"
SHOP = "Controllers/LevelCTL"
MISSION = "Controllers/MissionSet"
UP = "UI/PnlUiGamePlay"
CARD = f"{UP}/PnlEndGame/MissionCard"
BANNER = f"{UP}/MissionStart/Banner"
DAILY = "UI/PnlDaiLyBonus"
BODY = f"{DAILY}/Body"

# Coins of gift days 1 to 7 (day 7 pays coins only to a player who owns every item): a week of
# gifts buys about a mid-priced item, two or three days the cheapest one (tools/economy.md).
COIN_DAILY = [25, 40, 50, 60, 80, 100, 200]

# Labels whose text the code writes, by the end of their path.
CODE_WRITTEN = (
    "TxtScore", "TxtTotalScore", "TxtStart", "TxtBestScore", "TxtCountDown", "TxtNumCoin",
    "TxtCoinBalance", "TxtCoin", "BtnLanguage/Caption", "BtnBuyAds/Text",
)
NAMES = {"WRECKDOLL"} | {m["LevelName"].upper() for m in g.load("Data/Map.json")}


# [SECTION] the mission card and banner


def mission_card():
    """Beside the end panel: the mission, its bar, the reward and the collect buttons."""
    return node("MissionCard", (-750, -40), [
        img("sprites/ui/panel", (380, 720), raycast=True),
        tween("TweenPosition", [-1400, -40], [-750, -40], 0.35),
    ], [
        node("Header", (0, 330), [img("sprites/ui/panel_header", (340, 110), raycast=False)], [
            node("Icon", (-122, 8), [img("sprites/ui/icons/target", (56, 56), raycast=False)]),
            node("Title", (28, 8), [label("MISSION", FONT["button"], outline=4,
                                          max_width=196)]),
        ]),
        node("TxtMission", (0, 175), [label("", 30, C["textDark"], wrapWidth=320,
                                            max_width=330)]),
        node("Bar", (0, 40), [img("sprites/ui/bar_back", (320, 44), raycast=False)], [
            node("Fill", None, [img("sprites/ui/bar_fill", (308, 32), raycast=False,
                                    fillMethod="horizontal", fillAmount=0)]),
            node("TxtCount", None, [label("", FONT["small"], outline=4, max_width=300)]),
        ]),
        node("Reward", (0, -60), None, [
            node("Caption", (0, 34), [label("REWARD", FONT["small"], C["textMuted"],
                                            max_width=320)]),
            node("Coin", (-44, -24), [img("sprites/ui/coin", (56, 56), raycast=False)]),
            node("TxtRewardCoin", (-8, -24), [label("", FONT["heading"], C["moneyDark"],
                                                    align="left", max_width=160)]),
        ]),
        wide_button("BtnReceive", (0, -200), "money", "CLAIM", MISSION, "Receive",
                    size=(300, 116), icon="check", active=False),
        _double_button(),
    ], active=True)


def _double_button():
    b = wide_button("BtnX2CoinCompleteMission", (0, -200), "action", "DOUBLE", MISSION,
                    "ClickX2Coin", size=(300, 116), icon="video", active=False)
    b["children"].append(node("Badge", (118, 62), [img("sprites/ui/pill_dark", (120, 52),
                                                       raycast=False)], [
        node("Coin", (-32, 0), [img("sprites/ui/coin", (38, 38), raycast=False)]),
        node("TxtX2Coin", (-8, 0), [label("", FONT["small"], C["money"], align="left",
                                          max_width=70)]),
    ]))
    return b


def mission_banner():
    """Set-up of a run: the mission and its progress drop in under the score for a moment."""
    return node("MissionStart", None, [anchor((0.5, 1), (0, -270))], [
        # Hidden (scale 0) until a run's set-up plays it in.
        node("Banner", None, [tween("TweenScale", [0, 0, 1], [1, 1, 1], 0.25)], [
            node("Back", None, [img("sprites/ui/panel_dark", (900, 150), raycast=False)]),
            node("Icon", (-385, 0), [img("sprites/ui/icons/target", (84, 84), raycast=False)]),
            node("TxtMissionStartGame", (-325, 30),
                 [label("", 30, align="left", max_width=740)]),
            node("Bar", (45, -30), [img("sprites/ui/bar_back", (740, 40), raycast=False)], [
                node("Fill", None, [img("sprites/ui/bar_fill", (728, 28), raycast=False,
                                        fillMethod="horizontal", fillAmount=0)]),
                node("TxtCountStartGame", None, [label("", FONT["small"], outline=4,
                                                       max_width=700)]),
            ]),
        ], scale=[0, 0, 1]),
    ])


# [SECTION] the daily gift panel


def day_card(day, pos, size, big=False):
    path = f"{BODY}/Days/Day{day}"
    cover = node("Shadow", None, [img("sprites/ui/fx/glow", (200, 200) if big else (110, 110),
                                      raycast=False, color=C["money"] + "C0")], active=big)
    picture = node("Picture", None, [
        img("sprites/ui/icons/gift", (144, 144) if big else (96, 96), raycast=False),
        tween("TweenScale", [1, 1, 1], [1.12, 1.12, 1], 0.45, curve="easeInOut",
              style="pingPong"),
        tween("TweenRotation", [0, 0, -10], [0, 0, 10], 0.06, curve="linear", style="pingPong"),
    ], active=big)
    return node(f"Day{day}", pos, [
        img("sprites/ui/card", size),
        message(path, "GetDaily"),
        tween("TweenAlpha", 1, 0.55, 0.5, curve="easeInOut", style="pingPong"),
        {"type": "DailyBonus", "ID": day, "_TxtNameGift": f"{path}/Caption",
         "_ImgCoin": f"{path}/Coin", "_ImgGiftKhac": f"{path}/Gift/Picture",
         "_TweenAlPhaIfDaily": path},
    ], [
        node("Coin", (0, 22), [img("sprites/ui/coin_stack" if big else "sprites/ui/coin",
                                   (150, 150) if big else (96, 96), raycast=False)]),
        # The first child of Gift covers the item until it is received.
        node("Gift", (0, 30 if big else 22), None, [cover, picture]),
        node("Caption", (0, -size[1] / 2 + 42),
             [label("?" if big else "", FONT["body"] if big else FONT["small"], C["textDark"],
                    max_width=size[0] - 30)]),
    ])


def daily_panel():
    days = []
    for i in range(6):
        col, row = i % 3, i // 3
        days.append(day_card(i + 1, (-640 + 250 * col, 100 - 270 * row), (230, 250)))
    days.append(day_card(7, (390, -35), (560, 520), big=True))
    return node("PnlDaiLyBonus", None, None, [
        node("Dim", None, [img(None, (1920, 1080), color=C["overlay"]),
                           anchor((0.5, 0.5), stretch=True)]),
        # The header sits inside the panel's top edge, below the top banner advert's strip
        # (tools/make_house_ads.py) and clear of the coin balance.
        node("Body", (0, -40), [img("sprites/ui/panel", (1640, 880)),
                                tween("TweenScale", [0.7, 0.7, 1], [1, 1, 1], 0.3)], [
            node("Header", (0, 372), [img("sprites/ui/panel_header_money", (680, 144),
                                          raycast=False)], [
                node("Icon", (-236, 12), [img("sprites/ui/icons/gift", (76, 76),
                                              raycast=False)]),
                node("Title", (42, 12), [label("DAILY GIFT", FONT["heading"], outline=5,
                                               max_width=400)]),
            ]),
            node("Hint", (0, 262), [label("Come back every day:\nday 7 hides a surprise!",
                                          FONT["small"], C["textDark"], max_width=1500)]),
            node("Days", None, None, days),
            node("Buttons", (0, -366), [
                {"type": "Grid", "arrangement": "horizontal", "cellSize": [400, 140],
                 "alignment": "center"}], [
                wide_button("BtnRecieve", None, "money", "CLAIM", SHOP, "Recieve",
                            size=(360, 128), icon="check"),
                wide_button("BtnX2Recieve", None, "action", "DOUBLE", SHOP, "x2Recieve",
                            size=(360, 128), icon="video"),
            ]),
            round_button("BtnClose", (770, 380), "danger", "close", SHOP, "BackDaily", size=100),
            node("EffectCoin", (390, -35), [{
                "type": "ParticleSystem", "sprite": "sprites/ui/fx/coin_sparkle",
                "sortingOrder": 3, "playOnAwake": True, "looping": True, "rateOverTime": 6,
                "maxParticles": 40, "startLifetime": [0.6, 1.2], "startSpeed": [40, 120],
                "startSize": [18, 34], "startRotation": [0, 360], "startColor": "#FFF6C8",
                "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "endSize": 0.4,
                "shapeAngle": 180, "useUnscaledTime": True}]),
        ]),
    ], active=False)


# [SECTION] hooking into the scene


def find(tree, path):
    n = tree
    for name in path.split("/"):
        n = next((c for c in n.get("children", []) if c["name"] == name), None)
        if n is None:
            raise SystemExit(f"make_progression_ui: no node {path} in the game scene")
    return n


def component(n, kind):
    return next((c for c in n.get("components", []) if c["type"] == kind), None)


def controllers(scene):
    mission = find(scene, MISSION)
    mission["components"] = [{
        "type": "MissionSet",
        "_TxtMission": f"{CARD}/TxtMission",
        "_TxtCount": f"{CARD}/Bar/TxtCount",
        "_TxtRewardCoin": f"{CARD}/Reward/TxtRewardCoin",
        "_TxtMissionStartGame": f"{BANNER}/TxtMissionStartGame",
        "_TxtCountStartGame": f"{BANNER}/Bar/TxtCountStartGame",
        "_ImgFill": f"{CARD}/Bar/Fill",
        "_ImgFillStart": f"{BANNER}/Bar/Fill",
        "BtnX2CoinCompleteMission": f"{CARD}/BtnX2CoinCompleteMission",
        "BtnReceive": f"{CARD}/BtnReceive",
        "_TxtX2Coin": f"{CARD}/BtnX2CoinCompleteMission/Badge/TxtX2Coin",
        "_PnlMissionStart": BANNER,
        "_SpriteCoin": f"{CARD}/Reward/Coin",
    }]
    find(scene, "Controllers/LanguageCTL")["components"] = [{
        "type": "LanguageCTL",
        "_TxtLanguageChange": "UI/PnlSetting/Body/Language/BtnLanguage/Caption",
    }]
    shop = component(find(scene, SHOP), "LevelCTL")
    # The day-7 gift shows the shop's pictures; the shop's own lists win once it sets them.
    shop.setdefault("_ImgMap", [f"sprites/maps/{m['LevelName']}"
                                for m in g.load("Data/Map.json")])
    shop.setdefault("_ListSpriteStickShop", [f"sprites/characters/shop/{s['NameDoll']}"
                                             for s in g.SKINS])
    shop.update({
        "_AllDailyBonus": [f"{BODY}/Days/Day{d}" for d in range(1, 8)],
        "CoinDaiLy": COIN_DAILY,
        "_PnlDaiLyBonus": DAILY,
        "_SpriteGift": "sprites/ui/icons/gift",
        "_SpriteShadowGift": f"{BODY}/Days/Day7/Gift/Shadow",
        "BtnRecieve": f"{BODY}/Buttons/BtnRecieve",
        "BtnX2Recieve": f"{BODY}/Buttons/BtnX2Recieve",
        "_ParentBtnRecieve": f"{BODY}/Buttons",
        "_ListAnimDaily": [BODY],
        "_EffectCoinDaily": f"{BODY}/EffectCoin",
    })
    menu = component(find(scene, MM), "MainMenuCTL")
    menu["_AllTweenEndGamePlay"] = menu.get("_AllTweenEndGamePlay", []) + [CARD]


def focus(scene):
    ui = find(scene, "UI")
    nav = next((c for c in ui["children"] if component(c, "FocusNavigator")), None)
    if nav:
        f = component(nav, "FocusNavigator")
        f["preferred"] = [f"{BODY}/Buttons/BtnRecieve"] + f.get("preferred", [])
        f["back"] = [f"{BODY}/BtnClose"] + f.get("back", [])


def localise(tree, path="", keys=None):
    """Gives every caption its language key; stops at a caption that has none."""
    if keys is None:
        keys = {words[0]: key for key, words in make_languages.CAPTIONS.items()}
    here = f"{path}/{tree['name']}" if path else tree["name"]
    lab = component(tree, "Label")
    if lab and any(ch.isalpha() for ch in lab["text"]):
        text = lab["text"].replace("\n", "\\n")
        if here.endswith(CODE_WRITTEN) or lab["text"] in NAMES:
            pass
        elif text in keys:
            tree["components"].append({"type": "UITextLanguageUpdate", "textID": keys[text]})
        else:
            raise SystemExit(f"make_progression_ui: caption {lab['text']!r} at {here} has no "
                             "language key (add it to tools/make_languages.py)")
    for c in tree.get("children", []):
        localise(c, here, keys)


def apply(scene):
    """Adds the progression panels and controllers to the game scene and localises it."""
    find(scene, f"{UP}/PnlEndGame")["children"].append(mission_card())
    gameplay = find(scene, UP)["children"]
    end = next(i for i, c in enumerate(gameplay) if c["name"] == "PnlEndGame")
    gameplay.insert(end, mission_banner())
    ui = find(scene, "UI")["children"]
    coin = next(i for i, c in enumerate(ui) if c["name"] == "PnlCoin")
    ui.insert(coin, daily_panel())
    controllers(scene)
    focus(scene)
    for c in scene["children"]:
        localise(c)
    return scene
