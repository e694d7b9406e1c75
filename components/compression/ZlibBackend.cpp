// The inflater of builds without libdeflate (the Windows build, and the
// zlib variant that the tests run beside the default one).
#include <new>

#include "ZlibInflater.h"

namespace RESTClient::compression {

std::unique_ptr<Inflater> CreateInflater() noexcept {
  return std::unique_ptr<Inflater>(new (std::nothrow) ZlibInflater());
}

}  // namespace RESTClient::compression
