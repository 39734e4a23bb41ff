#pragma once
// Internal to the platform layer: functions taken from shared libraries at
// their first use rather than linked into the programs, so that a program
// or test that never needs them does not pay for loading their dependency
// trees at every start (see MovieLibraries.h, SdlLibrary.h).

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace plat {

// Libraries opened together; a function is looked up in each in turn.
class SharedLibraries {
 public:
  // Opens every library; false with the first that is missing (named in
  // `missing`). The libraries stay loaded for the life of the program.
  bool Open(std::initializer_list<const char*> names, std::string& missing);

  // The function `name` into `out`; false (with `missing` named) when no
  // library has it.
  template <class Function>
  bool Take(const char* name, Function& out, std::string& missing) const {
    if (void* symbol = Find(name)) {
      out = reinterpret_cast<Function>(symbol);
      return true;
    }
    missing = name;
    return false;
  }

 private:
  void* Find(const char* name) const;

  std::vector<void*> handles_;
};

// The table `Api`, filled by `load(api, missing)` at the first call and
// kept for the life of the program; null when it cannot be (said once on
// standard error: "<failure> (<missing> is missing)").
template <class Api, class Load>
const Api* LoadOnce(Load load, const char* failure) {
  static Api api;
  static const bool loaded = [&] {
    std::string missing;
    if (load(api, missing)) return true;
    std::fprintf(stderr, "%s (%s is missing)\n", failure, missing.c_str());
    std::fflush(stderr);
    return false;
  }();
  return loaded ? &api : nullptr;
}

}  // namespace plat
