"""The maps' tuned variants of hazard props (assets/Level/Parts): the prop form of a hazard
with a few of its values changed, for maps that want a gentler or a meaner one. Each file is a
copy of the prop template with overrides, so the hazard itself stays the hazards script's."""
# name -> (prop template, {component: {field: value}})
PARTS = {
    # A blast that knocks the doll down the track rather than off the map.
    "SoftBomb": ("Props/Bomb", {"Bomb": {"_blowForce": 45, "_blowRadius": 8}}),
    "SoftDynamite": ("Props/Dynamite", {"Bomb": {"_blowForce": 60, "_blowRadius": 9}}),
    "Bomb": ("Props/Bomb", {"Bomb": {"_blowForce": 70, "_blowRadius": 10}}),
    "Dynamite": ("Props/Dynamite", {"Bomb": {"_blowForce": 90, "_blowRadius": 11}}),
}


def files(dump):
    out = {}
    for name, (template, fields) in PARTS.items():
        # Named as the prop it varies: the map's copies read as that hazard.
        tree = {"name": template.split("/")[1], "template": template, "overrides": {".": fields}}
        out[f"Level/Parts/{name}.json"] = dump(tree, f"{template} as the maps place it. Written "
                                                     "by tools/make_maps.py (tools/maps).")
    return out
