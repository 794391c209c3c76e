"""The maps of Wreckdoll, one module per map (see tools/make_maps.py)."""
