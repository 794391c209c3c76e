/*
 * Loads named poses from a JSON file and applies them to child nodes. Play, HasState and
 * StateNames all go through Load, which parses on first use and keeps the entries in states_ until
 * the poses path changes. Errors in one state or field are logged and skipped, so the rest of the
 * file stays usable.
 */
#include "engine/render/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace eng {

bool Animator::Load() {
    // The path is remembered before parsing, so a failed load isn't repeated, or logged again, on
    // later calls; it stays false until poses names another file.
    if (loaded_ && loadedFrom_ == poses) return !states_.empty();
    loaded_ = true;
    loadedFrom_ = poses;
    states_.clear();
    if (poses.empty()) {
        log::Error(Str("animator on ", node() ? node()->Name() : "?", ": no pose file set"));
        return false;
    }
    auto json = resources::LoadJson(poses);
    if (!json) return false;
    // The states may sit under "states" or make up the whole file.
    const Json& root = json->contains("states") ? (*json)["states"] : *json;
    if (!root.is_object()) {
        log::Error(Str("pose file ", poses, ": expected an object of states"));
        return false;
    }
    LoadContext ctx;
    ctx.file = poses;
    for (auto st = root.begin(); st != root.end(); ++st) {
        if (!st->is_object()) {
            log::Error(Str("pose file ", poses, ": state ", st.key(), " is not an object"));
            continue;
        }
        // Creates the state even when it lists no children, so an empty pose exists and can be
        // played.
        std::vector<Entry>& entries = states_[st.key()];
        for (auto it = st->begin(); it != st->end(); ++it) {
            Entry e;
            e.path = it.key();
            const Json& v = *it;
            std::string err;
            // Gives error messages the state and child they belong to, such as
            // "stand/spine1/head".
            ctx.nodePath = st.key() + "/" + e.path;
            if (v.contains("position")) {
                e.hasPosition = FieldCodec<Vec3>::Read(v["position"], e.position, ctx, err);
                if (!e.hasPosition) ctx.Error("position", err);
            }
            if (v.contains("rotation")) {
                const Json& r = v["rotation"];
                Vec3 euler;
                // A single number turns about z: 5 means five degrees. Three numbers are read as
                // Euler angles.
                if (r.is_number()) {
                    e.rotation = Quat::FromZ(r.get<float>());
                    e.hasRotation = true;
                } else if (FieldCodec<Vec3>::Read(r, euler, ctx, err)) {
                    e.rotation = Quat::Euler(euler);
                    e.hasRotation = true;
                } else {
                    ctx.Error("rotation", "expected degrees about z or [x, y, z]");
                }
            }
            if (v.contains("scale")) {
                e.hasScale = FieldCodec<Vec3>::Read(v["scale"], e.scale, ctx, err);
                // A field that can't be read leaves its flag false, so Play leaves that part of
                // the child alone while the entry's other fields still apply.
                if (!e.hasScale) ctx.Error("scale", err);
            }
            entries.push_back(e);
        }
    }
    return !states_.empty();
}

bool Animator::HasState(const std::string& state) {
    return Load() && states_.count(state) > 0;
}

std::vector<std::string> Animator::StateNames() {
    std::vector<std::string> out;
    if (Load())
        for (auto& [k, v] : states_) out.push_back(k);
    return out;
}

bool Animator::Play(const std::string& state) {
    if (!Load()) return false;
    auto it = states_.find(state);
    if (it == states_.end()) {
        log::Error(Str("animator on ", node()->Name(), ": no state ", state, " in ", poses));
        return false;
    }
    for (const Entry& e : it->second) {
        Node* target = node()->Find(e.path);
        if (!target) {
            log::Error(Str("animator on ", node()->Name(), ": state ", state, " names ", e.path,
                           ", which is not a child"));
            // A missing child doesn't fail the pose: the others are still set and Play returns
            // true.
            continue;
        }
        // Parts a state doesn't name keep their present values. If one pose scales an arm and the
        // next only rotates it, the scale stays.
        if (e.hasPosition) target->SetLocalPosition(e.position);
        if (e.hasRotation) target->SetLocalRotation(e.rotation);
        if (e.hasScale) target->SetLocalScale(e.scale);
    }
    // Reached only for a known state, so a failed Play keeps the previous name.
    current_ = state;
    return true;
}

void Animator::Start() {
    if (!defaultState.empty()) Play(defaultState);
}

}  // namespace eng
