#pragma once

namespace gh
{

/// Told when the preference store's files hold a new durable state, so that a platform whose file system
/// lives in memory (the browser's, backed by IndexedDB) can persist them. The desktop needs none.
class StorageSync
{
public:
    virtual ~StorageSync() = default;
    /// Called on the store's thread after a committed write or delete and after a checkpoint the store ran
    /// itself (not one on the background connection).
    virtual void committed() = 0;
};

} // namespace gh
