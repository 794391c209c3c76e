"""Map 5, Factory: a press line. Pistons stamping either side of an assembly belt, a steam vent
under the catwalk, a saw at the end of the line and a crusher pit."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, map_root, post,
                     prop_place, ramp, wall)

LOOK = "Factory"


def build(with_hazards):
    props = Props().add("Props/Barrel", 33, 0.43).add("Props/Crate", 41, 0.4)
    children = [
        backdrop(LOOK, decos(["factory", "tank", "smoke", "pipes"], ["pipes", "tank", "factory"]),
                 -70, 230),
        floor("Floor", LOOK, -70, 32),
        floor("CrusherPit", LOOK, 32, 38, top=-2.5),
        floor("Hall", LOOK, 38, 230),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Ramp", LOOK, 3.5),
        ledge("Catwalk", LOOK, 26, 3.2),
        kicker("Kicker", LOOK, 45),
        wall("Press", LOOK, 54, 4, width=2),
        wall("EndWall", LOOK, 68, 8, width=2),
        prop_place("PropPlace1", 15, 0.6),
        prop_place("PropPlace2", 42, 0.6),
    ]
    if with_hazards:
        children += [
            hazard("Piston", 1, 10),
            hazard("Conveyor", 1, 15),
            hazard("Piston", 2, 27.5),
            hazard("Steam", 1, 7, overrides={"Jet": {"Steam": {"_SteamFoece": 35}}}),
            # Raised over the belt's end on its column: it catches a doll flying down the line,
            # while a vehicle's rider rolls under it into the dynamite. On the floor the belt
            # fed every vehicle's rider into it and held him there, paying twice the
            # neighbouring maps.
            post("SawColumn", LOOK, 17.5, 0, 2),
            hazard("Saw", 1, 17.5, y=2.0),
        ]
        props.hazard("Dynamite", 20.5, tuned="SoftDynamite")
    return map_root("Factory", 5, (22, 3, -10), 14, (30, 7, 0), (130, 40, 0), children, props)
