/*
 * Hands out copies of a template and takes them back by switching them off rather than destroying
 * them. Each original has a free list and a spawned list, and owner_ maps a copy back to its
 * original so that Recycle needs only the copy. The lists hold weak references, so a copy
 * destroyed elsewhere simply reads as null and is swept out later.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

ObjectPool::Pool* ObjectPool::Find(const Node* original) {
    auto it = pools_.find(original);
    return it == pools_.end() ? nullptr : &it->second;
}

void ObjectPool::CreatePool(const Node* original, int count, Node* parent) {
    if (!original) return;
    // A std::map reference stays valid when entries for other originals are added.
    Pool& pool = pools_[original];
    Engine& e = Engine::Get();
    for (int i = 0; i < count; ++i) {
        Node* copy = e.Instantiate(original, parent);
        copy->SetActive(false);
        pool.free.push_back(copy);
        owner_[copy] = original;
    }
}

Node* ObjectPool::Spawn(const Node* original, const Vec3& position, const Quat& rotation,
                        Node* parent) {
    if (!original) return nullptr;
    Pool& pool = pools_[original];
    // Sweeping dead references first guarantees that front().get() below is a real node.
    std::erase_if(pool.free, [](const Ref<Node>& r) { return !r; });
    Node* n = nullptr;
    if (!pool.free.empty()) {
        n = pool.free.front().get();
        pool.free.erase(pool.free.begin());
        if (parent && n->Parent() != parent) n->SetParent(parent, false);
        // Placement is set before activation, so components wake up at the new position.
        n->SetPosition(position);
        n->SetRotation(rotation);
        n->SetActive(true);
    } else {
        n = Engine::Get().Instantiate(original, position, rotation, parent);
        owner_[n] = original;
    }
    pool.spawned.push_back(n);
    return n;
}

void ObjectPool::Recycle(Node* copy) {
    if (!copy) return;
    auto it = owner_.find(copy);
    if (it == owner_.end()) {
        log::Error(Str("recycle: node ", copy->Name(), " did not come from this pool"));
        return;
    }
    Pool& pool = pools_[it->second];
    copy->SetActive(false);
    std::erase_if(pool.spawned, [copy](const Ref<Node>& r) { return !r || r.get() == copy; });
    // Recycling a copy twice must not list it twice, or two Spawn calls would share one node.
    if (std::find(pool.free.begin(), pool.free.end(), Ref<Node>(copy)) == pool.free.end())
        pool.free.push_back(copy);
}

void ObjectPool::RecycleAll(const Node* original) {
    Pool* pool = Find(original);
    if (!pool) return;
    std::vector<Ref<Node>> live;
    // The list is emptied first, so callbacks from SetActive can change pool.spawned without
    // disturbing this loop.
    live.swap(pool->spawned);
    for (auto& r : live)
        if (r) {
            r->SetActive(false);
            pool->free.push_back(r);
        }
}

int ObjectPool::CountFree(const Node* original) const {
    auto it = pools_.find(original);
    if (it == pools_.end()) return 0;
    // Dead references can linger until the next sweep, so size() would overcount.
    return int(std::count_if(it->second.free.begin(), it->second.free.end(),
                             [](const Ref<Node>& r) { return bool(r); }));
}

int ObjectPool::CountSpawned(const Node* original) const {
    auto it = pools_.find(original);
    if (it == pools_.end()) return 0;
    return int(std::count_if(it->second.spawned.begin(), it->second.spawned.end(),
                             [](const Ref<Node>& r) { return bool(r); }));
}

}  // namespace eng
