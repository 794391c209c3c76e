// Fixed joint: holds this body to the connected body (or the world) in their relative placement
// at the moment the joint is made. Made by templates or at run time:
//   auto* j = node->AddComponent<FixedJoint>(); j->SetConnectedBody(other); j->SetBreakForce(3000);
#pragma once

#include "engine/physics/Joint.h"

namespace eng {

class FixedJoint : public Joint {
  public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace eng
