// Two independent pieces of a computation, on two cores when the work is worth a thread.
// Qt-free.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

// Runs First on a second thread while Second runs on this one, and returns when both have
// finished; an exception of either is passed on (the first's when both throw). Runs them
// one after the other here when Parallel is false, when the machine has one core, or when
// no thread can be started. Either way the results are the same: the pieces must not
// share what they write.
template <class TFirst, class TSecond>
void runBoth(bool Parallel, TFirst&& First, TSecond&& Second) {
  if (Parallel && std::thread::hardware_concurrency() > 1) {
    std::exception_ptr FirstError;
    std::thread Worker;
    try {
      Worker = std::thread([&] {
        try {
          First();
        } catch (...) {
          FirstError = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      Parallel = false;
    }
    if (Parallel) {
      std::exception_ptr SecondError;
      try {
        Second();
      } catch (...) {
        SecondError = std::current_exception();
      }
      Worker.join();
      if (FirstError) std::rethrow_exception(FirstError);
      if (SecondError) std::rethrow_exception(SecondError);
      return;
    }
  }
  First();
  Second();
}

// Values from which a pass over a sample is split between two cores.
inline constexpr std::size_t ParallelFromCount = 100000;
