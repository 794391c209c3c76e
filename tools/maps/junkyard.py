"""Map 9, Junkyard: a booster off the bonnet, a car crusher, a scrap crane's two balls over a
feeder belt, a shredder saw and the compactor, with bombs among the wrecks and tyres raining
from the heap."""
from .common import (Props, backdrop, chain_ball, decos, floor, hazard, kicker, map_root,
                     prop_place, ramp, spawner, wall)

LOOK = "Junkyard"


def build(with_hazards):
    props = Props().add("Props/Tyres", 17, 0.45).add("Props/Crate", 30, 0.4)
    children = [
        backdrop(LOOK, decos(["carwreck", "fence", "cloud", "carwreck"],
                             ["fence", "carwreck", "fence"]), -70, 230),
        floor("Lot", LOOK, -70, 40),
        floor("Heap", LOOK, 40, 230, top=1.5),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Bonnet", LOOK, 4),
        kicker("Kicker", LOOK, 22),
        ramp("HeapRamp", LOOK, 38, scale_y=0.95),
        wall("Compactor", LOOK, 62, 7, width=3, base=1.5),
        prop_place("PropPlace1", 14, 0.6),
        prop_place("PropPlace2", 44, 2.1),
    ]
    if with_hazards:
        children += [
            hazard("Piston", 1, 9),
            hazard("Saw", 1, 12.5),
            # A short feeder belt under the crane carries what lands there into the balls.
            hazard("Conveyor", 1, 16.5, scale=(0.5, 1)),
            spawner(1, 20, 11, 10, ["Level/Drops/Tyre", "Level/Drops/Drum"], zone=(14, 1),
                    delay=(0.2, 0.7), speed=(0, 5)),
        ] + chain_ball(1, LOOK, 15, 6.5, rotation=-25) + chain_ball(2, LOOK, 17.5, 6.5,
                                                                   rotation=-25)
        # The crane balls lose their swing: a doll left draped over one would otherwise ride it
        # for more than a minute, never slow enough for the run to end. Drawn back further, they
        # still swing hard when the doll comes by.
        for ball in (c for c in children if c.get("template") == "Hazards/ChainBall"):
            ball["overrides"] = {"Swing/Ball": {"Rigidbody": {"drag": 0.2}}}
        props.hazard("Bomb", 19.5, tuned="Bomb").hazard("Bomb", 34, tuned="Bomb")
        props.hazard("Dynamite", 6.9, tuned="SoftDynamite")
        # A booster at the bonnet's foot: without it a vehicle rolled to a stop short of the
        # crane and its rider met nothing.
        children.append(hazard("SpeedBost", 1, 3))
    return map_root("Junkyard", 9, (24, 4, -10), 15, (32, 8, 0), (140, 40, 0), children, props)
