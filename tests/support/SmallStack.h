// Runs a function on a thread of its own with a small stack (1 MiB, the
// Windows default for a program's threads), so that a test shows a walk of
// deeply nested input that recurses: it overflows this stack long before
// it would overflow the 8 MiB of a Linux main thread.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace RESTClient::test {

inline constexpr size_t kWindowsDefaultStack = size_t{1} << 20;

inline void* RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

// False when the thread could not be started; `work` then did not run.
inline bool RunOnSmallStack(const std::function<void()>& work,
                            size_t stackBytes = kWindowsDefaultStack) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
  started = started && pthread_create(&thread, &attributes, RunWork,
                                      const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  return started && pthread_join(thread, nullptr) == 0;
}

}  // namespace RESTClient::test
