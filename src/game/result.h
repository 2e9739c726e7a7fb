#pragma once
// A value or the reason there is none: how expected failures (a bad file, a
// bad message, a malformed position) come back from the library layers.
#include <optional>
#include <string>
#include <utility>

namespace xq {

template <typename T> class Result {
  public:
    Result(T value) : Value(std::move(value)) {}
    static Result Failure(std::string why) {
        Result r;
        r.Why = std::move(why);
        return r;
    }

    explicit operator bool() const { return Value.has_value(); }
    bool Ok() const { return Value.has_value(); }
    T& operator*() { return *Value; }
    const T& operator*() const { return *Value; }
    T* operator->() { return &*Value; }
    const T* operator->() const { return &*Value; }
    const std::string& Error() const { return Why; }

  private:
    Result() = default;
    std::optional<T> Value;
    std::string Why;
};

} // namespace xq
