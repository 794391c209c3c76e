"""Map 2, Quarry: a shelf of rock above a terrace cut three metres lower. Dynamite on the lip,
a belt carrying rock to a stone wall, boulders falling from the crane after the launch."""
from .common import (Props, backdrop, decos, floor, hazard, kicker, ledge, map_root, prop_place,
                     ramp, spawner, steps, wall)

LOOK = "Quarry"
LOW = -2.0


def build(with_hazards):
    props = Props().add("Props/Barrel", 9, 0.43)
    children = [
        backdrop(LOOK, decos(["crane", "rockpile", "cloud", "rockpile"],
                             ["rockpile", "crane", "rockpile"]), -70, 230),
        floor("Shelf", LOOK, -70, 15),
        floor("Terrace", LOOK, 15, 230, top=LOW),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("Ramp", LOOK, 5),
        ledge("Outcrop", LOOK, 27, 0.6),
        kicker("Kicker", LOOK, 38, base=LOW),
        *steps("Bench", LOOK, 50, LOW, 4, run=1.0, width=1),
        wall("Face", LOOK, 62, 9, width=3, base=LOW),
        prop_place("PropPlace1", 12, 0.6),
        prop_place("PropPlace2", 33, LOW + 0.6),
    ]
    if with_hazards:
        children += [
            hazard("Conveyor", 1, 27, base=LOW),
            spawner(1, 22, 12, 5, ["Level/Drops/Rock"], zone=(10, 1), delay=(0.4, 1.0)),
        ]
        props.hazard("Dynamite", 13.5, tuned="SoftDynamite").hazard("BrickWall", 18.5, base=LOW)
    return map_root("Quarry", 2, (22, 2, -10), 15, (30, 6, 0), (130, 40, 0), children, props)
