"""Map 8, Desert: dunes and a mesa. Dynamite in the ruins, an ambush of arrows over the dune,
a geyser, a swatting pole trap at the foot of the mesa and a bomb on its top."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, map_root, prop_place,
                     ramp, shot_zone, steps, wall)

LOOK = "Desert"


def build(with_hazards):
    props = Props().add("Props/Barrel", 26, 0.43)
    children = [
        backdrop(LOOK, decos(["mesa", "cactus", "rock", "mesa"], ["cactus", "rock", "cactus"]),
                 -70, 230),
        floor("Sand", LOOK, -70, 230),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Dune", LOOK, 5, scale_y=0.8),
        ramp("DuneBack", LOOK, 9, flip=True, scale_y=0.8),
        kicker("Kicker", LOOK, 20),
        *steps("Mesa", LOOK, 34, 0.0, 4, run=1.0, width=1),
        ledge("MesaTop", LOOK, 39.5, 4.0),
        wall("MesaFace", LOOK, 43, 4, width=3),
        wall("EndWall", LOOK, 66, 8, width=2),
        prop_place("PropPlace1", 14, 0.6),
        prop_place("PropPlace2", 29, 0.6),
        prop_place("PropPlace3", 48, 0.6),
    ]
    if with_hazards:
        children += [
            shot_zone(1, 8, 15, count=13),
            hazard("Steam", 1, 2, overrides={"Jet": {"Steam": {"_SteamFoece": 50}}}),
            hazard("Lever", 1, 15.5),
        ]
        # A soft bomb on the dune's lee: a full one blew a vehicle's rider clean over the mesa.
        props.hazard("Dynamite", 12, tuned="SoftDynamite").hazard("Bomb", 13.8, tuned="SoftBomb")
        props.hazard("Dynamite", 52, tuned="Dynamite")
    return map_root("Desert", 8, (24, 4, -10), 15, (32, 8, 0), (140, 40, 0), children, props)
