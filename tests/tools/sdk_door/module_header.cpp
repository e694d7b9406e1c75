// The module's internals are no part of the SDK.
#include "module/CRestClient.h"
