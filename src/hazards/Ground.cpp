#include "hazards/Ground.h"

// Until the map hazards bring impact dust and the vehicle speed-up, Ground is read only as a
// marker: the ground search asks whether a node carries it.
