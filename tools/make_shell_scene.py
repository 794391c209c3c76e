#!/usr/bin/env python3
"""The game shell's part of the scenes: the loading scene, the main menu over the showcase crash,
the level select, pause, settings, the rate prompt, the coin reward panel and the keyboard and
controller focus. tools/make_game_scene.py builds the game scene with these and writes every file
(this module writes nothing itself):

    python3 tools/make_game_scene.py [--check]

Reads assets/settings/shell_art.json (the shell's own pictures, made by tools/make_shell_art.py)
besides what tools/make_game_scene.py reads.
Layout: the interface camera shows at least the 1920 x 1080 virtual screen on any window shape
(more width on a phone held sideways, more height at 4:3), so everything that must be seen sits
in that centre and corner groups carry a UiAnchor.
"""
import make_game_scene as g
from make_game_scene import (C, FONT, THEME, anchor, img, label, message, node, quad,
                             round_button, sprite, tween, wide_button)

SHELL_ART = g.load("settings/shell_art.json")["sprites"]

MM = "Controllers/MainMenuCTL"
GP = "Controllers/GamePlayCTL"


def shell_img(name, size=None, **kw):
    """One of the shell's own pictures (sprites/shell/<name>), nine-sliced when it has a border."""
    key = f"sprites/shell/{name}"
    art = SHELL_ART.get(key)
    if art is None:
        raise SystemExit(f"no shell picture {key} in shell_art.json (run tools/make_shell_art.py)")
    c = {"type": "Image", "sprite": key, "size": list(size or art["px"])}
    if "sliceBorder" in art and size and list(size) != list(art["px"]):
        c["sliceBorder"] = art["sliceBorder"]
    if "raycast" in kw:
        c["raycastTarget"] = kw.pop("raycast")
    c.update(kw)
    return c


def caption_key(english):
    """The language key of a caption, from tools/make_languages.py's table."""
    import make_languages
    for key, words in make_languages.CAPTIONS.items():
        if words[0] == english:
            return key
    raise SystemExit(f"make_shell_scene: caption {english!r} has no language key")


def dim(alpha_color=None):
    return node("Dim", None, [img(None, (1920, 1080), color=alpha_color or C["overlay"]),
                              anchor((0.5, 0.5), stretch=True)])


# [SECTION] showcase sceneries


def showcase():
    """The menu showcase: two sceneries. Index 0: ParentAnim at (-30, 0), a ramp that throws the
    rider at the prop in the middle; index 1: ParentAnim at (-30, 11.16), a high ledge over a
    drop. A wall behind the prop stops whatever flies past it and freezes the picture
    (SlowOnHit), as the prop's own hit does."""
    look = "Playground"
    theme = THEME["mapThemes"][look]

    def ground():
        return node("Ground", (0, 0), [
            {"type": "Ground"},
            {"type": "BoxCollider", "center": [-14, -2, 0], "size": [70, 4, 4]}],
            [node("Fill", (-14, -26.9), [quad((110, 50), theme["groundDark"])])] +
            [node(f"tile{i}", (-47 + 4 * i, -g.GROUND_SURFACE),
                  [sprite(f"sprites/level/{look}/ground", order=1)]) for i in range(18)])

    def crash_wall(x, high):
        w = g.wall("Wall", look, x, high, width=2)
        w["components"].append({"type": "SlowOnHit"})
        return w

    scenery0 = node("Scenery0", None, None, [ground(), crash_wall(8, 4), g.ramp("Ramp", look, -21)])
    ledge = [g.platform(f"Ledge{i}", look, -31.5 + 3 * i, 11.16) for i in range(3)]
    scenery1 = node("Scenery1", None, None, [ground(), crash_wall(8, 5)] + ledge, active=False)
    return node("Showcase", None, None, [
        node("ParentAnim", (0, 0, 0)),
        node("Sceneries", None, None, [scenery0, scenery1]),
    ], active=False)


SCENERIES = ["Showcase/Sceneries/Scenery0", "Showcase/Sceneries/Scenery1"]
# The hazards that stand at the showcase's centre: hitting a bomb or steam freezes the picture.
SHOWCASE_PROPS = ["@Props/Bomb", "@Props/Dynamite", "@Props/Vent", "@Props/Saw", "@Props/Wall"]


# [SECTION] screens


def title(y=-222, scale=1.0):  # the ribbon's top clears the banner advert's strip
    return node("Title", None, [anchor((0.5, 1), (0, y))], [
        node("Text", None, [tween("TweenScale", [0.6, 0.6, 1], [1, 1, 1], 0.4)], [
            node("Banner", (0, -6), [shell_img("title_banner", (1100 * scale, 250 * scale),
                                               raycast=False)]),
            node("Caption", (0, 4), [label("WRECKDOLL", FONT["title"] * 1.6 * scale,
                                           outline=8)]),
        ]),
    ])


def main_menu():
    return node("PnlMainMenu", None, None, [
        title(),
        node("Settings", None, [anchor((1, 1), (-96, -72))], [
            round_button("BtnSetting", (0, 0), "neutral", "settings", MM, "ActiveSetting",
                         size=112),
        ]),
        # Low, on the ground's fill: the showcase crash happens just above it, mid-screen.
        node("Play", None, [anchor((0.5, 0), (0, 118))], [
            node("Slide", None, [tween("TweenPosition", [0, -400], [0, 0], 0.35)], [
                wide_button("BtnPlay", None, "action", "PLAY", MM, "LevelSelectShow",
                            size=(480, 150), icon="play"),
                round_button("BtnMaps", (-400, 12), "money", "shop", MM, "LevelSelectShow",
                             caption="MAPS", size=128),
            ]),
        ]),
        node("Corner", None, [anchor((0, 0), (110, 130))], [
            round_button("BtnRate", (0, 0), "money", "star", MM, "Rate", caption="RATE",
                         size=112),
        ]),
        node("CornerRight", None, [anchor((1, 0), (-110, 130))], [
            round_button("BtnShare", (0, 0), "action_blue", "share", MM, "Share",
                         caption="SHARE", size=112),
        ]),
    ], active=False)


def level_select():
    return node("PnlSelectStage", None, None, [
        node("Back", None, [img(None, (1920, 1080), color=C["neutralDark"] + "E6"),
                            anchor((0.5, 0.5), stretch=True)]),
        # Below the top banner advert's strip.
        node("Title", None, [anchor((0.5, 1), (0, -145))],
             [node("Text", None, [label("CHOOSE A MAP", FONT["heading"], outline=5)])]),
        node("Content", (0, -85), [tween("TweenScale", [0.85, 0.85, 1], [1, 1, 1], 0.25)], [
            node("GridLevel", (0, 0), [
                {"type": "Grid", "arrangement": "horizontal", "cellSize": [420, 262],
                 "maxPerLine": 4, "alignment": "center"}]),  # the shop builds the entries
        ]),
        node("BackButton", None, [anchor((0, 1), (96, -72))], [
            round_button("BtnBack", (0, 0), "neutral", "back", MM, "LevelSelectShow", size=112)]),
    ], active=False)


def pause():
    return node("PnlPause", None, None, [
        dim(),
        node("Body", None, [img("sprites/ui/panel", (720, 700)),
                            tween("TweenScale", [0.7, 0.7, 1], [1, 1, 1], 0.25)], [
            node("Header", (0, 340), [img("sprites/ui/panel_header", (480, 130), raycast=False)],
                 [node("Title", (0, 10), [label("PAUSED", FONT["heading"], outline=5)])]),
            wide_button("BtnResume", (0, 140), "action", "RESUME", MM, "ActivePause",
                        size=(460, 140), icon="play"),
            wide_button("BtnReplay", (0, -30), "action_blue", "REPLAY", GP, "ReplayGame",
                        size=(460, 140), icon="replay"),
            wide_button("BtnMenu", (0, -200), "neutral", "MENU", MM, "BackToMenu",
                        size=(460, 140), icon="home"),
        ]),
    ], active=False)


def toggle(name, y, caption, on_name, off_name, fn, icon):
    return node(name, (0, y), None, [
        node("Icon", (-300, 0), [img(f"sprites/ui/icons/{icon}", (72, 72), raycast=False,
                                     color=C["neutral"])]),
        node("Caption", (-245, 0), [label(caption, FONT["body"], C["textDark"], align="left",
                                          max_width=300)]),
        node("Toggle", (200, 0), [img("sprites/ui/pill_dark", (220, 90)), message(MM, fn)], [
            node(on_name, (-40, 0), [label("ON", FONT["small"])]),
            node(off_name, (40, 0), [label("OFF", FONT["small"])], active=False),
            node("Knob", (60, 0), [img("sprites/ui/button_round_action", (72, 76), raycast=False),
                                   tween("TweenPosition", [60, 0], [-60, 0], 0.2)]),
        ]),
    ])


def settings():
    return node("PnlSetting", None, None, [
        dim(),
        node("Body", None, [img("sprites/ui/panel", (800, 760)),
                            tween("TweenScale", [0.7, 0.7, 1], [1, 1, 1], 0.25)], [
            # Inside the panel a little: clear of the top banner advert.
            node("Header", (0, 352), [img("sprites/ui/panel_header", (480, 130), raycast=False)],
                 [node("Title", (0, 10), [label("SETTINGS", FONT["heading"], outline=5)])]),
            toggle("Sound", 200, "SOUND", "TxtSoundOn", "TxtSoundOff", "ChangeSoundOnOff",
                   "sound_on"),
            toggle("Slow", 70, "SLOW MOTION", "TxtSlowOn", "TxtSlowOff", "ChangeSlowOnOff",
                   "slowmo_on"),
            node("Language", (0, -60), None, [
                node("Icon", (-300, 0), [img("sprites/ui/icons/globe", (72, 72), raycast=False,
                                             color=C["neutral"])]),
                node("Caption", (-245, 0), [label("LANGUAGE", FONT["body"], C["textDark"],
                                                  align="left", max_width=300)]),
                wide_button("BtnLanguage", (200, 0), "neutral", "ENGLISH",
                            "Controllers/LanguageCTL", "ChangeLanguage", size=(260, 100)),
            ]),
            wide_button("BtnRate", (-170, -220), "money", "RATE", MM, "Rate", size=(300, 120),
                        icon="star"),
            wide_button("BtnShare", (170, -220), "action_blue", "SHARE", MM, "Share",
                        size=(300, 120), icon="share"),
            round_button("BtnClose", (360, 340), "danger", "close", MM, "ActiveSetting",
                         size=100),
        ]),
    ], active=False)


def rate():
    return node("Pnlrate", None, None, [
        dim(),
        node("Body", None, [img("sprites/ui/panel", (760, 520)),
                            tween("TweenScale", [0.7, 0.7, 1], [1, 1, 1], 0.25)], [
            node("Stars", (0, 150), None, [
                node(f"Star{i}", (-150 + 75 * i, 0 if i in (0, 4) else 14),
                     [img("sprites/ui/icons/star", (96, 96), raycast=False, color=C["money"])])
                for i in range(5)]),
            node("TxtRate", (0, 20), [label("Rate us and get 555 coins!", FONT["body"],
                                            C["textDark"], max_width=660)]),
            node("TxtLikeus", (0, 20), [label("Do you like Wreckdoll?", FONT["body"],
                                              C["textDark"], max_width=660)], active=False),
            wide_button("BtnRateNow", (-170, -150), "money", "RATE", MM, "RateEndGame",
                        size=(300, 128), icon="star"),
            wide_button("BtnLater", (170, -150), "neutral", "LATER", GP, "LaterRate",
                        size=(300, 128)),
        ]),
    ], active=False)


def coin_panel():
    return node("PnlCoin", None, None, [
        dim(),
        node("Rays", None, [img("sprites/ui/fx/rays", (900, 900), raycast=False,
                                color="#FFFFFF80"),
                            tween("TweenRotation", [0, 0, 0], [0, 0, -360], 12, curve="linear",
                                  style="loop", enabled=True)]),
        node("CoinLarge", (0, 60), [img("sprites/ui/coin_large", (260, 260), raycast=False)]),
        node("TxtNumCoin", (0, -140), [label("+0", FONT["title"], C["money"], outline=7),
                                       tween("TweenScale", [1, 1, 1], [1.3, 1.3, 1], 0.25,
                                             style="pingPong")]),
    ], active=False)


def menus():
    """The shell screens, in drawing order."""
    return main_menu(), level_select(), pause(), settings(), rate(), coin_panel()


# [SECTION] keyboard and controller focus

UP = "UI/PnlUiGamePlay"
END = f"{UP}/PnlEndGame/Body"


def focus():
    """The focus ring (drawn over everything) and the navigator that moves it."""
    ring = node("FocusRing", None, [shell_img("focus_ring", (200, 200), raycast=False,
                                              sortingOrder=60)], active=False)
    nav = node("Focus", None, [{
        "type": "FocusNavigator", "ring": "UI/FocusRing",
        "preferred": [f"{UP}/StartAnchor/ButtonStart", "UI/PnlMainMenu/Play/Slide/BtnPlay",
                      "UI/PnlPause/Body/BtnResume", "UI/Pnlrate/Body/BtnRateNow",
                      f"{END}/GridButtonBottom/BtnReplay",
                      f"{END}/GridButtonBottom/BtnBackToMenu",
                      "UI/PnlSetting/Body/Sound/Toggle"],
        "back": ["UI/PnlSetting/Body/BtnClose", "UI/Pnlrate/Body/BtnLater",
                 "UI/PnlPause/Body/BtnResume", "UI/PnlSelectStage/BackButton/BtnBack",
                 f"{END}/GridButtonBottom/BtnBackToMenu", f"{UP}/Pause/BtnPause"],
    }])
    return [nav, ring]


# [SECTION] loading scene


def loading_scene():
    """Scene 0: the logo, a progress bar and the loader that brings in the game scene."""
    look = THEME["mapThemes"]["Playground"]
    sky, ground, edge = look["skyBottom"], look["groundDark"], look["ground"]
    bar = "UI/Bar/Fill"
    return node("Loading", None, None, [
        node("UICamera", (0, 0, -10), [
            {"type": "Camera", "referenceResolution": [1920, 1080], "depth": 1,
             "cullingMask": [g.UI_LAYER], "clearFlags": "solidColor", "backgroundColor": sky}]),
        node("UI", None, None, [
            # Flat shapes only: this is the first frame the player waits for.
            node("Ground", None, [img(None, (4000, 240), color=ground, raycast=False),
                                  anchor((0.5, 0), (0, 120))]),
            node("GroundEdge", None, [img(None, (4000, 14), color=edge, raycast=False),
                                      anchor((0.5, 0), (0, 240))]),
            node("Logo", (0, 120), None, [
                node("Banner", (0, -6), [shell_img("title_banner", (1100, 250), raycast=False)]),
                node("Caption", (0, 4), [label("WRECKDOLL", FONT["title"] * 1.6, outline=8)]),
            ]),
            node("Bar", (0, -200), [img("sprites/ui/bar_back", (900, 64), raycast=False)], [
                node("Fill", None, [img("sprites/ui/bar_fill", (884, 48), raycast=False,
                                        fillMethod="horizontal", fillAmount=0)]),
            ]),
            # Shown in the player's language: the language table serves before the profile's
            # controller exists (see GameLanguage::LanguageBeforeProfile).
            node("Caption", (0, -290), [label("LOADING", FONT["body"], outline=4),
                                        {"type": "UITextLanguageUpdate",
                                         "textID": caption_key("LOADING")}]),
        ], layer=g.UI_LAYER),
        node("Loader", None, [{"type": "Loading", "loadingImg": bar}]),
    ])
