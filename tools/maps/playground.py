"""Map 1, Playground: the gentle introduction. A ramp and a kicker over soft walls, a trampoline
and a springboard ledge; nothing that cuts or blows up."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, map_root, prop_place,
                     ramp, wall)

LOOK = "Playground"


def build(with_hazards):
    props = Props().add("Props/Crate", 21, 0.4).add("Props/Tyres", 23, 0.45)
    children = [
        backdrop(LOOK, decos(["cloud", "tree", "swing", "cloud", "bush"],
                             ["bush", "tree", "swing", "tree"]), -70, 230),
        floor("Ground", LOOK, -70, 230),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        # A medium launch clears the ramp and tumbles into the wall; a full one hits its face.
        ramp("Ramp", LOOK, 7),
        wall("Wall", LOOK, 17.5, 3),
        kicker("Kicker", LOOK, 30),
        ledge("Ledge", LOOK, 38, 3.4),
        ramp("DropRamp", LOOK, 46, flip=True),
        wall("LowWall", LOOK, 53, 2, width=2),
        ramp("EndRamp", LOOK, 59),
        wall("EndWall", LOOK, 67, 7, width=2),
        # Clear of the soft walls at 11.5 and 26: a prop placed there started inside the bricks.
        prop_place("PropPlace1", 14.8, 0.6),
        prop_place("PropPlace2", 20.1, 0.6),
        prop_place("PropPlace3", 38, 4.2),
    ]
    if with_hazards:
        children += [
            # A soft trampoline past the wall with room to land beyond it: it lifts the doll,
            # never throws it off the map nor pins it against a wall.
            hazard("Bouncy", 1, 22.5, overrides={".": {"Bouncy": {"_BounceForce": 3500}}}),
            hazard("SpeedBost", 1, 3.5),
        ]
        # A third soft wall past the trampoline: without it flips out-scored the crash here.
        props.hazard("BrickWall", 11.5).hazard("BrickWall", 4).hazard("BrickWall", 26)
    return map_root("Playground", 1, (20, 5, -10), 14, (28, 8, 0), (120, 36, 0), children, props)
