// Object pool: copies of a template that are deactivated and reused instead of destroyed.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Node;

class ObjectPool {
  public:
    /// Makes `count` inactive copies of `original` under `parent` ahead of time.
    void CreatePool(const Node* original, int count, Node* parent = nullptr);
    /// Reactivates a free copy (or makes a new one) at this world placement under `parent`.
    Node* Spawn(const Node* original, const Vec3& position, const Quat& rotation,
                Node* parent = nullptr);
    /// Deactivates the copy and keeps it for the next Spawn.
    void Recycle(Node* copy);
    /// Recycles every live copy of `original`.
    void RecycleAll(const Node* original);
    int CountFree(const Node* original) const;
    int CountSpawned(const Node* original) const;

  private:
    struct Pool {
        std::vector<Ref<Node>> free, spawned;
    };
    Pool* Find(const Node* original);
    std::map<const Node*, Pool> pools_;  // keyed by original; iteration order is never used
    std::map<const Node*, const Node*> owner_;
};

}  // namespace eng
