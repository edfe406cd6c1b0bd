// A table built into static storage on first use, once even when threads race to it. No function-local
// static: its guard runs through the thread library, whose records of threads a DLL does not give back on
// unload.
#pragma once

#include <atomic>
#include <thread>

namespace kalvor {

// Build fills the table; Get returns it built. Meant for objects of static storage duration, whose zero
// state is NotBuilt.
template <class Table, void (*Build)(Table&)>
class BuiltOnce {
public:
    const Table& Get() {
        while (state_.load(std::memory_order_acquire) != State::Built) {
            State expected = State::NotBuilt;
            if (state_.compare_exchange_strong(expected, State::Building, std::memory_order_acquire)) {
                Build(table_);
                state_.store(State::Built, std::memory_order_release);
            } else if (expected == State::Building) {
                std::this_thread::yield();
            }
        }
        return table_;
    }

private:
    enum class State { NotBuilt, Building, Built };
    Table table_{};
    std::atomic<State> state_ = State::NotBuilt;
};

}  // namespace kalvor
