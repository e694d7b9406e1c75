/*
 * Asks isatty about the stream's descriptor; only 1 means terminal.
 */
#include <unistd.h>

#include "Terminal.h"

namespace RESTClient::host {

bool IsTerminal(std::FILE* stream) {
  return isatty(fileno(stream)) == 1;
}

}  // namespace RESTClient::host
