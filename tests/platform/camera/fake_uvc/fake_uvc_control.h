#pragma once
// The tests' handle on the simulated UVC cameras of libfake_uvc.so (see
// fake_uvc.h). The library is loaded with LD_PRELOAD; its functions are
// found at run time, so a test built without it still links.

#include <dlfcn.h>

#include <string>

namespace orvanto::test {

class FakeUvc {
 public:
  // Whether the process runs with the library preloaded.
  static bool Loaded() { return Find<ConfigureFn>("fake_uvc_configure") != nullptr; }

  static bool Configure(const std::string& text) {
    auto f = Find<ConfigureFn>("fake_uvc_configure");
    return f && f(text.c_str()) == 0;
  }
  static bool Set(int node, const char* key, long value) {
    auto f = Find<SetFn>("fake_uvc_set");
    return f && f(node, key, value) == 0;
  }
  static long Get(int node, const std::string& key) {
    auto f = Find<GetFn>("fake_uvc_get");
    return f ? f(node, key.c_str()) : -1;
  }

 private:
  using ConfigureFn = int (*)(const char*);
  using SetFn = int (*)(int, const char*, long);
  using GetFn = long (*)(int, const char*);
  template <typename F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
};

}  // namespace orvanto::test
