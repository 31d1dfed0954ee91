#pragma once

#include <memory>

namespace pawline {

/// A weak reference to an object or component that may be destroyed. It tests empty once its target is
/// gone (at the end of the frame in which it was destroyed), so a bee can hold its dog without dangling.
/// The pointer from get() is valid until the end of the current frame; do not keep it longer.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    Ref(std::weak_ptr<T> target) : target_(std::move(target)) {}
    template <class U>
    Ref(const Ref<U>& other) : target_(other.weak()) {}

    /// The target, or nullptr when it is gone or was never set.
    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool empty() const { return target_.expired(); }
    void reset() { target_.reset(); }

    const std::weak_ptr<T>& weak() const { return target_; }
    std::weak_ptr<T>& weak() { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    std::weak_ptr<T> target_;
};

}  // namespace pawline
