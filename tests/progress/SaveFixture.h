#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/Helper.h"
#include "progress/SaveManager.h"
#include "tests/platform/storage/TempDir.h"

#include <gtest/gtest.h>

namespace progress_test
{

/// The fresh record's document, as earlier versions of the game wrote it.
inline const std::string kFreshDocument = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                                          "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                                          "  <gold>0</gold>\n"
                                          "  <level1Gold>0</level1Gold>\n"
                                          "  <completedLevel>0</completedLevel>\n"
                                          "  <upgradeOwned>0</upgradeOwned>\n"
                                          "  <secondUpgradeOwned>0</secondUpgradeOwned>\n"
                                          "</SaveState>";

/// The entry of a fresh record under the shipped key phrase, enciphered independently of the game (the
/// openssl command line: des-ede, key = MD5 of the phrase, no salt, then base64 -w0).
inline const std::string kFreshEntry =
    "vPJxT8tqGQf8w8VZnZRVCMDBTeD3TiQzFPjzlIn/izWXPUvCJUe+/Ecqy3rBLqvPWgKMAsJIdj/socokTVvsXw29FhOXRjZDlQJz4mZ2mNwI"
    "mTLLLMRO7rBDdquKXuAXO+aerrP2PjvOaP8rzxercMtOs1QkZLjean+W6moF7MGZWLCM0DMTkbOC2iLYHmuxOXHMxBEEWSpnNLwFAjgv1WtL"
    "PtEgEMPYFusIxd/OZ3JXofskRDGo5oP1aHMnLcBBqrnl0a77SApQdJa4u+qyi29dBoi+gvVmtB14JSkLK+cQTmazKt31HABidw9Mv5tdRnrr"
    "ExU7xYWf7cogQooSOUZ66xMVO8WFICJ+Koi0gfVQzMsjx9XO/45+yb12J4Nj125j3aiS80iXP0fzSiF7u0eOczs8pC2OR24Kcfb5F6wWg9jo"
    "J0eESw==";

inline const char* kFirstRunLine = "No save file found , creating a new one!";
inline const char* kDamagedLine = "Save entry could not be read (";

/// An engine with a preference store in a fresh directory, the shipped key phrase and the statics at
/// their process-start values.
struct SaveFixture : ::testing::Test
{
    storage_test::TempDir dir;
    gh::Engine engine;
    gh::PreferenceStore* prefs = nullptr;

    SaveFixture()
    {
        engine.log().setEcho(false);
        std::string error;
        EXPECT_TRUE(Helper::loadSettings(std::string(GEARHAUL_SOURCE_DIR) + "/assets/" + Helper::kSettingsFile, error))
            << error;
        auto store = gh::PreferenceStore::open(dir.path(), engine.log(), error);
        EXPECT_TRUE(store) << error;
        prefs = store.get();
        engine.setService(store);
        SaveState::truckNum = 0;
        SaveState::settingsbutton = 1;
        SaveManager::Instance.reset();
    }

    /// A new object with a save store that wakes at once.
    SaveManager& wakeStore(const std::string& name = "save")
    {
        auto& manager = engine.activeScene().createObject(name).addComponent<SaveManager>();
        engine.runFrame(1.0f / 60.0f);
        return manager;
    }
    /// The deciphered document of the stored entry.
    std::string storedDocument() const { return Helper::Decrypt(prefs->getString(SaveManager::kSaveKey).value()); }
};

} // namespace progress_test
