"""The plain props the shop sells (Crate, Barrel, Ramp, Tyres: no hazard inside, see
tools/make_hazards.py for the others) and the bodies the maps' spawners drop (assets/Level/Drops).
Sizes are world units and masses kilograms, beside a 65 kg rag doll 1.8 tall."""
from .common import WORLD_ART, node

ORDER = 55  # above the ground strips, below the hazards and the rag doll


def art(name, size=None):
    path = f"sprites/props/{name}"
    c = {"type": "SpriteRenderer", "sprite": path, "sortingOrder": ORDER}
    c["size"] = list(size or WORLD_ART[path]["size"])
    return c


def body(mass, drag=0.05, angular=0.1):
    return {"type": "Rigidbody", "mass": mass, "drag": drag, "angularDrag": angular}


def box(w, h, friction=0.6, bounciness=None, center=(0, 0)):
    c = {"type": "BoxCollider", "size": [w, h, 1], "center": [center[0], center[1], 0],
         "friction": friction}
    if bounciness is not None:
        c["bounciness"] = bounciness
    return c


def ball(r, friction=0.5, bounciness=None):
    c = {"type": "SphereCollider", "radius": r, "friction": friction}
    if bounciness is not None:
        c["bounciness"] = bounciness
    return c


def prop(name, comps):
    """A prop: the marker, and its root centred on its middle."""
    return node(name, (0, 0, 0), comps + [{"type": "Prop"}])


def crate():
    # A flat top the doll can land and stand on.
    return prop("Crate", [art("crate"), box(0.8, 0.8, 0.7), body(18), {"type": "Ground"}])


def barrel():
    return prop("Barrel", [art("barrel"), box(0.6, 0.86, 0.5), body(28)])


def ramp():
    """A 2.4 x 0.9 wedge rising to +x: heavy, so a launch kicks off it rather than moving it."""
    pts = [[-1.2, -0.45], [1.2, -0.45], [1.2, 0.45]]
    return prop("Ramp", [art("ramp"), {"type": "PolygonCollider", "points": pts, "depth": 1,
                                       "friction": 0.6}, body(120, angular=2),
                         {"type": "Ground"}])


def tyres():
    """A stack of tyres: soft and springy."""
    return prop("Tyres", [art("tyre_stack"), box(0.9, 0.9, 0.9, bounciness=0.6), body(22)])


def drop(name, sprite_name, collider, mass):
    return node(name, (0, 0, 0), [art(sprite_name), collider, body(mass)])


def drops():
    return {
        "Rock": drop("Rock", "boulder", ball(0.4, 0.7), 70),
        "Log": drop("Log", "log", box(1.4, 0.38, 0.7), 45),
        "Snowball": drop("Snowball", "snowball", ball(0.31, 0.3), 12),
        "Meteor": drop("Meteor", "meteor", ball(0.4, 0.6), 90),
        "Tyre": drop("Tyre", "tyre", ball(0.35, 0.9, bounciness=0.6), 10),
        "SmallCrate": drop("SmallCrate", "crate_small", box(0.5, 0.5, 0.6), 8),
        "Drum": drop("Drum", "drum_red", box(0.66, 0.86, 0.5), 30),
    }


def files(dump):
    out = {}
    for name, tree in (("Crate", crate()), ("Barrel", barrel()), ("Ramp", ramp()),
                       ("Tyres", tyres())):
        out[f"Props/{name}.json"] = dump(tree, f"Prop {name}. Written by tools/make_maps.py.")
    for name, tree in drops().items():
        out[f"Level/Drops/{name}.json"] = dump(tree, f"Body dropped by the maps' spawners. "
                                                     "Written by tools/make_maps.py.")
    return out
