// Multicast events: subscribers run synchronously in subscription order. Unsubscribing during
// an invoke is safe; a subscriber added during an invoke first runs on the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <typename... Args>
class Event {
  public:
    using Id = uint64_t;
    Id Subscribe(std::function<void(Args...)> fn) {
        subs_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void Unsubscribe(Id id) {
        for (auto& s : subs_)
            if (s.id == id) s.id = 0;
        if (depth_ == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        size_t n = subs_.size();
        for (size_t i = 0; i < n; ++i)
            if (subs_[i].id != 0) subs_[i].fn(args...);
        if (--depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& s : subs_) n += s.id != 0;
        return n;
    }
    void Clear() {
        for (auto& s : subs_) s.id = 0;
        if (depth_ == 0) Compact();
    }

  private:
    struct Sub {
        Id id;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        std::erase_if(subs_, [](const Sub& s) { return s.id == 0; });
    }
    std::vector<Sub> subs_;
    Id nextId_ = 0;
    int depth_ = 0;
};

}  // namespace eng
