"""How each vehicle drives, weighs, breaks and sounds: the table tools/make_vehicles.py reads.

Units: kilograms, newtons, N·m, metres per second. A broken-off piece pays 25 points per
kilogram, so what can break is kept light: heavy pieces (cabs, beds, masts, big wheels) are
listed under `whole` and stay welded on, and make_vehicles.py stops on a breakable piece over
25 kg. A piece's joint breaks at max(mass x `brk`, 2.5 x mass x the launch push's acceleration
of the whole vehicle, floor): `brk` is an acceleration (m/s^2), the floor covers the load it
carries (a wheel 16 times its share of the loaded vehicle's weight unless `axle` says
otherwise, a piece the rider holds or sits on 18 kN, any other 1 kN). So the launch and the
ride over flat ground break nothing (tests/vehicles checks every vehicle at a full gauge);
the crash and the hazards do. `brk` is raised above the rest where the rider leans on a piece
(the Truck's door, the Rocket Chair's base).

Drive: the wheel motor target is 60 x `speed` degrees per second, so a wheel of radius r rolls
at about 1.047 x speed x r m/s; `top` below is that ground speed and the script derives
`_Speed` from it. `torque` is `_MaxTorque` (N·m at a full gauge, shared by the driven wheels
through their `_Torque`), `move` the continuous drive on the move body (N, along its x),
`push` the launch push per unit of gauge (N, fading over 10 steps: an impulse of about
0.09 x push).

The rider's launch is one impulse at 35 degrees up (about 8 m/s forward and 5.5 m/s up on the
rider's 65 kg at 0.8), while the vehicle's push builds up over 10 steps, against its wheel
motors where they turn slower than that. Where the hands alone hold the rider on (no cab or
seat back to catch it), the push has to be strong, and tilted up by `push_up` degrees, for
the vehicle to keep up with its rider: otherwise the 3000 N grips give way in the first steps.
Those pushes were found by sweeping push and tilt over seeds (tests/vehicles keeps the check).
`sweep` keeps a part's colliders clear of the rider moved by up to (dx, dy) m too, where the
launch throws the rider into the part before the vehicle has caught up. `handholds` places a
pose's handhold by hand (a box in the vehicle's frame) where the one
tools/make_vehicles.py would find stands in another pose's way.
"""

PLASTIC = ["audio/vehicles/crash_plastic_1", "audio/vehicles/crash_plastic_2",
           "audio/sfx/part_break_2"]
WOOD = ["audio/vehicles/crash_wood_1", "audio/vehicles/crash_wood_2", "audio/sfx/part_break_3"]
METAL = ["audio/vehicles/crash_metal_1", "audio/vehicles/crash_metal_2",
         "audio/sfx/part_break_1", "audio/sfx/metal_hit_1"]
GLASS = ["audio/vehicles/crash_glass_1", "audio/vehicles/crash_metal_1", "audio/sfx/part_break_1"]

ROLL = "audio/sfx/rolling_loop"
PEDAL = "audio/vehicles/pedal_loop"
SMALL = "audio/sfx/engine_small_loop"
TWO = "audio/vehicles/twostroke_loop"
DIESEL = "audio/vehicles/diesel_loop"
SCOOT = "audio/vehicles/scooter_loop"
MOTO = "audio/sfx/engine_moto_rev_loop"
SPORT = "audio/vehicles/sportbike_loop"
TRUCK = "audio/sfx/engine_truck_rev_loop"
ROCKET = "audio/sfx/rocket_loop"
COASTER = "audio/sfx/coaster_roll_loop"

# mass: kg per part name (wheels by name too); brk: per part or "*" for the rest.
VEHICLES = {
    "Cart": dict(  # cheap: slow and sturdy
        mass={"basket": 12, "handle": 1.5, "wheelFront": 0.5, "wheelRear": 0.5},
        brk={"*": 900, "handle": 320}, top=7, torque=40, move=200, push=2600,
        sound=ROLL, pitch=(0.7, 1.3), crash=METAL),
    "Skateboard": dict(  # cheap: slow and flimsy
        mass={"deck": 2.2, "truckFront": 0.4, "truckRear": 0.4, "wheelFront": 0.15,
              "wheelRear": 0.15},
        brk={"*": 260}, top=6.5, torque=4, move=80, push=500,
        sound=ROLL, pitch=(0.9, 1.6), crash=WOOD),
    "Bicycle": dict(
        mass={"frame": 7, "fork": 1.5, "handlebar": 0.6, "seat": 0.4, "crank": 1,
              "wheelFront": 1.2, "wheelRear": 1.3},
        brk={"*": 380}, top=8, torque=40, move=100, push=1200,
        sound=PEDAL, pitch=(0.8, 1.5), crash=METAL),
    "Sled": dict(  # no wheels: the runners slide, a shove on the body keeps it going
        mass={"body": 6, "runners": 3},
        brk={"*": 300, "runners": 110}, top=0, torque=0, move=300, push=2600, move_force=True,
        sound=ROLL, pitch=(0.6, 1.1), crash=WOOD),
    "Scooter": dict(
        mass={"deck": 3, "stem": 1.6, "wheelFront": 0.3, "wheelRear": 0.3},
        brk={"*": 300}, top=7, torque=6, move=90, push=700, holder_foot=True, axle=4,
        sound=ROLL, pitch=(0.9, 1.7), crash=PLASTIC),
    "Wheelchair": dict(  # sturdy and slow
        mass={"frame": 12, "seat": 3, "wheelBig": 2, "wheelSmall": 0.4},
        # the tilted launch lands the chair hard on its big wheels: they outlast it
        brk={"*": 800, "wheelBig": 1000}, top=6, torque=60, move=120, push=3500, push_up=35,
        axle=4,
        # below the reach of the sitting rider's head, which the launch swings forward
        handholds={"3_Kneel_Wheelchair": (0.36, 1.04, 0.41, 1.12)},
        sound=ROLL, pitch=(0.7, 1.2), crash=METAL),
    "Bathtub": dict(  # cast iron: heavy, slow, the duck and the tap fly off
        mass={"tub": 85, "duck": 0.3, "tap": 2, "wheelFront": 1, "wheelRear": 1},
        brk={"*": 2500, "duck": 260, "tap": 350}, top=6, torque=220, move=600, push=7000,
        sound=ROLL, pitch=(0.5, 0.9), crash=METAL),
    "Kart": dict(
        mass={"chassis": 45, "engine": 18, "seat": 4, "steering": 2, "wheelFront": 3,
              "wheelRear": 4},
        brk={"*": 420}, top=14, torque=180, move=500, push=9000, push_up=30,
        sound=TWO, pitch=(0.9, 1.9), crash=PLASTIC),
    "Mower": dict(
        mass={"body": 110, "deck": 35, "seat": 5, "steering": 4, "wheelFront": 4,
              "wheelRear": 8},
        whole=["deck"], brk={"*": 420}, top=9, torque=400, move=900, push=11000,
        sound=TWO, pitch=(0.7, 1.4), crash=METAL),
    "Tractor": dict(
        mass={"body": 900, "cab": 160, "seat": 10, "exhaust": 6, "fender": 16,
              "steering": 5, "wheelFront": 45, "wheelRear": 140},
        whole=["cab", "wheelFront", "wheelRear"], brk={"*": 420, "exhaust": 300, "fender": 6000},
        top=9, torque=9000, move=6000, push=350000, push_up=4,
        sound=DIESEL, pitch=(0.6, 1.2), crash=METAL),
    "Quad": dict(
        mass={"body": 190, "rack": 8, "seat": 5, "handlebar": 6, "wheelFront": 10,
              "wheelRear": 10},
        brk={"*": 420}, top=16, torque=700, move=1500, push=50000, push_up=45,
        sound=SMALL, pitch=(0.8, 1.9), crash=PLASTIC),
    "Rocket Chair": dict(  # the rocket pushes; the wheels roll free
        mass={"seat": 9, "base": 6, "rocket": 10, "backrest": 4, "wheelFront": 0.4,
              "wheelRear": 0.4},
        brk={"*": 330, "rocket": 450, "base": 1000}, top=0, torque=0, move=1300, push=2600,
        move_force=True,
        move_body="rocket", sound=ROCKET, pitch=(0.8, 1.6), crash=PLASTIC),
    "Vespa": dict(  # showcase
        mass={"body": 85, "seat": 4, "steer": 6, "wheelFront": 6, "wheelRear": 7},
        whole=["steer"], brk={"*": 330}, top=17, torque=380, move=900, push=70000, push_up=41,
        axle=40,
        sound=SCOOT, pitch=(0.9, 2.0), crash=GLASS),
    "Moto": dict(  # showcase
        mass={"body": 140, "fork": 12, "handlebar": 4, "seat": 4, "exhaust": 7,
              "wheelFront": 10, "wheelRear": 12},
        brk={"*": 320}, top=22, torque=800, move=1600, push=16000,
        # the launch flings the rider's knees and forearms forward into the tank and the fork
        sweep={"body": (0.4, 0.4), "fork": (0.4, 0.4)},
        sound=MOTO, pitch=(0.8, 2.2), crash=METAL),
    "Moto 2": dict(  # showcase: the fastest
        mass={"body": 150, "fork": 12, "handlebar": 4, "seat": 3, "exhaust": 6,
              "wheelFront": 9, "wheelRear": 12},
        brk={"*": 300}, top=26, torque=950, move=1900, push=80000, push_up=35,
        holder_foot=True,
        sound=SPORT, pitch=(0.9, 2.4), crash=GLASS),
    "Forklift": dict(
        mass={"body": 2400, "guard": 120, "mast": 260, "forks": 16, "seat": 12,
              "steering": 6, "wheelFront": 60, "wheelRear": 45},
        whole=["guard", "mast", "wheelFront", "wheelRear"], brk={"*": 360}, top=8, torque=22000,
        move=14000, push=300000, push_up=20,
        sound=DIESEL, pitch=(0.7, 1.3), crash=METAL),
    "Truck": dict(  # showcase: heavy, fast, and comes apart everywhere
        mass={"chassis": 1500, "cab": 450, "bed": 400, "seat": 8, "bumperFront": 10,
              "bumperRear": 10, "steering": 4, "door": 8, "hood": 10, "wheelFront": 60,
              "wheelRear": 60},
        whole=["cab", "bed", "wheelFront", "wheelRear"],
        brk={"*": 300, "steering": 1500, "door": 4000, "hood": 500}, top=20, torque=30000,
        move=16000, push=190000,
        sound=TRUCK, pitch=(0.6, 1.6), crash=GLASS),
    "Coaster": dict(  # the dearest: grips hard (4500), rides on a bogie
        mass={"body": 160, "bogie": 90, "seat": 12, "lapbar": 6, "wheelFront": 8,
              "wheelRear": 8},
        whole=["bogie"], brk={"*": 320, "seat": 2000}, top=18, torque=1200, move=2200,
        push=85000, push_up=12,
        sound=COASTER, pitch=(0.7, 1.8), crash=METAL),
}
