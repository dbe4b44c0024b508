/*
 * Moves the progress record between memory and the preference store. Save serialises, enciphers
 * and writes it; Load runs the same path backwards and turns to recover when the entry cannot be
 * read. The two are tied by m_unsaved: a refused write sets it, update then saves again each
 * frame, and Load prefers the record in memory while it is set. The static functions reach the
 * component through Instance, which awake sets before loading.
 */
#include "progress/SaveManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/Helper.h"

#include <limits>

void SaveManager::describe(gh::TypeBuilder<SaveManager>& t)
{
    t.operation("Load", &SaveManager::Load)
        .operation("Save", &SaveManager::Save)
        .operation("CompleteLevel", &SaveManager::CompleteLevel)
        .operation("ResetSave", &SaveManager::ResetSave)
        .property("gold", &SaveManager::recordField<&SaveState::gold>)
        .property("level1Gold", &SaveManager::recordField<&SaveState::level1Gold>)
        .property("completedLevel", &SaveManager::recordField<&SaveState::completedLevel>)
        .property("upgradeOwned", &SaveManager::recordField<&SaveState::upgradeOwned>)
        .property("secondUpgradeOwned", &SaveManager::recordField<&SaveState::secondUpgradeOwned>);
}

void SaveManager::awake()
{
    object().keepOnLoad();
    Instance = gh::Handle<SaveManager>(this);
    Load();
}

void SaveManager::update()
{
    if (!m_unsaved)
        return;
    ++m_retries;
    Save();
}

gh::PreferenceStore* SaveManager::store()
{
    return engine().service<gh::PreferenceStore>();
}

bool SaveManager::ensureKeyPhrase()
{
    if (Helper::hasKeyPhrase())
        return true;
    // This text is reported only when there is no asset registry, since loadSettings is then not
    // called and cannot put its own reason in its place.
    std::string error = "no asset folder to read " + std::string(Helper::kSettingsFile) + " from";
    if (auto* assets = engine().service<gh::AssetRegistry>();
        assets && Helper::loadSettings(assets->path(Helper::kSettingsFile), error))
        return true;
    engine().fail("SaveManager: the save key phrase is not set: " + error);
    return false;
}

void SaveManager::Load()
{
    gh::PreferenceStore* prefs = store();
    if (!prefs || !ensureKeyPhrase())
    {
        // ensureKeyPhrase reports its own failure, so only a missing store is reported here.
        if (!prefs)
            engine().fail("SaveManager: the engine has no preference store; progress cannot be kept");
        // Every other component expects a record: give them one that lives in memory only.
        if (!state)
            state = std::make_unique<SaveState>();
        return;
    }
    if (m_unsaved && state)
    {
        // The stored entry is older than the record: store the record rather than lose it to the entry.
        ++m_retries;
        Save();
        return;
    }
    // One read for the usual case; the test for the key tells a first run from an integer under "save".
    const std::optional<std::string> entry = prefs->getString(kSaveKey);
    if (!entry && !prefs->hasKey(kSaveKey))
    {
        state = std::make_unique<SaveState>();
        Save();
        engine().log().info("No save file found , creating a new one!");
        return;
    }
    if (!entry)
    {
        recover(prefs->rawValue(kSaveKey).value_or(""), "the entry is not a text");
        return;
    }
    try
    {
        // The new record is built completely before state is assigned, so a throw from Decrypt or
        // Deserialize leaves the earlier record in place for recover to find.
        state = std::make_unique<SaveState>(Helper::Deserialize<SaveState>(Helper::Decrypt(*entry)));
    }
    catch (const SaveFormatError& e)
    {
        recover(*entry, e.what());
    }
}

void SaveManager::recover(const std::string& entry, const std::string& reason)
{
    // Load calls recover only after it has found a store, and this dereference relies on that
    // check.
    gh::PreferenceStore& prefs = *store();
    const bool kept = prefs.setString(kDamagedKey, entry);
    engine().log().warning("Save entry could not be read (" + reason + "); it was kept as " + kDamagedKey);
    if (state)
        return;
    state = std::make_unique<SaveState>();
    // A fresh record replaces the entry only once the damaged one is safe.
    if (kept)
        Save();
    else
        reportError("SaveManager: the unreadable entry could not be copied, so it is left in place: " +
                    prefs.lastError());
}

void SaveManager::Save()
{
    gh::PreferenceStore* prefs = store();
    if (!prefs || !state)
        return;
    try
    {
        std::string document = Helper::Serialize(*state);
        // The cipher runs when no entry has been made yet, when the document differs, or when the
        // phrase has been set again since. Saving gold 40 twice reuses the entry, while going from
        // 40 to 290 makes a new one. The write to the store below happens either way.
        if (m_lastEntry.empty() || document != m_lastDocument || m_lastKeyGeneration != Helper::keyPhraseGeneration())
        {
            // Encrypt comes first because it can throw: the cached document, entry and generation
            // then still belong together, and the next Save does not take the new document for one
            // already enciphered.
            m_lastEntry = Helper::Encrypt(document);
            m_lastDocument = std::move(document);
            m_lastKeyGeneration = Helper::keyPhraseGeneration();
        }
    }
    catch (const std::exception& e)
    {
        reportError(std::string("SaveManager: the progress could not be saved: ") + e.what());
        return;
    }
    m_unsaved = !prefs->setString(kSaveKey, m_lastEntry);
    if (m_unsaved)
        reportError("SaveManager: the progress could not be saved yet, it is kept and tried again: " +
                    prefs->lastError());
    else
        m_lastError.clear();
}

// With a count of 2, index 2 raises it to 3, while 1 and 3 are ignored; finishing an earlier level
// again therefore adds nothing.
void SaveManager::CompleteLevel(int index)
{
    // The count stops at the largest stored value instead of wrapping round.
    if (!state || index != state->completedLevel || state->completedLevel == std::numeric_limits<int>::max())
        return;
    ++state->completedLevel;
    Save();
}

void SaveManager::ResetSave()
{
    gh::PreferenceStore* prefs = store();
    if (prefs && !prefs->deleteKey(kSaveKey))
        reportError("SaveManager: the entry could not be deleted: " + prefs->lastError());
}

// A save that update repeats can fail with the same text every frame, and comparing it with the
// last message keeps that to one log line. A successful save clears m_lastError, so the same
// failure is logged again if it comes back later.
void SaveManager::reportError(const std::string& message)
{
    if (message == m_lastError)
        return;
    m_lastError = message;
    engine().log().error(message);
}

void SaveManager::saveProgress()
{
    if (SaveManager* store = Instance.get())
        store->Save();
}

void SaveManager::keepGold(int gold)
{
    SaveManager* store = Instance.get();
    if (!store || !store->state)
        return;
    store->state->gold = gold;
    store->Save();
}
