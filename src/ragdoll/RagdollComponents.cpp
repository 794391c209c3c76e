/*
 * Binds the rag doll's component classes to the registry by name and supplies the codec that lets
 * a map keyed by name be a field. The codec hands each value on to the codec of its own type, both
 * when reading and when copying. It stands ahead of the registrations because a template
 * specialization must be declared before its first use. GroundCheck and RandomAudio are registered
 * ahead of StickManPart and SoundHit, which inherit their fields.
 */
#include "ragdoll/RagdollComponents.h"

#include <map>
#include <string>

#include "engine/core/Registry.h"
#include "ragdoll/DontGoThroughThings.h"
#include "ragdoll/GroundCheck.h"
#include "ragdoll/RandomAudio.h"
#include "ragdoll/SlowOnHit.h"
#include "ragdoll/SoundHit.h"
#include "ragdoll/StickMan.h"
#include "ragdoll/StickManPart.h"
#include "ragdoll/VelocityAngle.h"

namespace eng {
/// Maps keyed by name, written as a JSON object: {"head": "spine1/spine2/spine3/head"}.
template <typename T>
struct FieldCodec<std::map<std::string, T>> {
    // Returns false at the first bad entry. The map then holds the entries read so far and the
    // failing key, because out[key] creates the entry before its value is read, so a caller must
    // not use the map after a failure.
    static bool Read(const Json& j, std::map<std::string, T>& out, LoadContext& ctx,
                     std::string& err) {
        // An array, a number or null is refused here, before the map is cleared, so in that case
        // the old content survives.
        if (!j.is_object()) {
            err = "expected an object";
            return false;
        }
        // The object replaces the map as a whole; entries that were there before are not merged
        // with the new ones.
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string e;
            if (!FieldCodec<T>::Read(*it, out[it.key()], ctx, e)) {
                // The key is put in front of the inner message, so a bad value under "head" reads
                // "entry head: expected an object" when that value should have been an object
                // itself. With nested maps the prefixes add up to a path.
                err = "entry " + it.key() + ": " + e;
                return false;
            }
        }
        return true;
    }
    // Copies value by value instead of assigning the map, so that each element's codec gets the
    // clone context and can treat its value as that type requires.
    static void Copy(const std::map<std::string, T>& s, std::map<std::string, T>& d,
                     CloneContext& ctx) {
        // Without this, keys that exist only in the destination would survive the copy.
        d.clear();
        for (auto& [k, v] : s) FieldCodec<T>::Copy(v, d[k], ctx);
    }
};
}  // namespace eng

// Links and events are not fields: each copy builds its own when it is created.
void RegisterRagdollComponents() {
    // The part's identity is left out on purpose: the constructor gives each part its own number,
    // and a copied one would make two parts look the same to a search, which would then skip the
    // second.
    eng::Register<GroundCheck>("GroundCheck")
        .Field("_TouchGround", &GroundCheck::_TouchGround)
        .Field("_collider", &GroundCheck::_collider)
        .Field("_CheckedIds", &GroundCheck::_CheckedIds);

    // _TouchGround, _collider and _CheckedIds come in through Inherit and are not listed again.
    // StartSpring is not bound by name; StickMan calls it directly, with several different
    // argument lists.
    eng::Register<StickManPart>("StickManPart")
        .Inherit<GroundCheck>()
        .Field("_thisSprite", &StickManPart::_thisSprite)
        .Field("_ColorDefault", &StickManPart::_ColorDefault)
        .Field("_hingleJoint", &StickManPart::_hingleJoint)
        .Field("_Joint", &StickManPart::_Joint)
        .Field("_rigi", &StickManPart::_rigi)
        .Field("_stickMan", &StickManPart::_stickMan)
        .Field("_IsTeared", &StickManPart::_IsTeared)
        .Field("_IsHaveJoint", &StickManPart::_IsHaveJoint)
        .Field("_tweenColor", &StickManPart::_tweenColor)
        .Field("_bone", &StickManPart::_bone)
        .Field("_tweenAlphaBone", &StickManPart::_tweenAlphaBone)
        .Field("DmgMultiplier", &StickManPart::DmgMultiplier)
        .Field("_ListTweenColor", &StickManPart::_ListTweenColor)
        .Field("_SoundBodyHit", &StickManPart::_SoundBodyHit)
        .Field("_SoundBoneBreak", &StickManPart::_SoundBoneBreak)
        .Field("_desc", &StickManPart::_desc)
        .Field("_tearBlood", &StickManPart::_tearBlood)
        .Field("_parentTearBlood", &StickManPart::_parentTearBlood)
        .Method("ClearSpring", &StickManPart::ClearSpring)
        .Method("ShowTear", &StickManPart::ShowTear);

    // Tuning values such as MinDmg and run state such as _AirCount are listed side by side, so
    // both can be reached by name. The event subscriptions and the stored spine1_ and head_ are
    // not listed, since Awake fills them for each character.
    eng::Register<StickMan>("StickMan")
        .Field("_AllStickPart", &StickMan::_AllStickPart)
        .Field("ID", &StickMan::ID)
        .Field("_TargetFollowCam", &StickMan::_TargetFollowCam)
        .Field("_Holder", &StickMan::_Holder)
        .Field("_HolderFoot", &StickMan::_HolderFoot)
        .Field("_HolderJoint", &StickMan::_HolderJoint)
        .Field("_HolderJoinFoot", &StickMan::_HolderJoinFoot)
        .Field("_IsHolderVehicle", &StickMan::_IsHolderVehicle)
        .Field("_IsUseHolderFoot", &StickMan::_IsUseHolderFoot)
        .Field("_ArrowEnd", &StickMan::_ArrowEnd)
        .Field("_ArrowStart", &StickMan::_ArrowStart)
        .Field("_Animator", &StickMan::_Animator)
        .Field("_IsStart", &StickMan::_IsStart)
        .Field("_IsGround", &StickMan::_IsGround)
        .Field("_IsLeftVehicle", &StickMan::_IsLeftVehicle)
        .Field("_ColorTakeDmg", &StickMan::_ColorTakeDmg)
        .Field("MinDmg", &StickMan::MinDmg)
        .Field("BreakDmg", &StickMan::BreakDmg)
        .Field("HitTweenTime", &StickMan::HitTweenTime)
        .Field("BreakTweenTime", &StickMan::BreakTweenTime)
        .Field("BloodNameParticle", &StickMan::BloodNameParticle)
        .Field("BloodStrenght", &StickMan::BloodStrenght)
        .Field("_TearBloodPrefabs", &StickMan::_TearBloodPrefabs)
        .Field("_MaxForce", &StickMan::_MaxForce)
        .Field("_MinForce", &StickMan::_MinForce)
        .Field("_AirScore", &StickMan::_AirScore)
        .Field("_AirTime", &StickMan::_AirTime)
        .Field("_FlipScore", &StickMan::_FlipScore)
        .Field("_TotalBoneBreak", &StickMan::_TotalBoneBreak)
        .Field("_rotation", &StickMan::_rotation)
        .Field("_StartAirTime", &StickMan::_StartAirTime)
        .Field("_AirCount", &StickMan::_AirCount)
        .Field("_FlipCount", &StickMan::_FlipCount)
        .Field("_BrokenBones", &StickMan::_BrokenBones)
        .Field("TearedParts", &StickMan::TearedParts)
        .Field("_IsSleep", &StickMan::_IsSleep)
        .Field("_BreakForce", &StickMan::_BreakForce)
        .Field("_AnimType", &StickMan::_AnimType)
        .Field("BonesToSlowmo", &StickMan::BonesToSlowmo)
        .Field("_AudioScream", &StickMan::_AudioScream)
        .Field("_screamPitch", &StickMan::_screamPitch)
        .Field("_ScreamSoundMinPitch", &StickMan::_ScreamSoundMinPitch)
        .Field("_ScreamSoundMaxPitch", &StickMan::_ScreamSoundMaxPitch)
        .Field("_SoundOuch", &StickMan::_SoundOuch)
        .Field("_SoundBodyHit", &StickMan::_SoundBodyHit)
        .Field("_SoundBoneBreak", &StickMan::_SoundBoneBreak)
        .Field("_SoundOuchHit", &StickMan::_SoundOuchHit)
        .Field("_IsScreamPlay", &StickMan::_IsScreamPlay)
        .Method("Eject", &StickMan::Eject)
        .Method("SetHolder", &StickMan::SetHolder)
        .Method("_BreakJoinFoot", &StickMan::_BreakJoinFoot)
        .Method("StopScream", &StickMan::StopScream)
        .Method("SlowMo", &StickMan::SlowMo);

    // _audio can stay empty, because the first play looks the source up; a source that is already
    // set is used as it is.
    eng::Register<RandomAudio>("RandomAudio")
        .Field("_AudioClip", &RandomAudio::_AudioClip)
        .Field("_audio", &RandomAudio::_audio);

    eng::Register<SoundHit>("SoundHit")
        .Inherit<RandomAudio>()
        .Field("_minForceToSound", &SoundHit::_minForceToSound)
        .Field("_maxForceToSound", &SoundHit::_maxForceToSound);

    // There is nothing to set; the type name alone lets an object carry its collision callback.
    eng::Register<SlowOnHit>("SlowOnHit");

    eng::Register<VelocityAngle>("VelocityAngle")
        .Field("_rigidbody", &VelocityAngle::_rigidbody)
        .Field("_velocity", &VelocityAngle::_velocity);

    // Awake overwrites the extent fields from the collider, so values set for them hold only when
    // no collider is found; layerMask and skinWidth are the real settings.
    eng::Register<DontGoThroughThings>("DontGoThroughThings")
        .Field("layerMask", &DontGoThroughThings::layerMask)
        .Field("skinWidth", &DontGoThroughThings::skinWidth)
        .Field("minimumExtent", &DontGoThroughThings::minimumExtent)
        .Field("partialExtent", &DontGoThroughThings::partialExtent)
        .Field("sqrMinimumExtent", &DontGoThroughThings::sqrMinimumExtent)
        .Field("previousPosition", &DontGoThroughThings::previousPosition)
        .Field("myRigidbody", &DontGoThroughThings::myRigidbody);
}
