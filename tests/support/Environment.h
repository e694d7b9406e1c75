// Setting and removing environment variables in a test, on both platforms
// (setenv/unsetenv on POSIX; _putenv_s on Windows, which also sets the
// process environment that every module of the process reads).
#pragma once

#include <cstdlib>

namespace RESTClient::test {

// 0 on success, as setenv.
inline int SetEnvironment(const char* name, const char* value) {
#if defined(_WIN32)
  // An empty value removes the variable there: Windows has no empty ones.
  return _putenv_s(name, value);
#else
  return setenv(name, value, 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#if defined(_WIN32)
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

}  // namespace RESTClient::test
