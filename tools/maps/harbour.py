"""Map 3, Harbour: two wooden docks over the water and a ship's deck beyond. A crane's ball
swings over the first dock, bombs wait on a cargo shelf above it, a cargo belt runs to the quay
edge, containers fall from above."""
from .common import (Props, backdrop, chain_ball, decos, floor, hazard, ledge, liquid, map_root,
                     prop_place, ramp, spawner, wall)

LOOK = "Harbour"
# The cargo shelf's middle and walk height: a doll that falls short of the water lands on it
# among the bombs; a vehicle drives under it or stops against it. On the dock itself every
# vehicle rolled into the first bomb and the blast at its rider paid three times the maps around.
SHELF = (7.89, 2.04)


def build(with_hazards):
    props = Props().add("Props/Crate", 31, 0.4).add("Props/Crate", 31.1, 1.2)
    children = [
        backdrop(LOOK, decos(["ship", "dockcrane", "lighthouse", "containers", "cloud"],
                             ["containers", "dockcrane", "ship"]), -70, 230),
        floor("Dock", LOOK, -70, 18),
        floor("SeaBed", LOOK, 18, 27, top=-3.5),
        liquid("Water", LOOK, "water", 18, 27, -1.1),
        floor("Quay", LOOK, 27, 52),
        floor("Deck", LOOK, 52, 230, top=2.0),
        wall("BackWall", LOOK, -9.5, 6, width=2),
        ramp("DeckRamp", LOOK, 48, scale_y=1.25),
        wall("Bridge", LOOK, 72, 6, width=3, base=2.0),
        prop_place("PropPlace1", 10, 0.6),
        prop_place("PropPlace2", 30, 0.6),
        prop_place("PropPlace3", 56, 2.6),
    ]
    if with_hazards:
        children += chain_ball(1, LOOK, 4, 6.5) + chain_ball(2, LOOK, 21, 7.5) + [
            hazard("Conveyor", 1, 15.5),
            spawner(1, 16, 8, 8, ["Level/Drops/SmallCrate", "Level/Drops/Drum"],
                    zone=(16, 1), delay=(0.1, 0.4)),
        ]
        children.append(ledge("CargoShelf", LOOK, *SHELF))
        props.hazard("Bomb", SHELF[0] - 0.55, base=SHELF[1], tuned="Bomb").hazard(
            "Bomb", SHELF[0] + 0.55, base=SHELF[1], tuned="Bomb")
    return map_root("Harbour", 3, (24, 3, -10), 15, (32, 7, 0), (140, 40, 0), children, props)
