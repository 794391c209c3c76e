// Scene nodes: a named, activatable transform in a tree, carrying components. The parent owns
// its children; a node's world transform is derived from its ancestors on demand.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Component;
class Engine;

class Node final : public Object {
  public:
    explicit Node(std::string name);
    ~Node() override;

    // [SECTION] identity and activation
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Render and physics layer, 0..31.
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    bool ActiveSelf() const { return activeSelf_; }
    /// True when this node and all its ancestors are active (and it lives in the scene).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs Awake/OnEnable of the components that become active; deactivating runs
    /// OnDisable and stops their routines.
    void SetActive(bool active);
    /// True for template originals kept by the resource cache: never active, never updated.
    bool IsPrefab() const { return prefab_; }

    // [SECTION] hierarchy
    Node* Parent() const { return parent_; }
    /// Moves this node under `parent` (nullptr = the scene root). With worldPositionStays the
    /// world placement is kept, otherwise the local one.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// Moves whenever any node changes parent, so that what depends on the hierarchy (which
    /// body a collider belongs to) can tell cheaply that it is still right.
    static uint64_t HierarchyVersion() { return hierarchyVersion_.load(std::memory_order_relaxed); }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return children_[index].get(); }
    /// Finds a descendant by a path of names joined by "/" ("arm/hand"); "" or "." is this node.
    Node* Find(const std::string& path) const;
    /// Path of names from `root` (exclusive) down to this node, for messages and references.
    std::string PathFrom(const Node* root) const;
    bool IsChildOf(const Node* ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // [SECTION] transform
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Quat::Euler(deg)); }

    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& deg) { SetRotation(Quat::Euler(deg)); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    /// Bumped whenever this node's world placement changes through a setter (its own or an
    /// ancestor's); lets physics notice teleports of the bodies it drives.
    uint32_t TransformVersion() const { return transformVersion_; }

    // [SECTION] components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = T::template CreateAs<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !prefab_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& c : children_)
            if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Depth-first, this node first, in child order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get()))
                out.push_back(t);
        return out;
    }
    /// Takes ownership of a component made elsewhere (the registry's factories).
    void AttachComponent(std::unique_ptr<Component> c);
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t i) const { return components_[i].get(); }

  private:
    friend class Engine;
    friend class Component;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !prefab_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get()))
                out.push_back(t);
        for (auto& c : children_) c->CollectInChildren<T>(out, includeInactive);
    }
    static bool IsLiveComponent(const Component* c);
    void TouchTransform();
    void UpdateActiveInHierarchy(bool parentActive);
    std::unique_ptr<Node> DetachFromParent();

    // What a physics step reads and writes on every moving body's node, together: with
    // thousands of bodies each line of it is a miss.
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t transformVersion_ = 0;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool prefab_ = false;
    bool inScene_ = false;
    bool destroyQueued_ = false;
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    static inline std::atomic<uint64_t> hierarchyVersion_{0};
};

}  // namespace eng
