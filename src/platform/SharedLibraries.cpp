/*
 * Opens shared libraries with dlopen and looks symbols up in their handles, in the order they were
 * opened.
 */
#include "platform/SharedLibraries.h"

#include <dlfcn.h>

namespace plat {

bool SharedLibraries::Open(std::initializer_list<const char*> names, std::string& missing) {
  for (const char* name : names) {
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      missing = name;
      return false;
    }
    handles_.push_back(handle);
  }
  return true;
}

void* SharedLibraries::Find(const char* name) const {
  for (void* handle : handles_) {
    if (void* symbol = dlsym(handle, name)) return symbol;
  }
  return nullptr;
}

}  // namespace plat
