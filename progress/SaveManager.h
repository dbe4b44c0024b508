#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "progress/SaveState.h"

#include <memory>
#include <string>

namespace gh
{
class PreferenceStore;
template <typename C> class TypeBuilder;
} // namespace gh

/// The save store: owns the progress record and keeps it in the preference entry "save". On waking it
/// survives scene loads, becomes Instance and loads the record (or writes a fresh one on a first run).
/// An entry that cannot be read is copied to "save.damaged" and reported in the log; the record in
/// memory stays as it was, or starts fresh when there is none yet. A save the store cannot take (locked by
/// another process, a full disk, a read-only store) is kept and tried again every frame; until it is
/// stored the record in memory is the newest, and Load keeps it. Needs the engine's PreferenceStore
/// service; the key phrase comes from the asset folder's save settings unless Helper already has one.
class SaveManager : public gh::Component
{
public:
    /// The preference key of the progress entry.
    static constexpr const char* kSaveKey = "save";
    /// Where an unreadable entry is kept; the game never deletes it.
    static constexpr const char* kDamagedKey = "save.damaged";

    /// The current record, owned by this store; each Load replaces it whole. Callers change it in place
    /// and call Save.
    std::unique_ptr<SaveState> state;

    /// The store that woke most recently (missing once it is destroyed).
    inline static gh::Handle<SaveManager> Instance;

    void awake() override;
    /// Tries again to store a record whose last save failed.
    void update() override;

    /// Replaces the record with the one stored under "save", or writes a fresh record when there is none.
    /// A record whose save has not reached the store yet is newer than the entry: Load stores it instead
    /// and keeps it, stored or not.
    void Load();
    /// Writes the record under "save", replacing the entry whole.
    void Save();
    /// Counts a completed level when `index` is the current count, and saves; any other index does nothing.
    void CompleteLevel(int index);
    /// Deletes the entry "save"; the record in memory stays, and a later Save writes it back.
    void ResetSave();

    /// True while the record holds changes that a save could not store yet.
    [[nodiscard]] bool hasUnsavedRecord() const { return m_unsaved; }
    /// Saves tried again after a failure, since the store woke (tests).
    [[nodiscard]] long saveRetries() const { return m_retries; }

    static void describe(gh::TypeBuilder<SaveManager>& t);

    /// Saves the record of Instance; does nothing when no save store is awake.
    static void saveProgress();
    /// Sets the record's gold to `gold` and saves it; does nothing when no save store is awake.
    static void keepGold(int gold);

private:
    [[nodiscard]] gh::PreferenceStore* store();
    /// Makes sure Helper has the key phrase, from the asset folder's settings if need be.
    [[nodiscard]] bool ensureKeyPhrase();
    /// Keeps an unreadable entry as save.damaged, reports it and starts a record if there is none.
    void recover(const std::string& entry, const std::string& reason);
    /// Logs a failed save or read once, until a different failure happens.
    void reportError(const std::string& message);
    template <std::int32_t SaveState::*Field> [[nodiscard]] std::int32_t recordField() const
    {
        return state ? (*state).*Field : 0;
    }

    // The last document enciphered, and its entry: a save of an unchanged record skips the cipher.
    std::string m_lastDocument;
    std::string m_lastEntry;
    unsigned m_lastKeyGeneration = 0;
    std::string m_lastError;
    bool m_unsaved = false;
    long m_retries = 0;
};
