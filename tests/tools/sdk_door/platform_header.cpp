// The platform layer is no part of the SDK.
#include "platform/CodePage.h"
