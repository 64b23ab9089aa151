/*
 * Stores a callable in a fixed buffer and reaches it through a table of plain function pointers,
 * one constant table per stored type. The constructor builds the callable and picks its table;
 * from then on call, copy, move and destroy go through that pointer, which is null exactly when
 * the object is empty.
 */
#pragma once
// A callable with its capture stored inline (no heap): InlineFunction<void(), 48>.
// A capture larger than Capacity fails to compile, so a hot path can never allocate by accident.
// A move-only capture is accepted, but copying the InlineFunction that holds it aborts.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace kx {

// Left undefined, so a Signature that is not a function type fails to compile.
template <class Signature, std::size_t Capacity = 32>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Excluding InlineFunction itself matters when copying a non-const one: this template would
    // otherwise be the better match and try to wrap the object inside itself.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: implicit like std::function
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "capture too large for InlineFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "over-aligned capture");
        // The move operations are noexcept, so a capture throwing there would end the program.
        static_assert(std::is_nothrow_move_constructible_v<Fn>, "capture must move without throwing");
        new (storage_) Fn(std::forward<F>(f));
        ops_ = &OpsFor<Fn>::table;
    }

    InlineFunction(const InlineFunction& o) : ops_(o.ops_) { CopyFrom(o); }
    InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
        if (ops_) ops_->move(storage_, o.storage_);
        // The table's move has already destroyed the source's callable; clearing this stops its
        // destructor from doing so again.
        o.ops_ = nullptr;
    }
    InlineFunction& operator=(const InlineFunction& o) {
        // On self-assignment, reset would destroy the very callable about to be copied.
        if (this != &o) {
            reset();
            ops_ = o.ops_;
            CopyFrom(o);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            reset();
            ops_ = o.ops_;
            if (ops_) ops_->move(storage_, o.storage_);
            o.ops_ = nullptr;
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    ~InlineFunction() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Calling an empty one is a programming error.
    R operator()(Args... args) const {
        // The cast lets a const InlineFunction run a mutable lambda, whose changes to its capture
        // last between calls.
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    void reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    // Expects ops_ to be set from the source already and the buffer to hold no live object, hence
    // the reset before it in assignment.
    void CopyFrom(const InlineFunction& o) {
        if (!ops_) return;
        if (!ops_->copy) std::abort();  // the capture cannot be copied
        ops_->copy(storage_, o.storage_);
    }

    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*move)(void*, void*);
        void (*destroy)(void*);
    };
    template <class Fn>
    struct OpsFor {
        static R Call(void* p, Args&&... args) { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); }
        static void Copy(void* to, const void* from) { new (to) Fn(*static_cast<const Fn*>(from)); }
        // Moves and destroys in one step, so the source buffer is raw storage afterwards.
        static void Move(void* to, void* from) {
            new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        // A null entry marks a move-only capture. The compile-time branch also keeps Copy from
        // being instantiated for it, which would not compile.
        static constexpr auto CopyOp() -> void (*)(void*, const void*) {
            if constexpr (std::is_copy_constructible_v<Fn>)
                return &Copy;
            else
                return nullptr;
        }
        static constexpr Ops table{&Call, CopyOp(), &Move, &Destroy};
    };

    // Aligned for any type that passes the constructor's alignment check.
    alignas(std::max_align_t) unsigned char storage_[Capacity]{};
    const Ops* ops_ = nullptr;
};

}  // namespace kx
