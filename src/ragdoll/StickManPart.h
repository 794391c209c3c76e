// StickManPart: one body part of the rag doll. It turns contacts into integer damage, shows it
// (colour flash, blood, bone overlay, sounds), notices when its hinge tears off and reports
// hits and tears to its character through two events. The character poses the limbs through
// its spring operations.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "ragdoll/GroundCheck.h"

class StickMan;
class RandomAudio;

class StickManPart : public GroundCheck {
  public:
    eng::Ref<eng::SpriteRenderer> _thisSprite;  ///< the part's own sprite, read at start
    eng::Color _ColorDefault;                   ///< its colour at start; every flash ends here
    /// The hinge to the parent part; a part without one never tears and ignores springs.
    eng::Ref<eng::HingeJoint> _hingleJoint;
    /// The hinge's authored spring (N·m/rad, N·m·s/rad, degrees), restored by ClearSpring.
    eng::JointSpring _Joint;
    eng::Ref<eng::Rigidbody> _rigi;  ///< the part's body, read at start
    eng::Ref<StickMan> _stickMan;    ///< owning character, set when the character is created
    /// Raised after every accepted hit with the multiplied damage.
    eng::Event<StickManPart*, int> _Hit;
    /// Raised once when the part is torn off.
    eng::Event<StickManPart*> Tear;
    bool _IsTeared = false;
    bool _IsHaveJoint = false;                  ///< had a hinge at start
    eng::Ref<eng::TweenColor> _tweenColor;      ///< damage flash of the part's own sprite
    eng::Ref<eng::SpriteRenderer> _bone;        ///< bone overlay, shown once the bone breaks
    eng::Ref<eng::TweenAlpha> _tweenAlphaBone;  ///< fade of the bone overlay
    /// Damage multiplier of this part (head hits count more than hands).
    float DmgMultiplier = 1;
    /// Range an authored DmgMultiplier must lie in; outside it the part keeps 1 (logged).
    static constexpr float kMinDmgMultiplier = 0.01f, kMaxDmgMultiplier = 100.0f;
    /// Further sprites (skin details) that flash with the part.
    std::vector<eng::Ref<eng::TweenColor>> _ListTweenColor;
    eng::Ref<RandomAudio> _SoundBodyHit;
    eng::Ref<RandomAudio> _SoundBoneBreak;
    /// Kind of part: "Head", "Spine", "Arm" or "Leg".
    std::string _desc;
    eng::Ref<eng::ParticleSystem> _tearBlood;        ///< jet on this part's torn end
    eng::Ref<eng::ParticleSystem> _parentTearBlood;  ///< jet on the parent part's torn end

    const std::string& Desc() const { return _desc; }
    void Init(StickMan* stickMan);

    /// One hit of `dmg`, with blood at each of `Position` (world points; may be empty) scaled
    /// by `bloodAmount`. The entry point of every hazard.
    void _TakeDamage(int dmg, std::span<const eng::Vec3> Position, float bloodAmount);

    /// Stops the spring cycle and puts the authored spring back.
    void ClearSpring();
    /// Stops the spring cycle and holds the present angle with this stiffness and damper.
    void StartSpring(float springForce, float damper);
    /// Switches the spring on with this setting (a running cycle goes on).
    void StartSpring(const eng::JointSpring& jointSpring);
    /// Cycles through `spring`, holding each for its `springduration` (game seconds), until
    /// stopped. Arrays of different lengths, or empty ones, do nothing.
    void StartSpring(const std::vector<eng::JointSpring>& spring,
                     const std::vector<float>& springduration);
    /// Both tear-blood jets and a burst of the "Blood" effect.
    void ShowTear();

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

  private:
    eng::Routine SppringCoroutine(std::vector<eng::JointSpring> spring,
                                  std::vector<float> springduration);
    void MakeTearBlood();
};
