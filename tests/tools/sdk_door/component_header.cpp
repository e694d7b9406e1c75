// A component's internals are no part of the SDK.
#include "httpclient/CHttpClient.h"
