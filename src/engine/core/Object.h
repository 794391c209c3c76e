// Base of every scene object (nodes and components) and the weak reference type that game code
// holds: a Ref<T> reads as none from the moment its object is destroyed, even before the memory
// goes at the end of the frame, so a dangling pointer cannot be reached through it.
#pragma once

#include <cstddef>
#include <memory>

namespace eng {

/// Shared between an object and every reference to it; outlives the object.
struct ObjectControl {
    bool alive = true;
};

class Object {
  public:
    Object() : control_(std::make_shared<ObjectControl>()) {}
    virtual ~Object() { control_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// False once destruction was requested (the object may still be in memory until frame end).
    bool IsAlive() const { return control_->alive; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

  private:
    friend class Engine;
    void MarkDestroyed() { control_->alive = false; }

  private:
    std::shared_ptr<ObjectControl> control_;
};

/// Weak reference to a Node or Component. Compares equal to nullptr once the target is destroyed.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : control_(object ? object->Control() : nullptr), ptr_(object) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return control_ && control_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return get() == other.get();
    }
    void reset() { *this = Ref(); }

  private:
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace eng
