"""Map 7, Glacier: a run-up on slick ice, a snow bank that bounces, a crevasse, an archer on
the ice shelf and buried bombs; snowballs tumble down after the launch."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, map_root, prop_place,
                     ramp, spawner, wall)

LOOK = "Glacier"


def build(with_hazards):
    props = Props().add("Props/Tyres", 40, 0.45)
    children = [
        backdrop(LOOK, decos(["iceberg", "snowpine", "cloud", "iceberg"],
                             ["snowpine", "iceberg", "snowpine"]), -70, 230),
        floor("Ice", LOOK, -70, 22),
        floor("Crevasse", LOOK, 22, 28, top=-4.0),
        floor("Shelf", LOOK, 28, 230, top=1.0),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        kicker("Kicker", LOOK, 18),
        ledge("Floe", LOOK, 25, 1.0),
        ramp("Drift", LOOK, 46, base=1.0, flip=True),
        wall("Serac", LOOK, 54, 3, width=2, base=1.0),
        wall("EndWall", LOOK, 70, 8, width=2, base=1.0),
        prop_place("PropPlace1", 14, 0.6),
        prop_place("PropPlace2", 36, 1.6),
    ]
    if with_hazards:
        children += [
            hazard("SpeedGround", 1, 6),
            hazard("Bouncy", 1, 12, overrides={".": {"Bouncy": {"_BounceForce": 9000}}}),
            hazard("BowTurret", 1, 32, base=1.0),
            spawner(1, 16, 11, 16, ["Level/Drops/Snowball"], zone=(14, 1), delay=(0.1, 0.3),
                    speed=(2, 6)),
        ]
        props.hazard("Bomb", 16, tuned="Bomb")
        props.hazard("Bomb", 20, tuned="Bomb")
    return map_root("Glacier", 7, (24, 4, -10), 15, (32, 8, 0), (140, 40, 0), children, props)
