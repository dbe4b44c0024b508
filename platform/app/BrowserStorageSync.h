#pragma once

#include "platform/storage/StorageSync.h"

namespace gh
{

/// In the browser, the data folder is an in-memory file system mounted from IndexedDB by the page: after
/// each durable change of the store this asks the page to write the folder back (`Module.gearhaulSaveStore`,
/// which runs one write at a time and folds the requests made meanwhile into one more). Elsewhere it does
/// nothing.
class BrowserStorageSync final : public StorageSync
{
public:
    void committed() override;
};

} // namespace gh
