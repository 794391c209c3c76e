// StickMan: the controller on the root of a rag-doll character. It collects the fourteen body
// parts, holds the chosen pose until the launch, gives the launch impulse and ties the hands
// (and feet) to the vehicle, turns hits, bone breaks, torn limbs, air time and flips into
// score, picks a posture every physics step and drives the limb springs to match, and tells
// the run controller when the body comes to rest.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Joint.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

class StickManPart;
class RandomAudio;
namespace eng {
class Collider;
}

class StickMan : public eng::Component {
  public:
    /// Posture; the values are what templates store.
    enum class Type : int { Fly = 0, Defend = 1, Relax = 2, OnVehicle = 3 };

    /// Body parts by node name ("head", "spine1" ... "footR").
    std::map<std::string, eng::Ref<StickManPart>> _AllStickPart;
    /// Catalogue id of the skin.
    int ID = 1;
    /// Point the camera follows.
    eng::Ref<eng::Node> _TargetFollowCam;
    /// Grip points of the hands and feet, each a child of the gripping part.
    std::vector<eng::Ref<eng::Node>> _Holder;
    std::vector<eng::Ref<eng::Node>> _HolderFoot;
    /// Holder joints made at the launch; entries stay after their joint is gone.
    std::vector<eng::Ref<eng::Joint>> _HolderJoint;
    std::vector<eng::Ref<eng::Joint>> _HolderJoinFoot;
    /// A hand holder joint was made and one still exists.
    bool _IsHolderVehicle = false;
    /// Grip the vehicle with the feet too (copied from the vehicle by the run controller).
    bool _IsUseHolderFoot = false;
    /// Tip and tail of the launch arrow: the impulse points from tail to tip and goes to the
    /// parts touching the tip.
    eng::Ref<eng::Node> _ArrowEnd;
    eng::Ref<eng::Node> _ArrowStart;
    /// Plays the pose states before the launch.
    eng::Ref<eng::Animator> _Animator;
    bool _IsStart = false;        ///< launched
    bool _IsGround = true;        ///< "spine1" found ground in the last physics step
    bool _IsLeftVehicle = false;  ///< no vehicle part within reach of "spine1" at some step
    eng::Color _ColorTakeDmg{1.0f, 0.25f, 0.2f, 1.0f};  ///< flash colour of a hit
    /// Below this damage a hit raises nothing; also the blood and "ouch" threshold.
    int MinDmg = 10;
    /// Above this damage a bone breaks.
    int BreakDmg = 100;
    float HitTweenTime = 0.3f;    ///< seconds of the hit flash
    float BreakTweenTime = 1.5f;  ///< seconds of the bone overlay fade
    std::string BloodNameParticle = "Blood";
    float BloodStrenght = 1;
    /// Tear-blood jet template; without it limbs never count as torn.
    eng::Ref<eng::ParticleSystem> _TearBloodPrefabs;
    int _MaxForce = 500;     ///< launch impulse at a full gauge (N·s before the factor 2)
    int _MinForce = 100;     ///< launch impulse at an empty gauge
    float _AirScore = 10;    ///< points of the first half second in the air
    float _AirTime = 0;      ///< seconds airborne this run (physics time)
    float _FlipScore = 100;  ///< points of the first flip
    int _TotalBoneBreak = 0;
    float _rotation = 0;       ///< sum of "spine1" angular speeds (rad/s) since the last flip
    double _StartAirTime = 0;  ///< game time of the last take-off or air award
    float _AirCount = 0;
    float _FlipCount = 0;
    /// Parts that took an accepted hit (value always 0).
    std::map<std::string, int> _BrokenBones;
    /// Torn-off parts in tear order.
    std::vector<std::string> TearedParts;
    bool _IsSleep = false;  ///< at rest: the end countdown runs
    /// Break force (N) and torque (N·m) of every body hinge, set by the parts at start.
    float _BreakForce = 30000;
    Type _AnimType = Type::Relax;
    /// Part kinds whose bone break triggers slow motion.
    std::vector<std::string> BonesToSlowmo{"Head", "Spine"};
    eng::Ref<eng::AudioSource> _AudioScream;
    float _screamPitch = 0;  ///< scream pitch at time scale 1
    float _ScreamSoundMinPitch = 0.75f;
    float _ScreamSoundMaxPitch = 1;
    eng::Ref<RandomAudio> _SoundOuch;
    std::vector<eng::AudioClipRef> _SoundBodyHit;
    std::vector<eng::AudioClipRef> _SoundBoneBreak;
    std::vector<eng::AudioClipRef> _SoundOuchHit;
    bool _IsScreamPlay = false;  ///< a scream started in this airborne phase

    /// The part of that name, or nullptr.
    StickManPart* Part(const std::string& name) const;

    void SetPose(const std::string& name);
    /// The launch with the gauge fill 0..1.
    void _AddArowForce(float amount);
    /// Lets go of the vehicle and jumps off.
    void Eject();
    void SetAnim(Type type);
    void SetPartKinematic(bool kinematic);
    void SetHolder();
    bool _CheckHolder() const;
    bool _CheckHolderFoot() const;
    void _BreakJoinFoot();
    void PartOnHit(StickManPart* stickManPart, int damage);
    void PartOnTear(StickManPart* stickManPart);
    void Scream(float pitch);
    void StopScream();
    void SlowMo();
    void GetAllPart(eng::Node* tran);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Subscription {
        eng::Ref<StickManPart> part;
        uint64_t hit = 0, tear = 0;
    };
    bool IsTorn(const char* name) const;
    bool IsBroken(const char* name) const { return _BrokenBones.count(name) != 0; }
    bool IsVehicleCollider(const eng::Collider* collider) const;
    void MakeHolderJoints(const std::vector<eng::Ref<eng::Node>>& grips, bool hands,
                          std::vector<eng::Ref<eng::Joint>>& out);
    static void DestroyJoints(std::vector<eng::Ref<eng::Joint>>& joints);
    eng::Routine SlowTime(float seconds);

    std::vector<Subscription> subscriptions_;
    eng::Ref<StickManPart> spine1_, head_;
    std::vector<eng::Collider*> overlap_;  ///< reused by the per-step queries
};
