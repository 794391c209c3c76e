"""Map 6, Castle: over the drawbridge into a volley of arrows, through the gate wall, across
the moat, past the archer on the battlement and under the swinging ball of the keep."""
from .common import (Props, backdrop, chain_ball, decos, floor, hazard, liquid, map_root,
                     prop_place, ramp, shot_zone, wall)

LOOK = "Castle"


def build(with_hazards):
    props = Props().add("Props/Barrel", 33, 0.43)
    children = [
        backdrop(LOOK, decos(["tower", "cloud", "tower"], ["tower", "cloud"]), -70, 230),
        floor("Approach", LOOK, -70, 20),
        floor("Moat", LOOK, 20, 26, top=-3.5),
        liquid("MoatWater", "Harbour", "water", 20, 26, -1.2),
        floor("Courtyard", LOOK, 26, 230),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Drawbridge", LOOK, 6, scale_y=0.8),
        wall("Battlement", LOOK, 30, 3, width=3),
        ramp("Stair", LOOK, 27.5, scale_y=1.9),
        wall("Keep", LOOK, 60, 9, width=3),
        prop_place("PropPlace1", 11, 0.6),
        prop_place("PropPlace2", 38, 0.6),
        prop_place("PropPlace3", 48, 0.6),
    ]
    if with_hazards:
        children += [
            # A denser first volley: Castle paid hardly more than the maps before it.
            shot_zone(1, 6, 13, count=25),
            shot_zone(2, 14, 19, count=10),
            hazard("BowTurret", 1, -4),
        ] + chain_ball(1, LOOK, 10.5, 6.5)
        props.hazard("BrickWall", 16.5).hazard("BrickWall", 52)
    return map_root("Castle", 6, (24, 4, -10), 15, (32, 8, 0), (140, 40, 0), children, props)
