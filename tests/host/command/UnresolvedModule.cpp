// A stand-in for the module that calls a function no library defines, as a
// module built against a newer library than the one installed would. It
// must fail to load, with the loader's message naming the symbol, and not
// crash at its first call.
extern "C" void RestclientTestFunctionNoLibraryDefines();

extern "C" __attribute__((visibility("default"))) void* CreateRestClient() {
  RestclientTestFunctionNoLibraryDefines();
  return nullptr;
}
