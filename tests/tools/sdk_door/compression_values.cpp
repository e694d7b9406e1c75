// The compression component's values never reach a host.
#include "compression/CompressionFailure.h"
