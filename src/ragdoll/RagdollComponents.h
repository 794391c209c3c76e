// Registers the rag doll's components (GroundCheck, StickManPart, StickMan, RandomAudio,
// SoundHit, SlowOnHit, VelocityAngle, DontGoThroughThings) so that character templates can
// author them by their field names.
#pragma once

/// Safe to call twice (a second registration replaces the first).
void RegisterRagdollComponents();
