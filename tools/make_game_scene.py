#!/usr/bin/env python3
"""Writes the game scene and the first maps.

    python3 tools/make_game_scene.py           # write the files
    python3 tools/make_game_scene.py --check   # fail if a written file would change

Reads assets/settings/theme.json (palette, font sizes), assets/settings/ui_art.json (native
sizes and nine-slice borders of the interface pictures), assets/settings/world_art.json (level
sprite sizes and anchors), assets/settings/physics.json (layer names) and
assets/Data/StickShop.json (the character templates). Writes, deterministically:

  assets/Scenes/Game.json      the game scene: controllers, cameras, effects, music, the run's
                               world container and its whole interface
  assets/Level/Playground.json map 1
  assets/Level/Test.json       a long flat map for tests and tuning

World conventions: the ground's walk surface is y = 0, the character starts at x = 0 facing +x,
one unit is a metre. Backdrop layers: 30 (near band, z 15..25) and 31 (far band and sky,
z 40..80), drawn by the two perspective cameras that ride on the main camera.
Interface conventions: layer 5, a 1920 x 1080 virtual screen with the origin at its centre;
corner groups carry a UiAnchor and put their tweens on a child (an anchor places its own node
every frame).
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from generated import sync  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def load(rel):
    with open(ASSETS / rel, encoding="utf-8") as f:
        return json.load(f)


THEME = load("settings/theme.json")
UI_ART = load("settings/ui_art.json")["sprites"]
WORLD_ART = load("settings/world_art.json")["sprites"]
PHYSICS = load("settings/physics.json")
SKINS = load("Data/StickShop.json")
VEHICLES = load("Data/VehicleShop.json")

C = THEME["colors"]
FONT = THEME["font"]["sizes"]
LAYER = {name: int(num) for num, name in PHYSICS["layers"].items()}
UI_LAYER = LAYER["Interface"]
NEAR_LAYER, FAR_LAYER = 30, 31

# [SECTION] node helpers


def node(name, pos=None, comps=None, children=None, active=True, layer=None, rot=None,
         scale=None, template=None):
    n = {"name": name}
    if template:
        n["template"] = template
    if not active:
        n["active"] = False
    if layer is not None:
        n["layer"] = layer
    if pos is not None:
        n["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        n["rotation"] = rot
    if scale is not None:
        n["scale"] = scale
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def ui_px(sprite):
    entry = UI_ART.get(sprite)
    if entry is None:
        raise SystemExit(f"no interface picture {sprite} in ui_art.json")
    return entry


def img(sprite, size=None, color=None, raycast=None, **kw):
    """An interface picture; size defaults to the native size, sliced pictures get their border."""
    c = {"type": "Image"}
    if sprite:
        art = ui_px(sprite)
        c["sprite"] = sprite
        c["size"] = list(size) if size else list(art["px"])
        if "sliceBorder" in art and size and list(size) != list(art["px"]):
            c["sliceBorder"] = art["sliceBorder"]
    else:
        c["size"] = list(size)
    if color:
        c["color"] = color
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(kw)
    return c


def label(text, size, color=None, max_width=0, outline=0, align=None, **kw):
    c = {"type": "Label", "text": text, "fontSize": size, "color": color or C["text"]}
    if max_width:
        c["maxWidth"] = max_width
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = THEME["outline"]["color"]
    if align:
        c["alignment"] = align
        c["pivot"] = [0, 0.5] if align == "left" else [1, 0.5] if align == "right" else [0.5, 0.5]
    c.update(kw)
    return c


def anchor(side, offset=(0, 0), stretch=False):
    c = {"type": "UiAnchor", "side": list(side), "offset": list(offset)}
    if stretch:
        c["stretch"] = True
    return c


def message(target, fn, trigger="click"):
    c = {"type": "MessageButton", "target": target, "functionName": fn}
    if trigger != "click":
        c["trigger"] = trigger
    return c


def tween(kind, frm, to, duration, delay=0.0, curve="easeOut", enabled=False, **kw):
    c = {"type": kind, "from": frm, "to": to, "duration": duration, "curve": curve}
    if delay:
        c["delay"] = delay
    if not enabled:
        c["enabled"] = False
    c.update(kw)
    return c


def round_button(name, pos, role, icon, target, fn, caption=None, size=150, active=True,
                 extra=None):
    """A round icon button (button_round_<role>) with an optional caption under it."""
    h = round(size * 136 / 128)
    children = [node("Icon", (0, 6), [img(f"sprites/ui/icons/{icon}", (size * 0.62, size * 0.62),
                                          raycast=False)])]
    if caption:
        children.append(node("Caption", (0, -h / 2 - 22),
                             [label(caption, FONT["small"], max_width=size + 70, outline=4)]))
    comps = [img(f"sprites/ui/button_round_{role}", (size, h))]
    comps += [message(t, f) for t, f in ([(target, fn)] + (extra or []))]
    return node(name, pos, comps, children, active=active)


def wide_button(name, pos, role, caption, target, fn, size=(320, 128), icon=None, active=True):
    """A nine-sliced caption button (button_<role>), optionally with an icon on its left."""
    children = []
    text_x = 0
    if icon:
        children.append(node("Icon", (-size[0] / 2 + 62, 4),
                             [img(f"sprites/ui/icons/{icon}", (72, 72), raycast=False)]))
        text_x = 34
    children.append(node("Caption", (text_x, 4),
                         [label(caption, FONT["button"], max_width=size[0] - (130 if icon else 50),
                                outline=4)]))
    return node(name, pos, [img(f"sprites/ui/button_{role}", size), message(target, fn)],
                children, active=active)


# [SECTION] maps

GROUND_SURFACE = WORLD_ART["sprites/level/Playground/ground"]["anchors"]["surface"][1]


def sprite(path, size=None, order=0, color=None, flip_x=False):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": order}
    if size:
        c["size"] = list(size)
    if color:
        c["color"] = color
    if flip_x:
        c["flipX"] = True
    return c


def shade(hex_colour, k):
    """The colour darkened to k of its brightness."""
    v = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{max(0, min(255, round(c * k))):02X}" for c in v)


def quad(size, color, order=0):
    return {"type": "QuadRenderer", "size": list(size), "color": color, "sortingOrder": order}


def ground(look, x0, x1, theme):
    """Floor from x0 to x1: one static box whose top is the walk surface, 4-unit tiles, and a
    dark fill below the tiles so a zoomed-out camera never sees under the map."""
    tiles = []
    x = x0 + 2
    i = 0
    while x - 2 < x1:
        tiles.append(node(f"tile{i}", (x, -GROUND_SURFACE),
                          [sprite(f"sprites/level/{look}/ground", order=1)]))
        x += 3.98  # a hair of overlap hides the seams between tiles
        i += 1
    width = x1 - x0
    cx = (x0 + x1) / 2
    return node("Ground", (0, 0), [
        {"type": "Ground"},
        {"type": "BoxCollider", "center": [cx, -2, 0], "size": [width, 4, 4], "friction": 0.8},
    ], [node("Fill", (cx, -3.9), [quad((width + 40, 4), theme["groundDark"], order=0)]),
        node("Deep", (cx, -30.8), [quad((width + 40, 50), shade(theme["groundDark"], 0.7),
                                        order=0)])] + tiles)


def ramp(name, look, x, flip=False, scale_y=1.0):
    """A straight 4 x 1.6 ramp standing on the floor, rising to +x (to -x when flipped)."""
    h = 0.8 * scale_y
    pts = [[-2, -h], [2, -h], [2, h]] if not flip else [[-2, -h], [2, -h], [-2, h]]
    return node(name, (x, h), [
        {"type": "Ground"},
        {"type": "PolygonCollider", "points": pts, "depth": 4, "friction": 0.6},
        sprite(f"sprites/level/{look}/ramp", order=3, flip_x=flip) if scale_y == 1.0 else
        sprite(f"sprites/level/{look}/ramp", order=3, flip_x=flip,
               size=[4.234, 1.828 * scale_y]),
    ])


def kicker(name, look, x):
    """The curved 4 x 1.6 kicker: a quadratic rise, made of convex strips under the curve."""
    def curve(t):  # same curve as the sprite: (-2,-0.8) .. control (0.8,-0.8) .. (2, 0.8)
        px = (1 - t) ** 2 * -2 + 2 * (1 - t) * t * 0.8 + t * t * 2
        py = (1 - t) ** 2 * -0.8 + 2 * (1 - t) * t * -0.8 + t * t * 0.8
        return px, py
    pts = [curve(i / 6) for i in range(7)]
    strips = []
    for i in range(6):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        poly = [[round(ax, 4), -0.8], [round(bx, 4), -0.8], [round(bx, 4), round(by, 4)],
                [round(ax, 4), round(ay, 4)]]
        if ay <= -0.8 + 1e-6:
            poly = [[round(ax, 4), -0.8], [round(bx, 4), -0.8], [round(bx, 4), round(by, 4)]]
        # Ground on every strip: contacts name the collider's own node.
        strips.append(node(f"strip{i}", None, [
            {"type": "Ground"},
            {"type": "PolygonCollider", "points": poly, "depth": 4, "friction": 0.6}]))
    return node(name, (x, 0.8), [sprite(f"sprites/level/{look}/ramp_curve", order=3)], strips)


def wall(name, look, x, blocks_high, width=1, base=0.0):
    """A static wall of 1-unit blocks standing on y = base."""
    children = []
    for j in range(blocks_high):
        for i in range(width):
            children.append(node(f"block{j}_{i}", (i - (width - 1) / 2, j + 0.5),
                                 [sprite(f"sprites/level/{look}/block", order=4)]))
    return node(name, (x, base), [
        {"type": "Ground"},
        {"type": "BoxCollider", "center": [0, blocks_high / 2, 0], "size": [width, blocks_high, 4],
         "friction": 0.7},
    ], children)


def platform(name, look, x, y):
    """A floating 3 x 0.6 ledge; (x, y) is its walk surface."""
    art = WORLD_ART[f"sprites/level/{look}/platform"]
    surface = art["anchors"]["surface"][1]
    return node(name, (x, y - surface), [
        {"type": "Ground"},
        {"type": "BoxCollider", "center": [0, surface - 0.3, 0], "size": [3, 0.6, 4],
         "friction": 0.7},
        sprite(f"sprites/level/{look}/platform", order=3),
    ])


def prop_place(name, x, y):
    """A place for a player's prop: hidden outside placement mode, tapped through its trigger."""
    return node(name, (x, y), [
        {"type": "PropHolder"},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1]},
    ], [
        node("Marker", None, [sprite("sprites/ui/badge_dot", (1.3, 1.3), order=40,
                                     color=C["money"] + "D0")]),
        node("Plus", (0, 0.02), [sprite("sprites/ui/icons/plus", (0.8, 0.8), order=41)]),
    ], active=False)


def backdrop(look, theme, decos, x0, x1):
    """Sky, the far and near parallax strips tiled over [x0, x1] with fills under them, and the
    map's stand-alone shapes in both bands."""
    far_tiles, near_tiles = [], []
    # Where the ground line meets each band for a camera 2 units up (see the module notes).
    far_z, near_z = 45.0, 20.0
    far_foot, near_foot = -4.4, -1.5
    for i, x in enumerate(range(int(x0) - 56, int(x1) + 64, 16)):
        far_tiles.append(node(f"strip{i}", (x, far_foot + 2.5, far_z),
                              [sprite(f"sprites/level/{look}/backdrop_far", order=1)]))
    for i, x in enumerate(range(int(x0) - 32, int(x1) + 40, 16)):
        near_tiles.append(node(f"strip{i}", (x, near_foot + 2.0, near_z),
                               [sprite(f"sprites/level/{look}/backdrop_near", order=1)]))
    span = x1 - x0 + 180
    cx = (x0 + x1) / 2
    far = node("Far", None, None, [
        node("Sky", (cx, 6, 80), [sprite(f"sprites/level/{look}/sky", (span + 200, 110))]),
        node("Fill", (cx, far_foot - 19.9, far_z), [quad((span + 120, 40), theme["backdropFar"])]),
    ] + far_tiles + [
        node(f"{d}{i}", (x, far_foot + 1.2, far_z - 1),
             [sprite(f"sprites/level/{look}/deco_{d}_far", order=2, flip_x=i % 2 == 1)])
        for i, (d, x) in enumerate(decos["far"])
    ], layer=FAR_LAYER)
    near = node("Near", None, None, [
        node("Fill", (cx, near_foot - 19.9, near_z), [quad((span + 60, 40),
                                                          theme["backdropNear"])]),
    ] + near_tiles + [
        node(f"{d}{i}", (x, near_foot + 0.9, near_z - 1),
             [sprite(f"sprites/level/{look}/deco_{d}_near", order=2, flip_x=i % 2 == 1)])
        for i, (d, x) in enumerate(decos["near"])
    ], layer=NEAR_LAYER)
    return node("Backdrop", None, None, [far, near])


def map_root(name, map_id, camera_posi, camera_ortho, bg_centre, bg_zone, children):
    return node(name, (0, 0, 0), [{
        "type": "Map",
        "ID": map_id,
        "_CameraPropPosi": list(camera_posi),
        "_CameraPropOrthoSize": camera_ortho,
        "_ZoonBornQuadBG": list(bg_zone),
        "_PropPrefabs": [],
        "_ListTranForm": [],
        "_PosiCenterToCreateBG": "BackdropCentre",
    }], children + [node("BackdropCentre", bg_centre)])


def playground():
    # The maps live in tools/maps (tools/make_maps.py writes them all); map 1 and the test map
    # are still written here too, from the same modules.
    import make_maps
    return make_maps.importlib.import_module("maps.playground").build(make_maps.WITH_HAZARDS)


def test_map():
    import make_maps
    return make_maps.importlib.import_module("maps.test_map").build(make_maps.WITH_HAZARDS)


# [SECTION] game scene: world, cameras, effects

def effects():
    """The ParticlesManager and its four named effects. "Blood" is the character's effect."""
    fx = THEME["effects"]
    world = node("ParticlesManager", None, [{"type": "ParticlesManager"}], [
        node("Dust", None, [{
            "type": "ParticleSystem", "sprite": "sprites/level/fx/dust_puff", "sortingOrder": 150,
            "playOnAwake": False, "looping": False, "duration": 0.1, "rateOverTime": 0,
            "maxParticles": 400, "startLifetime": [0.35, 0.7], "startSpeed": [0.6, 1.6],
            "startSize": [0.25, 0.5], "startRotation": [0, 360], "angularVelocity": [-90, 90],
            "startColor": fx["dust"], "colorOverLifetime": ["#FFFFFFE0", "#FFFFFFA0", "#FFFFFF00"],
            "endSize": 1.6, "gravity": [0, 0.4], "damping": 1.5, "shapeAngle": 70,
            "shapeRadius": 0.15}, {
            "type": "ParticleElement", "_emissionCount": 8, "_maxStrength": 3,
            "_affectCount": True, "_affectLifeTime": False, "_affectSpeed": True,
            "_affectSize": False}]),
        node("Blood", template="Effects/Blood"),
        node("WheelDust", None, [{
            "type": "ParticleSystem", "sprite": "sprites/level/fx/wheel_dust", "sortingOrder": 149,
            "playOnAwake": False, "looping": False, "duration": 0.1, "rateOverTime": 0,
            "maxParticles": 300, "startLifetime": [0.3, 0.6], "startSpeed": [0.5, 1.5],
            "startSize": [0.15, 0.3], "startRotation": [0, 360], "startColor": fx["wheelDust"],
            "colorOverLifetime": ["#FFFFFFC0", "#FFFFFF00"], "endSize": 1.8,
            "gravity": [0, 0.3], "damping": 2, "shapeAngle": 50, "shapeRadius": 0.1}, {
            "type": "ParticleElement", "_emissionCount": 3, "_maxStrength": 3,
            "_affectCount": True, "_affectLifeTime": False, "_affectSpeed": False,
            "_affectSize": False}]),
        node("Crash", None, [{
            "type": "ParticleSystem", "sprite": "sprites/level/fx/spark", "sortingOrder": 155,
            "playOnAwake": False, "looping": False, "duration": 0.1, "rateOverTime": 0,
            "maxParticles": 300, "startLifetime": [0.25, 0.55], "startSpeed": [3, 7],
            "startSize": [0.2, 0.4], "startRotation": [0, 360], "startColor": fx["crashSpark"],
            "colorOverLifetime": ["#FFFFFF", "#FFC22E", "#E8413C00"], "endSize": 0.3,
            "gravity": [0, -6], "damping": 0.8, "shapeAngle": 180, "shapeRadius": 0.1}, {
            "type": "ParticleElement", "_emissionCount": 12, "_maxStrength": 4,
            "_affectCount": True, "_affectLifeTime": False, "_affectSpeed": True,
            "_affectSize": False}]),
    ])
    return world


def cameras():
    world_mask = [i for i in range(30) if i != UI_LAYER]
    sky = THEME["mapThemes"]["Playground"]["skyBottom"]
    main = node("MainCamera", (0, 4, -10), [
        {"type": "Camera", "orthographic": True, "orthographicSize": 8, "depth": 0, "main": True,
         "cullingMask": world_mask, "clearFlags": "nothing", "nearClipPlane": 0.3,
         "farClipPlane": 200},
        {"type": "CameraFl", "_IsTargetFollow": True, "_time": 1, "_zoom": 0.1},
        # The prop placement glide (moved from code, duration and curve authored here).
        tween("TweenPosition", [0, 4, -10], [20, 5, -10], 0.75, curve="easeInOut",
              ignoreTimeScale=False),
    ], [
        # The backdrop cameras ride on the main camera, so the parallax follows the run.
        node("BackdropFarCamera", (0, 0, 0), [
            {"type": "Camera", "orthographic": False, "fieldOfView": 50, "depth": -3,
             "cullingMask": [FAR_LAYER], "clearFlags": "solidColor", "backgroundColor": sky,
             "nearClipPlane": 0.3, "farClipPlane": 300}]),
        node("BackdropNearCamera", (0, 0, 0), [
            {"type": "Camera", "orthographic": False, "fieldOfView": 50, "depth": -2,
             "cullingMask": [NEAR_LAYER], "clearFlags": "nothing", "nearClipPlane": 0.3,
             "farClipPlane": 300}]),
    ])
    ui = node("UICamera", (0, 0, -10), [
        {"type": "Camera", "referenceResolution": [1920, 1080], "depth": 1,
         "cullingMask": [UI_LAYER], "clearFlags": "nothing"}])
    return [main, ui]


# [SECTION] game scene: interface

START = "UI/PnlUiGamePlay/StartAnchor/ButtonStart"


def hud():
    """The run's interface: top bar, set-up buttons, gauge, eject, countdown."""
    gp = "Controllers/GamePlayCTL"
    mm = "Controllers/MainMenuCTL"
    top = [
        node("BestScore", None, [anchor((0, 1), (190, -72))], [
            node("Back", None, [img("sprites/ui/pill_dark", (300, 84), raycast=False)]),
            node("Trophy", (-112, 2), [img("sprites/ui/icons/trophy", (64, 64), raycast=False,
                                           color=C["money"])]),
            node("Caption", (-66, 18), [label("BEST", 20, C["textMuted"], align="left")]),
            node("TxtBestScore", (-66, -10),
                 [label("0", FONT["body"], align="left", max_width=200)]),
        ]),
        # Under the top banner advert's strip (tools/make_house_ads.py).
        node("LiveScore", None, [anchor((0.5, 1), (0, -150))], [
            node("TxtScore", None, [label("Score: 0", FONT["score"], outline=6, max_width=900)]),
        ]),
        # The balance shows on every screen, above every panel's dim: coins fly to it from
        # the end panel and the reward panel alike (moved to the top of the interface by ui()).
        node("CoinBalance", None, [anchor((1, 1), (-330, -72))], [
            node("Back", None, [img("sprites/ui/pill_dark", (300, 84), raycast=False,
                                    sortingOrder=5)]),
            node("Coin", (-112, 2), [img("sprites/ui/coin", (70, 70), raycast=False,
                                         sortingOrder=5)]),
            node("TxtCoinBalance", (-64, 0),
                 [label("0", FONT["body"], align="left", max_width=200, sortingOrder=5)]),
            node("TxtCoin", (0, -90), [label("+0", FONT["heading"], C["money"], outline=5)],
                 active=False),
            # Flying coins live here, in the frame of the balance icon they fly to.
            node("ParentSinhCoinEffect"),
            node("TakeCoin", (-112, 2), [{
                "type": "ParticleSystem", "sprite": "sprites/ui/fx/coin_sparkle",
                "sortingOrder": 11, "playOnAwake": False, "looping": False, "duration": 0.1,
                "rateOverTime": 0, "burstCount": 8, "maxParticles": 80,
                "startLifetime": [0.25, 0.45], "startSpeed": [120, 320],
                "startSize": [24, 44], "startRotation": [0, 360], "startColor": "#FFF6C8",
                "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "endSize": 0.4,
                "shapeAngle": 180, "useUnscaledTime": True}]),
        ]),
        node("Pause", None, [anchor((1, 1), (-96, -72))], [
            round_button("BtnPause", (0, 0), "neutral", "pause", mm, "ActivePause", size=112),
        ]),
    ]
    # Set-up buttons, bottom left: pose arrows, vehicle, skin and props.
    left = node("ButtonLeft", None, [anchor((0, 0), (0, 0))], [
        node("Slide", None, [tween("TweenPosition", [-500, 0], [0, 0], 0.35)], [
            node("PosePanel", (290, 130), [img("sprites/ui/panel_dark", (460, 150),
                                               raycast=False)], [
                node("Caption", (0, 0), [label("POSE", FONT["button"], outline=4)]),
                node("BtnPrePose", (-150, 0), [img("sprites/ui/arrow_left", (120, 128)),
                                               message(gp, "_PrePos")]),
                node("BtnNextPose", (150, 0), [img("sprites/ui/arrow_right", (120, 128)),
                                               message(gp, "_NextPos")]),
            ]),
            round_button("BtnVehicle", (110, 330), "action", "vehicle", gp, "ShowPnlVehicle",
                         caption="VEHICLE"),
            round_button("BtnSkin", (290, 330), "action", "skin", gp, "ShowStickShop",
                         caption="SKIN"),
            round_button("ButtonProp", (470, 330), "money", "props", gp, "ClickPropBt",
                         caption="PROPS"),
        ]),
    ])
    # The gauge button, bottom right: a ring gauge around the round launch button. The fill
    # ring (the gauge picture) grows with the charge and carries its frame; the back stays.
    ring = [
        node("Gauge", None, [
            img("sprites/ui/gauge_ring_fill", (400, 400), color=THEME["gauge"]["min"],
                raycast=False, fillMethod="radial360", fillAmount=0, fillOrigin=0,
                fillClockwise=True)], [
            # Under the fill although it is its child, so the whole ring grows together.
            node("Back", None, [img("sprites/ui/gauge_ring_back", (400, 400), raycast=False,
                                    sortingOrder=-1)]),
            node("Frame", None, [img("sprites/ui/gauge_ring_frame", (400, 400),
                                     raycast=False)]),
        ]),
    ]
    start = node("StartAnchor", None, [anchor((1, 0), (-270, 270))], [
        node("ButtonStart", (0, 0), [
            img("sprites/ui/launch_button", (280, 292)),
            message(gp, "ClickForce", "press"),
            message(gp, "UnClick", "release"),
            {"type": "KeyShortcut", "key": "Space"},  # Space holds the gauge like a finger
            {"type": "ForceBar", "_BarSprite": f"{START}/Gauge",
             "_MinColor": THEME["gauge"]["min"], "_MaxColor": THEME["gauge"]["max"],
             "_MaxScale": 1.25, "_TxtStart": f"{START}/TxtStart",
             "_TxtTapAndHold": f"{START}/TxtTapAndHold", "_amount": 0.04},
        ], ring + [
            node("TxtStart", (0, 8), [label("START", FONT["heading"], outline=5,
                                            max_width=220)]),
            node("TxtTapAndHold", (-20, 262), [label("TAP AND HOLD", FONT["body"], outline=5,
                                                     max_width=330)], [
                node("Hand", (-215, 0), [img("sprites/ui/icons/hand", (64, 64),
                                             raycast=False)]),
            ]),
        ]),
        round_button("ButtonPropDone", (0, 0), "action", "check", gp, "DoneProp",
                     caption="DONE", size=200, active=False),
        round_button("ButtonEject", (-330, -50), "danger", "eject", gp, "Eject",
                     caption="EJECT", size=150, active=False),
    ])
    countdown = node("TxtCountDown", (0, 120), [
        label("3", FONT["countdown"], outline=8),
        tween("TweenScale", [1.8, 1.8, 1], [1, 1, 1], 0.3, ignoreTimeScale=False),
        tween("TweenPosition", [0, 200], [0, 120], 0.3, ignoreTimeScale=False),
    ], [
        # Under the digits although it is their child: the label is the node the run shows.
        node("Badge", (0, -6), [img("sprites/ui/countdown_badge", (260, 268), raycast=False,
                                    sortingOrder=-1)]),
    ], active=False)
    return top + [left, start, countdown]


ROWS = [
    # row node, icon, caption, value label field, tween list field
    ("RowDmg", "cat_hit", "DAMAGE", "_TxtDmgScore", "__TweenTxtDmgScore"),
    ("RowAir", "cat_air", "AIR TIME", "_TxtAirTimeScore", "_TweenTxtAirTimeScore"),
    ("RowFlip", "cat_flip", "FLIPS", "_TxtFlipScore", "_TweenFlipScore"),
    ("RowBone", "cat_bone", "BONE BREAKS", "_TxtBoneBreakingScore", "_TweenTxtBoneBreakingScore"),
    ("RowVehicle", "cat_vehicle", "VEHICLE PARTS", "_TxtVehicleBreakingScore",
     "_TweenVehicleBreakingScore"),
]


def end_panel():
    """The end panel: rows that slide in one after the other, the coins row, the buttons."""
    gp = "Controllers/GamePlayCTL"
    mm = "Controllers/MainMenuCTL"
    row_w, row_h = 900, 88
    # Each row is a grid cell holding a sliding group (back, icon, caption) and its value
    # label, which slides with it; the value's parent is the row, so hiding the vehicle row
    # lets the grid close the gap.
    value_x = row_w / 2 - 30

    def row(name, back, icon_comp, caption, value_comps, value_children=None):
        return node(name, None, None, [
            node("Slide", None, [tween("TweenPosition", [1500, 0], [0, 0], 0.3)], [
                node("Back", None, [back]),
                node("Icon", (-row_w / 2 + 50, 0), [icon_comp]),
                node("Caption", (-row_w / 2 + 96, 0),
                     [label(caption, FONT["body"], C["textDark"], align="left",
                            max_width=330)]),
            ]),
            node("Value", (value_x, 0), value_comps + [
                tween("TweenPosition", [value_x + 1500, 0], [value_x, 0], 0.3)],
                value_children),
        ])

    rows = []
    for i, (name, icon, caption, _, _) in enumerate(ROWS):
        rows.append(row(name, img("sprites/ui/row" if i % 2 == 0 else "sprites/ui/row_alt",
                                  (row_w, row_h - 8), raycast=False),
                        img(f"sprites/ui/icons/{icon}", (60, 60), raycast=False,
                            color=C["neutral"]),
                        caption,
                        [label("0", FONT["body"], C["textDark"], align="right",
                               max_width=420)]))
    rows.append(row("RowCoin", img("sprites/ui/row_highlight", (row_w, row_h + 4),
                                   raycast=False),
                    img("sprites/ui/coin", (64, 64), raycast=False), "COINS",
                    [label("0", FONT["heading"], C["moneyDark"], align="right", max_width=420),
                     tween("TweenScale", [1.35, 1.35, 1], [1, 1, 1], 0.35, curve="easeOut")],
                    [node("TranSinhTien", (-60, 0))]))
    body = node("Body", (0, -40), [
        img("sprites/ui/panel_end", (1060, 840), raycast=True),
        tween("TweenScale", [0.7, 0.7, 1], [1, 1, 1], 0.3, curve="easeOut"),
    ], [
        node("Header", (0, 380), [img("sprites/ui/panel_header_money", (680, 180), raycast=False)],
             [node("TxtTotalScore", (0, 14),
                   [label("Score: 0", FONT["heading"], outline=5, max_width=600)])]),
        node("GridEndGameTxt", (0, 50), [
            {"type": "Grid", "arrangement": "vertical", "cellSize": [row_w, row_h + 10],
             "alignment": "center"}], rows),
        node("GridButtonBottom", (0, -318), [
            {"type": "Grid", "arrangement": "horizontal", "cellSize": [360, 150],
             "alignment": "center"}], [
            wide_button("BtnBackToMenu", None, "neutral", "MENU", mm, "BackToMenu",
                        size=(330, 132), icon="home", active=False),
            wide_button("BtnReplay", None, "action", "REPLAY", gp, "ReplayGame", size=(330, 132),
                        icon="replay", active=False),
            wide_button("BtnX2CoinEndGame", None, "money", "COINS x4", gp, "X2Coin",
                        size=(330, 132), icon="video", active=False),
        ]),
        node("BtnGet1000Coin", (390, -318), [img("sprites/ui/button_round_money", (130, 138)),
                                            message(gp, "Get100Coin")], [
            node("Icon", (0, 14), [img("sprites/ui/icons/video", (64, 64), raycast=False)]),
            node("Caption", (0, -40), [label("+1000", FONT["small"], outline=4)]),
        ]),
    ])
    return node("PnlEndGame", None, None, [
        node("Dim", None, [img(None, (1920, 1080), color=C["overlay"]),
                           anchor((0.5, 0.5), stretch=True),
                           tween("TweenAlpha", 0, 0.7, 0.25, curve="linear")]),
        body,
    ], active=False)


def ui():
    import make_shell_scene as shell
    gp_hud = hud()
    coin_balance = next(n for n in gp_hud if n["name"] == "CoinBalance")
    gp_hud.remove(coin_balance)
    # The pause button stays usable over the end panel: it is the way back to the menus there.
    pause_button = next(n for n in gp_hud if n["name"] == "Pause")
    gp_hud.remove(pause_button)
    import make_shop_scene as shop
    vehicle, stick, prop = shop.panels()
    ui_gameplay = node("PnlUiGamePlay", None, None,
                       gp_hud + [vehicle, stick, prop, end_panel(), pause_button], active=False)
    main_menu, select, pause, setting, rate, coin = shell.menus()
    return node("UI", None, None, [
        main_menu, select, ui_gameplay, shop.suggest_panel(), pause, setting, rate, coin,
        coin_balance,
    ] + shell.focus(), layer=UI_LAYER)


def controllers():
    import make_shell_scene as shell
    skins = [f"@Characters/{s['NameDoll']}" for s in sorted(SKINS, key=lambda s: s["ID"])]
    up = "UI/PnlUiGamePlay"
    end = f"{up}/PnlEndGame/Body"
    grid = f"{end}/GridEndGameTxt"
    gp = {
        "type": "GamePlayCTL",
        "_StickManPrefabs": skins,
        "_VehiclesPrefabs": [f"@Vehicles/{v['NameVehicle']}" for v in VEHICLES if v["ID"] > 0],
        "_forceBar": f"{up}/StartAnchor/ButtonStart",
        "_CameraFl": "Cameras/MainCamera",
        "_ParentInstantiate": "GamePlay/ParentInstantiate",
        "_AudioSourceGameNen": "Controllers/Music",
        "_ListNhacNen": ["audio/music/music_menu_bounce", "audio/music/music_menu_launch",
                         "audio/music/music_menu_shuffle"],
        "_PnlVehicle": f"{up}/PnlVehicle",
        "_ButtonLeft": f"{up}/ButtonLeft",
        "_ButtonEject": f"{up}/StartAnchor/ButtonEject",
        "_ButtonStart": f"{up}/StartAnchor/ButtonStart",
        "_ButtonProp": f"{up}/ButtonLeft/Slide/ButtonProp",
        "_ButtonPropDone": f"{up}/StartAnchor/ButtonPropDone",
        "_PnlEndGame": f"{up}/PnlEndGame",
        "_PnlProp": f"{up}/PnlProp",
        "_PnlStickShop": f"{up}/PnlStickShop",
        "_TxtCoinEarns": f"{grid}/RowCoin/Value",
        "_TxtDmgScore": f"{grid}/RowDmg/Value",
        "_TxtAirTimeScore": f"{grid}/RowAir/Value",
        "_TxtFlipScore": f"{grid}/RowFlip/Value",
        "_TxtBoneBreakingScore": f"{grid}/RowBone/Value",
        "_TxtVehicleBreakingScore": f"{grid}/RowVehicle/Value",
        "_TxtTotalScore": f"{end}/Header/TxtTotalScore",
        "_BtnGet1000Coin": f"{end}/BtnGet1000Coin",
        "_BtnX2CoinEndGame": f"{end}/GridButtonBottom/BtnX2CoinEndGame",
        "_BtnBackToMenu": f"{end}/GridButtonBottom/BtnBackToMenu",
        "_TxtBestScore": f"{up}/BestScore/TxtBestScore",
        "_TxtScore": f"{up}/LiveScore/TxtScore",
        "_TxtCountDown": f"{up}/TxtCountDown",
        "_tweenScaleCountDown": f"{up}/TxtCountDown",
        "_tweenPositionCountDown": f"{up}/TxtCountDown",
        "BtnReplay": f"{end}/GridButtonBottom/BtnReplay",
        "_GridButtonBottom": f"{end}/GridButtonBottom",
        "_TranSinhTien": f"{grid}/RowCoin/Value/TranSinhTien",
        "_TweenScale": f"{grid}/RowCoin/Value",
        "_GridEndGameTxt": grid,
        "_tweenPositionCamera": "Cameras/MainCamera",
        "cameraUI": "Cameras/UICamera",
        "_1": "Cameras/MainCamera/BackdropFarCamera",
        "_2": "Cameras/MainCamera/BackdropNearCamera",
        "_QuadPrefabs": "Templates/BackdropQuad",
        "ParentAnim": "Showcase/ParentAnim",
        "_PropAnimPrefabs": shell.SHOWCASE_PROPS,
        "_MapAnim": shell.SCENERIES,
        "_ParticleMng": "ParticlesManager",
        "_TxtCoin": "UI/CoinBalance/TxtCoin",
    }
    # Two slide-in tweens per row (the group and its value), the same count in every list.
    for r in ROWS + [("RowCoin", None, None, None, "_TweenTxtCoinEard")]:
        gp[r[4]] = [f"{grid}/{r[0]}/Slide", f"{grid}/{r[0]}/Value"]
    mm = {
        "type": "MainMenuCTL",
        "_PnlMainMenu": "UI/PnlMainMenu",
        "_PnlSelectStage": "UI/PnlSelectStage",
        "_PnlGamePlay": "GamePlay",
        "_PnlUiGamePlay": up,
        "_AnimMainMenu": ["UI/PnlMainMenu/Title/Text", "UI/PnlMainMenu/Play/Slide"],
        "_AnimLevelSelect": ["UI/PnlSelectStage/Content"],
        "_AnimGamePlay": [f"{up}/ButtonLeft/Slide"],
        "_BGTron": "UI/PnlSelectStage/Back",
        "_AudioClick": "Controllers/Click",
        "_PnlPause": "UI/PnlPause",
        "_AnimGamePause": ["UI/PnlPause/Body"],
        "_LabelListCoin": ["UI/CoinBalance/TxtCoinBalance"],
        "_PnlSetting": "UI/PnlSetting",
        "_TxtSoundOn": "UI/PnlSetting/Body/Sound/Toggle/TxtSoundOn",
        "_TxtSoundOff": "UI/PnlSetting/Body/Sound/Toggle/TxtSoundOff",
        "_CircleMoveSound": "UI/PnlSetting/Body/Sound/Toggle/Knob",
        "_AnimSetting": ["UI/PnlSetting/Body"],
        "_TxtSlowOn": "UI/PnlSetting/Body/Slow/Toggle/TxtSlowOn",
        "_TxtSlowOff": "UI/PnlSetting/Body/Slow/Toggle/TxtSlowOff",
        "_CircleMoveSlow": "UI/PnlSetting/Body/Slow/Toggle/Knob",
        "_PnlAnimShowMainMenu": "Showcase",
        "_Pnlrate": "UI/Pnlrate",
        "_TxtRate": "UI/Pnlrate/Body/TxtRate",
        "_TxtLikeus": "UI/Pnlrate/Body/TxtLikeus",
        "_AnimRate": ["UI/Pnlrate/Body"],
        "_AllTweenEndGamePlay": [f"{up}/PnlEndGame/Dim", f"{up}/PnlEndGame/Body"],
        "_AllTweenVehicleShop": [f"{up}/PnlVehicle/Sheet"],
        "_AllTweenStickShop": [f"{up}/PnlStickShop/Sheet"],
        "_AllTweenPropShop": [f"{up}/PnlProp/Sheet"],
        "_EffectCoinPrefabs": "Templates/FlyingCoin",
        "_ParentSinhCoinEffect": "UI/CoinBalance/ParentSinhCoinEffect",
        "_EffectTakeCoin": "UI/CoinBalance/TakeCoin",
        "_tranSpriteCoin": "UI/CoinBalance/Coin",
        "_ListEffectCoin": [],
        "_PnlCoin": "UI/PnlCoin",
        "_TxtNumCoin": "UI/PnlCoin/TxtNumCoin",
    }
    return node("Controllers", None, None, [
        # Func first: the profile and the catalogue are ready before any other controller.
        node("Func", None, [{"type": "Func"}]),
        node("GamePlayCTL", None, [gp]),
        node("MainMenuCTL", None, [mm]),
        node("MissionSet", None, [{"type": "MissionSet"}]),
        # The settings' language button calls ChangeLanguage here (the language switcher).
        node("LanguageCTL"),
        node("LevelCTL", None, [__import__("make_shop_scene").level_ctl()]),
        node("Music", None, [{"type": "MusicPlayer", "volume": 0.6, "fadeSeconds": 0.6}]),
        node("Click", None, [{"type": "AudioSource", "clip": "audio/sfx/ui_click",
                              "volume": 0.8}]),
    ])


def game_scene():
    import make_shell_scene as shell
    return node("Game", None, None, [
        controllers(),
        node("Cameras", None, None, cameras()),
        effects(),
        node("GamePlay", None, None, [
            node("ParentInstantiate", (0, 0, 0)),
        ], active=False),
        shell.showcase(),
        node("Templates", None, None, [
            # Backdrop quads: translucent white diamonds that take the colour of any map.
            node("BackdropQuad", None, [quad((1.4, 1.4), "#FFFFFF38", order=3)]),
            # A flying coin of the interface (drawn over the panels it leaves from).
            node("FlyingCoin", None, [
                img("sprites/ui/coin", (72, 72), raycast=False, sortingOrder=10),
                {"type": "EffectCoin", "_SpriteCoin": "Templates/FlyingCoin",
                 "_AudioCoin": "Templates/FlyingCoin/Sound"}],
                [node("Sound", None, [{"type": "AudioSource", "clip": "audio/sfx/coin_pickup",
                                       "volume": 0.7}])]),
        ] + __import__("make_shop_scene").templates(), active=False),
        ui(),
    ])


# [SECTION] output

def dump(tree, comment):
    tree = {"_comment": comment, **tree}
    return json.dumps(tree, indent=1, ensure_ascii=False) + "\n"


FILES = {
    "Scenes/Game.json": lambda: dump(__import__("make_house_ads").cross_promotion(
                                         __import__("make_progression_ui").apply(game_scene())),
                                     "The game scene. Written by "
                                     "tools/make_game_scene.py: change the script, not this file."),
    "Scenes/Loading.json": lambda: dump(__import__("make_shell_scene").loading_scene(),
                                        "The loading scene. Written by tools/make_game_scene.py "
                                        "(tools/make_shell_scene.py)."),
    "Level/Playground.json": lambda: dump(playground(), "Map 1. Written by "
                                          "tools/make_game_scene.py."),
    "Level/Test.json": lambda: dump(test_map(), "Long flat test map (not in the catalogue). "
                                    "Written by tools/make_game_scene.py."),
}


def main():
    sync({ASSETS / rel: make() for rel, make in FILES.items()}, "make_game_scene.py")


if __name__ == "__main__":
    main()
