#pragma once
// Whether a user action (a link request, a document operation, a frame command) is being handled.
// Set on the user-interface thread; read there and by the panes' timer, so it is atomic.
#include <atomic>

class CBusyState {
public:
    CBusyState() = default;
    CBusyState(const CBusyState&) = delete;
    CBusyState& operator=(const CBusyState&) = delete;

    bool IsBusy() const { return m_busy.load() != 0; }

    // Marks one operation and restores the previous state however it ends (an operation inside
    // another leaves the state set).
    class Scope {
    public:
        explicit Scope(CBusyState& state) : m_state(state), m_previous(state.m_busy.exchange(1)) {}
        ~Scope() { m_state.m_busy = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CBusyState& m_state;
        int m_previous;
    };

private:
    std::atomic<int> m_busy{0};
};
