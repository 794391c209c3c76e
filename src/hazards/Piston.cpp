#include "hazards/Piston.h"

void Piston::Awake() {
    localScaleFirt = node()->LocalScale();
}

void Piston::OnEnable() {
    node()->SetLocalScale(localScaleFirt);
}
