// One handle type per kind of component object that the module holds.
#pragma once

#include "module/components/ComponentHandle.h"
#include "module/components/IExtractor.h"
#include "module/components/IGridletInterface.h"
#include "module/components/IHttpClient.h"
#include "module/components/IOAuthClient.h"

namespace RESTClient {

using TransportHandle = ComponentHandle<IHttpClient, &IHttpClient::DestroyClient>;
using ExtractorHandle = ComponentHandle<IExtractor, &IExtractor::ReleaseExtractor>;
using GridletImportHandle = ComponentHandle<IGridletImport, &IGridletImport::Release>;
using GridletExportHandle = ComponentHandle<IGridletExport, &IGridletExport::Release>;
using TokenResponseHandle = ComponentHandle<ITokenResponse, &ITokenResponse::ReleaseResponse>;

}  // namespace RESTClient
