#!/usr/bin/env python3
"""Writes the interface of the game's own house adverts.

    python3 tools/make_house_ads.py           # write the file
    python3 tools/make_house_ads.py --check   # fail if the written file would change

Writes assets/Scenes/HouseAds.json: the template the house advertising network copies when it
first shows an advert. One HouseAdView on the root drives:

  Interstitial  a full-screen card whose close button appears after two seconds
  Rewarded      a five-second "video" with a progress bar and a close button that forfeits the
                reward; "REWARD EARNED" once it has played to the end
  Banner        a strip at the top of the screen
  AdCamera      an interface camera of its own, switched on only in scenes without one

Uses the interface helpers and palette of tools/make_game_scene.py; everything sits on the
interface layer and draws above the game's own panels (sorting order 50 and up).

cross_promotion(scene) adds the cross-promotion overlay to the game scene (tools/make_game_scene.py
calls it): the promoted game's icon on the main menu and the end panel, its banner under the
settings and on the end panel, the video panel, and the AdCheo controller that shows them by the
remote settings' switches. They start hidden and show the house pictures (our own game, made by
tools/make_shell_art.py) until remote settings name other ones. Nothing here may cover the top
banner's strip (the top 112 units of the screen).
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated import sync  # noqa: E402
from make_game_scene import (ASSETS, C, FONT, UI_LAYER, anchor, img, label, message,  # noqa: E402
                             node, tween)

ORDER = 50  # above every panel of the game scene
VIEW = ""   # in-file path of the root, where HouseAdView lives


def on_top(comp, k=0):
    comp["sortingOrder"] = ORDER + k
    return comp


def dim():
    return node("Dim", None, [on_top(img(None, (1920, 1080), color=C["overlay"], raycast=True)),
                              anchor((0.5, 0.5), stretch=True),
                              tween("TweenAlpha", 0, 0.85, 0.2, curve="linear", enabled=True)])


def close_button(name, pos, fn, active=True):
    return node(name, pos, [on_top(img("sprites/ui/button_round_danger", (110, 117)), 3),
                            message(VIEW, fn)], [
        node("Icon", (0, 5), [on_top(img("sprites/ui/icons/close", (64, 64), raycast=False), 4)]),
    ], active=active)


def promo_art(y):
    """The promoted 'game': the title, a stack of coins and a tag line."""
    return [
        node("Coins", (0, y - 50), [on_top(img("sprites/ui/coin_stack", (220, 220),
                                               raycast=False), 2)]),
        node("Title", (0, y + 120), [on_top(label("WRECKDOLL", FONT["title"], outline=6), 3)]),
        node("Tag", (0, y - 210), [on_top(label("New maps, wilder crashes, bigger rewards!",
                                                FONT["body"], C["textDark"], max_width=900), 3)]),
    ]


def interstitial():
    card = node("Card", None, [on_top(img("sprites/ui/panel", (1100, 720), raycast=True), 1),
                               tween("TweenScale", [0.8, 0.8, 1], [1, 1, 1], 0.25, enabled=True)], [
        node("Header", (0, 300), [on_top(img("sprites/ui/panel_header_money", (560, 150),
                                             raycast=False), 2)],
             [node("Caption", (0, 12), [on_top(label("HOUSE ADVERT", FONT["button"], outline=4,
                                                     max_width=480), 3)])]),
        *promo_art(-20),
        node("Timer", (480, 300), [on_top(label("2", FONT["heading"], C["textDark"]), 3)]),
        close_button("BtnClose", (480, 300), "CloseInterstitial", active=False),
    ])
    return node("Interstitial", None, None, [dim(), card], active=False)


def rewarded():
    bar_w = 820
    card = node("Card", None, [on_top(img("sprites/ui/panel", (1200, 780), raycast=True), 1),
                               tween("TweenScale", [0.8, 0.8, 1], [1, 1, 1], 0.25, enabled=True)], [
        node("Header", (0, 330), [on_top(img("sprites/ui/panel_header", (620, 150),
                                             raycast=False), 2)],
             [node("Caption", (0, 12), [on_top(label("REWARDED VIDEO", FONT["button"], outline=4,
                                                     max_width=540), 3)])]),
        node("Screen", (0, 40), [on_top(img("sprites/ui/panel_dark", (1000, 440), raycast=False),
                                        2)], [
            node("Coins", (0, 10), [on_top(img("sprites/ui/coin_large", (190, 190),
                                               raycast=False), 3),
                                    tween("TweenScale", [0.9, 0.9, 1], [1.1, 1.1, 1], 0.6,
                                          curve="easeInOut", enabled=True, style="pingPong")]),
            node("Title", (0, 160), [on_top(label("WRECKDOLL", FONT["heading"], outline=5), 4)]),
            node("Tag", (0, -140), [on_top(label("Watch to the end to earn your reward",
                                                 FONT["small"], max_width=900), 4)]),
        ]),
        node("BarBack", (0, -250), [on_top(img("sprites/ui/bar_back", (bar_w, 48),
                                               raycast=False), 2)]),
        node("BarFill", (0, -250), [on_top(img("sprites/ui/bar_fill", (bar_w, 48), raycast=False,
                                               fillMethod="horizontal", fillAmount=0), 3)]),
        node("Timer", (0, -320), [on_top(label("5", FONT["body"], C["textDark"]), 3)]),
        node("Done", (0, -320), [on_top(label("REWARD EARNED", FONT["body"], C["actionDark"]), 3)],
             active=False),
        close_button("BtnClose", (530, 330), "CloseRewarded"),
    ])
    return node("Rewarded", None, None, [dim(), card], active=False)


def banner():
    return node("Banner", None, [anchor((0.5, 1), (0, -56))], [
        node("Back", None, [on_top(img("sprites/ui/pill_dark", (760, 96), raycast=True))]),
        node("Coin", (-320, 0), [on_top(img("sprites/ui/coin", (64, 64), raycast=False), 1)]),
        node("Text", (30, 0), [on_top(label("WRECKDOLL  -  new maps every week", FONT["small"],
                                            max_width=600, outline=3), 1)]),
    ], active=False)


def house_ads():
    view = {"type": "HouseAdView",
            "_Interstitial": "Interstitial",
            "_InterstitialClose": "Interstitial/Card/BtnClose",
            "_InterstitialTimer": "Interstitial/Card/Timer",
            "_Rewarded": "Rewarded",
            "_RewardedClose": "Rewarded/Card/BtnClose",
            "_RewardedProgress": "Rewarded/Card/BarFill",
            "_RewardedTimer": "Rewarded/Card/Timer",
            "_RewardedDone": "Rewarded/Card/Done",
            "_Banner": "Banner",
            "_Camera": "AdCamera",
            "closeDelay": 2,
            "videoLength": 5}
    camera = node("AdCamera", (0, 0, -10), [
        {"type": "Camera", "referenceResolution": [1920, 1080], "depth": 10,
         "cullingMask": [UI_LAYER], "clearFlags": "nothing"}], active=False)
    tree = node("HouseAds", None, [view], [camera, banner(), interstitial(), rewarded()],
                layer=UI_LAYER)
    # Every caption in the player's language, keyed from tools/make_languages.py's table.
    from make_progression_ui import localise
    localise(tree)
    return tree


# [SECTION] cross-promotion overlay of the game scene

ADCHEO = "Controllers/AdCheo"
PROMO_ORDER = 8  # the video panel: over every screen, under the house adverts


def _promo(name, picture, anchor_comp=None, pos=None):
    """A hidden promoted picture that opens the promoted game's store page when tapped."""
    import make_shell_scene as shell
    # Drawn in its panel's order: under the panels that open over it (settings over the menu).
    comps = [shell.shell_img(picture, raycast=True),
             message(ADCHEO, "ClickPromotion")]
    if anchor_comp:
        comps.insert(0, anchor_comp)
    return node(name, pos, comps, active=False)


def video_panel():
    """The promoted video: a dim, a screen the player taps to see the game, and a close button."""
    return node("VideoShow", None, None, [
        node("Dim", None, [{"type": "Image", "size": [1920, 1080], "color": C["overlay"],
                            "raycastTarget": True, "sortingOrder": PROMO_ORDER},
                           anchor((0.5, 0.5), stretch=True)]),
        node("Video", None, [img("sprites/ui/panel_dark", (1280, 720), raycast=True,
                                 sortingOrder=PROMO_ORDER + 1), message(ADCHEO, "ClickVideo")], [
            node("Play", None, [img("sprites/ui/icons/play", (160, 160), raycast=False,
                                    sortingOrder=PROMO_ORDER + 2)]),
        ]),
        node("BtnClose", (600, 320), [img("sprites/ui/button_round_danger", (110, 117),
                                          sortingOrder=PROMO_ORDER + 2),
                                      message(ADCHEO, "CloseVideo")], [
            node("Icon", (0, 5), [img("sprites/ui/icons/close", (64, 64), raycast=False,
                                      sortingOrder=PROMO_ORDER + 3)])]),
    ], active=False)


def cross_promotion(scene):
    """Adds the overlay's widgets to the menu, settings and end panel, and its controller."""
    from make_progression_ui import find as _find
    menu = "UI/PnlMainMenu"
    setting = "UI/PnlSetting"
    end = "UI/PnlUiGamePlay/PnlEndGame"
    # Menu: the top left corner is free (the title and the top banner are centred).
    _find(scene, menu)["children"].append(
        _promo("PromoIcon", "promo_icon", anchor((0, 1), (124, -190))))
    # Settings: under the panel.
    _find(scene, setting)["children"].append(_promo("PromoBanner", "promo_banner",
                                                    pos=(0, -455)))
    # End panel: the column right of the panel (the mission card is on the left).
    _find(scene, end)["children"] += [
        _promo("PromoIcon", "promo_icon", anchor((1, 0.5), (-215, 150))),
        _promo("PromoBanner", "promo_banner", anchor((1, 0.5), (-215, -120))),
    ]
    ui = _find(scene, "UI")["children"]
    # Over the screens, under the coin balance, the focus and the house adverts.
    ui.insert(next(i for i, c in enumerate(ui) if c["name"] == "CoinBalance"), video_panel())
    _find(scene, "Controllers")["children"].append(node("AdCheo", None, [{
        "type": "AdCheo",
        "_BtnIcon": f"{menu}/PromoIcon",
        "_BtnIconEndGame": f"{end}/PromoIcon",
        "VideoShow": "UI/VideoShow",
        "_Video": "UI/VideoShow/Video",
        "_BtnBanner": f"{setting}/PromoBanner",
        "_BtnBannerEndGame": f"{end}/PromoBanner",
    }]))
    return scene


def main():
    tree = {"_comment": "House adverts. Written by tools/make_house_ads.py: change the script, "
                        "not this file.", **house_ads()}
    text = json.dumps(tree, indent=1, ensure_ascii=False) + "\n"
    sync({ASSETS / "Scenes/HouseAds.json": text}, "make_house_ads.py")


if __name__ == "__main__":
    main()
