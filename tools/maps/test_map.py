"""The long flat test map (not in the catalogue): for tests and tuning."""
from .common import backdrop, floor, map_root, prop_place

LOOK = "Playground"


def build(with_hazards):
    children = [
        backdrop(LOOK, {"far": [("cloud", 10), ("tree", 40), ("cloud", 90), ("tree", 150)],
                        "near": [("bush", 20), ("tree", 70), ("bush", 130)]}, -20, 200),
        floor("Ground", LOOK, -20, 200),
        prop_place("PropPlace1", 10, 0.6),
    ]
    return map_root("Test", 0, (10, 4, -10), 12, (60, 8, 0), (240, 36, 0), children)
