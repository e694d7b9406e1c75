// Export macro of the platform layer library (rcplatform).
#pragma once

#include "restclient/Export.h"

#if defined(_WIN32)
// A static library inside each binary on Windows: nothing to export.
#define PLATFORM_API
#elif defined(RCPLATFORM_BUILDING)
#define PLATFORM_API RESTCLIENT_EXPORT_SYMBOL
#else
#define PLATFORM_API RESTCLIENT_IMPORT_SYMBOL
#endif
