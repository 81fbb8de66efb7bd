#pragma once
// A value or the error that kept it from being made: what an operation of a service answers. The
// standard one arrives with C++23; this holds the part the program uses.
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

template <class E>
struct Unexpected {
    E error;
};

// `return Fail(error);` from a function that answers an Expected.
template <class E>
Unexpected<std::decay_t<E>> Fail(E&& error)
{
    return {std::forward<E>(error)};
}

template <class T, class E>
class Expected {
public:
    Expected() requires std::is_default_constructible_v<T> : m_state(std::in_place_index<0>) {}
    Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    template <class G>
    Expected(Unexpected<G> failed) : m_state(std::in_place_index<1>, std::move(failed.error)) {}

    bool has_value() const { return m_state.index() == 0; }
    explicit operator bool() const { return has_value(); }
    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const E& error() const { return std::get<1>(m_state); }
    template <class U>
    T value_or(U&& other) const { return has_value() ? value() : static_cast<T>(std::forward<U>(other)); }

private:
    std::variant<T, E> m_state;
};

template <class E>
class Expected<void, E> {
public:
    Expected() = default;
    template <class G>
    Expected(Unexpected<G> failed) : m_error(std::move(failed.error)) {}

    bool has_value() const { return !m_error; }
    explicit operator bool() const { return has_value(); }
    const E& error() const { return *m_error; }

private:
    std::optional<E> m_error;
};
