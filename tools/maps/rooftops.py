"""Map 11, Rooftops: a sprint along a roof and jumps over the gaps between buildings, each roof
guarded: a booster strip, a swatting lever, a springboard, a sniper's crossbow and an arrow
ambush, a saw in the air-conditioning and vents blowing from below."""
from .common import (Props, backdrop, decos, floor, hazard, map_root, prop_place, ramp,
                     shot_zone, wall)

LOOK = "Rooftops"


def build(with_hazards):
    props = Props().add("Props/Crate", 27, 2.4)
    children = [
        backdrop(LOOK, decos(["building", "water_tower", "moon", "building", "antenna"],
                             ["building", "antenna", "water_tower"]), -70, 230),
        floor("Roof1", LOOK, -70, 14),
        floor("Alley1", LOOK, 14, 19, top=-8.0),
        floor("Roof2", LOOK, 19, 34, top=2.0),
        floor("Alley2", LOOK, 34, 39, top=-8.0),
        floor("Roof3", LOOK, 39, 230, top=-1.0),
        wall("BackWall", LOOK, -9.5, 6, width=2),
                wall("Chimney", LOOK, 29, 2, width=1, base=2.0),
        ramp("Skylight", LOOK, 50, base=-1.0),
        wall("Tower", LOOK, 64, 9, width=3, base=-1.0),
        prop_place("PropPlace1", 4.5, 0.6),
        prop_place("PropPlace2", 24, 2.6),
        prop_place("PropPlace3", 44, -0.4),
    ]
    if with_hazards:
        children += [
            hazard("SpeedBost", 1, 2.5),
            hazard("Lever", 1, 9.5),
            hazard("Bouncy", 1, 6),
            hazard("Saw", 1, 22.5, base=2.0),
            hazard("Steam", 1, 16.5, base=-8.0),
            hazard("BowTurret", 1, -5),
            shot_zone(1, 22, 27, count=26),
        ]
        props.hazard("Bomb", 12.8, tuned="Bomb")
    return map_root("Rooftops", 11, (24, 3, -10), 16, (32, 6, 0), (140, 44, 0), children, props)
