"""Map 4, Sawmill: a log ramp onto the mill floor, a belt feeding the big saw, a swatting
lever by the log pile, logs rolling down from the stack after the launch."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, map_root, prop_place,
                     ramp, spawner, wall)

LOOK = "Sawmill"


def build(with_hazards):
    props = Props().add("Props/Barrel", 29, 0.43)
    children = [
        backdrop(LOOK, decos(["pine", "logpile", "pine", "cloud"], ["pine", "logpile", "pine"]),
                 -70, 230),
        floor("Yard", LOOK, -70, 24),
        floor("Pit", LOOK, 24, 30, top=-2.0),
        floor("Mill", LOOK, 30, 230),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        # A metre nearer the start than it was: vehicles leave it with more speed for the lever
        # and the sill, so Sawmill pays a little more than Harbour before it.
        kicker("Kicker", LOOK, 6.5),
        ledge("Loft", LOOK, 19, 3.0),
        ramp("LogRamp", LOOK, 38),
        wall("Stack", LOOK, 47, 3, width=2),
        wall("EndWall", LOOK, 66, 8, width=2),
        prop_place("PropPlace1", 13, 0.6),
        prop_place("PropPlace2", 34, 0.6),
    ]
    if with_hazards:
        children += [
            hazard("Conveyor", 1, 13.5),
            # The saw's place sets this map's pay: nearer the loft it catches most full launches.
            hazard("Saw", 1, 20.25),
            hazard("Saw", 2, 44),
            spawner(1, 22, 12, 3, ["Level/Drops/Log"], zone=(8, 1), delay=(0.4, 1.1)),
            # Past the kicker, not before it: at the start it swatted every vehicle to a halt
            # before anything else on the map could touch its rider.
            hazard("Lever", 1, 9.5, overrides={"Arm": {"Lever": {"_Force": 4500}}}),
        ]
    # A sill at the pit's lip: a vehicle that rolls this far stops dead and throws its rider.
    children.append(wall("Sill", LOOK, 23, 2))
    return map_root("Sawmill", 4, (22, 3, -10), 14, (30, 7, 0), (130, 40, 0), children, props)
