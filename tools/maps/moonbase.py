"""Map 12, Moonbase: the hardest and richest run. A launch rail, thruster vents, a docking
piston, a crater of mines and dynamite, a turret on the dome, a springboard pad, an airlock
wall and a swinging cargo hook, while meteors fall."""
from .common import (Props, backdrop, chain_ball, decos, floor, hazard, kicker, map_root,
                     prop_place, ramp, spawner, wall)

LOOK = "Moonbase"


def build(with_hazards):
    props = Props()
    children = [
        backdrop(LOOK, decos(["planet", "dome", "antenna", "rock"], ["dome", "rock", "antenna"]),
                 -70, 230),
        floor("Pad", LOOK, -70, 20),
        floor("Crater", LOOK, 20, 30, top=-2.5),
        floor("Regolith", LOOK, 30, 230),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Rail", LOOK, 12, scale_y=0.8),
                kicker("Kicker", LOOK, 42),
        wall("Dome", LOOK, 37, 3, width=2),
        wall("Hangar", LOOK, 66, 9, width=3),
        prop_place("PropPlace1", 8, 0.6),
        prop_place("PropPlace2", 34, 0.6),
        prop_place("PropPlace3", 52, 0.6),
    ]
    if with_hazards:
        children += [
            hazard("SpeedGround", 1, 4),
            hazard("Steam", 1, 9),
            hazard("Piston", 1, 19),
            hazard("Bouncy", 1, 6),
            hazard("BowTurret", 1, 37, base=3.0),
            hazard("Saw", 1, 15.6),
            spawner(1, 26, 14, 18, ["Level/Drops/Meteor"], zone=(20, 1), delay=(0.1, 0.3),
                    speed=(4, 10)),
        ] + chain_ball(1, LOOK, 26, 6.5, rotation=-25)
        props.hazard("Bomb", 25, base=-2.5, tuned="Bomb").hazard("Dynamite", 17, tuned="SoftDynamite")
        props.hazard("BrickWall", 31)
        # A booster before the rail: without it a vehicle ran out of speed in the crater and its
        # rider stayed in the seat, paying less here than on the roofs.
        children.append(hazard("SpeedBost", 1, 3.5))
    return map_root("Moonbase", 12, (24, 3, -10), 16, (32, 6, 0), (140, 44, 0), children, props)
