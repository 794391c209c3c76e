/*
 * Keeps a tree of nodes consistent while nodes are switched on and off, moved between parents and
 * repositioned. Only local transforms are stored; world values are worked out by recursing through
 * parent_, and setters bump a version across the subtree so that others can notice the change.
 * Activity is the opposite: it is cached per node and pushed down by UpdateActiveInHierarchy,
 * which also tells the Engine which components start or stop. SetParent ties these together, so
 * its steps depend on their order.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Components before children, mirroring creation.
    components_.clear();
    children_.clear();
}

// Lives here because Node.h only forward-declares Component, so the templates there cannot call
// IsAlive() on it themselves.
bool Node::IsLiveComponent(const Component* c) {
    return c->IsAlive();
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointer is set before the engine is told, so activation code can already reach its
    // node. On an inactive node the engine hears nothing until UpdateActiveInHierarchy turns the
    // node on.
    raw->node_ = this;
    components_.push_back(std::move(c));
    Component::HooksChanged();
    if (activeInHierarchy_) {
        if (Engine* e = Engine::TryGet()) e->OnComponentActivated(raw);
    }
}

// [SECTION] activation

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A node without a parent has no activity to inherit, so scene membership stands in for it.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : inScene_;
    UpdateActiveInHierarchy(parentActive);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && inScene_ && !prefab_;
    if (now == activeInHierarchy_) {
        // Children may still differ when this node was reparented.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
        return;
    }
    // Stored before the callbacks so that code they run sees the new state. The loops below use
    // indexes because an append during a callback could reallocate the vector and invalidate
    // iterators.
    activeInHierarchy_ = now;
    Engine* e = Engine::TryGet();
    if (now) {
        // Parent's components before the children's, each in order.
        for (size_t i = 0; i < components_.size(); ++i)
            if (e && components_[i]->IsAlive()) e->OnComponentActivated(components_[i].get());
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(true);
    } else {
        // The reverse of activation: children stop before this node's own components. Components
        // already marked destroyed are reported too, whereas activation skips them.
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(false);
        for (size_t i = 0; i < components_.size(); ++i)
            if (e) e->OnComponentDeactivated(components_[i].get());
    }
}

// [SECTION] hierarchy

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    // Ownership is taken out before the erase; erasing a filled slot would destroy this node. The
    // caller must keep the returned pointer for the same reason.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    Engine* e = Engine::TryGet();
    if (!parent && e) parent = e->Root();
    if (parent == parent_ || !parent) return;
    // A cycle would leave the subtree owning itself and make the upward walks endless. IsChildOf
    // does not count the node itself, hence the separate test.
    if (parent == this || parent->IsChildOf(this)) {
        log::Error(Str("cannot move node ", name_, " under its own descendant ", parent->name_));
        return;
    }
    // World placement has to be read while the old parent is still attached.
    Vec3 wp = Position();
    Quat wr = Rotation();
    Vec3 ws = LossyScale();
    std::unique_ptr<Node> self = DetachFromParent();
    if (!self) {
        log::Error(Str("node ", name_, " has no parent to move from (the scene roots stay put)"));
        return;
    }
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    hierarchyVersion_.fetch_add(1, std::memory_order_relaxed);
    if (worldPositionStays) {
        // Solves parent * local = world for each part. On an axis where the world scale is 6 and
        // the parent's is 2, the local scale becomes 3; a parent scale of 0 cannot be divided out,
        // so the world value is kept.
        Quat inv = parent->Rotation().Inverse();
        Vec3 ps = parent->LossyScale();
        localPosition_ = parent->InverseTransformPoint(wp);
        localRotation_ = (inv * wr).Normalized();
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    TouchTransform();
    // Scene membership and template status follow the new parent.
    bool inScene = parent->inScene_;
    bool prefab = parent->prefab_;
    // The whole subtree gets its new flags before UpdateActiveInHierarchy runs, because that reads
    // inScene_ and prefab_ on each node it visits.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->inScene_ = inScene;
        n->prefab_ = prefab;
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    UpdateActiveInHierarchy(parent->activeInHierarchy_);
}

Node* Node::Find(const std::string& path) const {
    if (path.empty() || path == ".") return const_cast<Node*>(this);
    const Node* cur = this;
    size_t start = 0;
    // The bound includes size() so that a trailing slash yields one last empty part, which is
    // skipped. "arm//hand" therefore equals "arm/hand", and a leading slash does not mean the
    // root.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
        } else if (!part.empty() && part != ".") {
            const Node* next = nullptr;
            // Among live siblings with the same name the first wins; inactive ones are found as
            // well.
            for (auto& c : cur->children_)
                if (c->name_ == part && c->IsAlive()) {
                    next = c.get();
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

std::string Node::PathFrom(const Node* root) const {
    if (this == root) return ".";
    std::vector<const Node*> chain;
    // If root is not an ancestor, the walk runs to the top and the path includes the topmost
    // node's name.
    for (const Node* n = this; n && n != root; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int cur = SiblingIndex();
    // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, int(s.size()) - 1);
    auto self = std::move(s[cur]);
    s.erase(s.begin() + cur);
    s.insert(s.begin() + index, std::move(self));
}

// [SECTION] transform

void Node::TouchTransform() {
    ++transformVersion_;
    for (auto& c : children_) c->TouchTransform();
}

void Node::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    TouchTransform();
}
void Node::SetLocalRotation(const Quat& q) {
    localRotation_ = q;
    TouchTransform();
}
void Node::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    TouchTransform();
}

Vec3 Node::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Node::Rotation() const {
    return parent_ ? (parent_->Rotation() * localRotation_) : localRotation_;
}

Vec3 Node::LossyScale() const {
    return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vec3 Node::TransformPoint(const Vec3& local) const {
    // Scale, then rotate, then translate. With position (1, 0, 0), 90 degrees about z and scale 2,
    // the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0), then (1, 2, 0).
    Vec3 p = localPosition_ + localRotation_ * Vec3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint from the outermost ancestor inwards, and within each node in reverse:
    // translation, rotation, scale. An axis scaled by 0 has lost its value, so the input passes
    // through undivided.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = localRotation_.Inverse() * (p - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

void Node::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Node::SetRotation(const Quat& world) {
    SetLocalRotation(parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world);
}

}  // namespace eng
