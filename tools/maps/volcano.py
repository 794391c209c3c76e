"""Map 10, Volcano: basalt ledges over a lava channel. A booster strip, vents blasting steam,
bombs and dynamite in the rock, a stamping piston of the mine and burning rocks falling from the
crater."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, liquid, map_root,
                     prop_place, ramp, spawner, wall)

LOOK = "Volcano"


def build(with_hazards):
    props = Props()
    children = [
        backdrop(LOOK, decos(["volcano", "spires", "smoke", "rock"],
                             ["spires", "rock", "smoke"]), -70, 230),
        floor("Basalt", LOOK, -70, 17),
        floor("Channel", LOOK, 17, 24, top=-3.5),
        liquid("Lava", LOOK, "lava", 17, 24, -1.4),
        floor("Flow", LOOK, 24, 230, top=-1.0),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Ramp", LOOK, 3.5, scale_y=0.8),
        kicker("Lip", LOOK, 14),
        ledge("Crag", LOOK, 20.5, 1.6),
        ramp("Slope", LOOK, 44, base=-1.0),
        wall("Cone", LOOK, 58, 8, width=3, base=-1.0),
        prop_place("PropPlace1", 10, 0.6),
        prop_place("PropPlace2", 38, -0.4),
    ]
    if with_hazards:
        children += [
            hazard("Steam", 1, 8),
            hazard("Piston", 1, 29, base=-1.0),
            hazard("Steam", 2, 35, base=-1.0),
            hazard("Saw", 1, 6.2),
            spawner(1, 16, 14, 12, ["Level/Drops/Meteor", "Level/Drops/Rock"], zone=(16, 1),
                    delay=(0.2, 0.6), speed=(3, 8)),
        ]
        props.hazard("Bomb", 11.5, tuned="Bomb").hazard("Dynamite", 26.5, base=-1.0, tuned="Dynamite")
        props.hazard("Bomb", 32, base=-1.0, tuned="Bomb").hazard("Dynamite", 48, base=-1.0, tuned="Dynamite")
        # A booster on the ramp's run-up sends a vehicle over the lip into the rock fall and the
        # flow's bombs; without it most stopped on the basalt.
        children.append(hazard("SpeedBost", 1, 3.5))
    return map_root("Volcano", 10, (24, 3, -10), 15, (32, 6, 0), (140, 40, 0), children, props)
