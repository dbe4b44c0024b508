/*
 * Tests how the save manager moves the progress record between memory, the enciphered XML entry
 * and the preference store. Most tests wake a manager through the fixture, change the record or
 * the stored entry, call Save or Load, and then compare the record, the entry, the log and the
 * store's commit count. Two rules run through them: a record in memory that is not yet stored wins
 * over the entry, and an entry that cannot be read is copied aside before anything replaces it.
 * The fault test swaps in its own store, so the order of its setup matters.
 */
#include "SaveFixture.h"
#include "platform/storage/Base64.h"
#include "tests/platform/storage/FaultVfs.h"

#include <climits>
#include <functional>
#include <sqlite3.h>

namespace
{

using progress_test::kDamagedLine;
using progress_test::kFirstRunLine;
using progress_test::kFreshDocument;
using progress_test::kFreshEntry;
using progress_test::SaveFixture;

// The values stand in the order gold, level1Gold, completedLevel, upgradeOwned,
// secondUpgradeOwned, the same order in which the tests fill a SaveState. A mismatch does not stop
// the check, so one run reports all the wrong fields.
void expectRecord(const SaveState& s, std::array<std::int32_t, 5> values)
{
    EXPECT_EQ(s.gold, values[0]);
    EXPECT_EQ(s.level1Gold, values[1]);
    EXPECT_EQ(s.completedLevel, values[2]);
    EXPECT_EQ(s.upgradeOwned, values[3]);
    EXPECT_EQ(s.secondUpgradeOwned, values[4]);
}

TEST_F(SaveFixture, FirstRunWritesAFreshRecordAndSaysSoOnce)
{
    SaveManager& first = wakeStore();
    ASSERT_TRUE(first.state);
    expectRecord(*first.state, {0, 0, 0, 0, 0});
    // Waking alone has stored the record; the test never calls Save.
    EXPECT_EQ(prefs->getString("save"), kFreshEntry);
    EXPECT_EQ(engine.log().count(kFirstRunLine), 1);
    EXPECT_EQ(SaveManager::Instance.get(), &first);
    EXPECT_TRUE(first.object().keptOnLoad());

    // A second store in the same run loads that entry, logs nothing and takes over Instance.
    first.state->gold = 12;
    // The 12 above was never saved, so the second manager must find 0: it reads the entry, not the
    // first manager's memory.
    SaveManager& second = wakeStore("second");
    ASSERT_TRUE(second.state);
    EXPECT_EQ(second.state->gold, 0);
    EXPECT_EQ(engine.log().count(kFirstRunLine), 1);
    // Counts lines of every kind, so the second wake may not log anything else either.
    EXPECT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(SaveManager::Instance.get(), &second);

    second.object().destroy();
    engine.runFrame(1.0f / 60.0f);
    // Instance becomes empty and does not fall back to the first manager, which is still alive.
    EXPECT_FALSE(SaveManager::Instance);
}

TEST_F(SaveFixture, TheFreshEntryIsTheFreshDocumentUnderTheShippedKeyPhrase)
{
    // Declaration, start tag, five fields, end tag; no line feed after the last.
    EXPECT_EQ(Helper::Serialize(SaveState{}), kFreshDocument);
    // Eight lines joined by seven line feeds.
    EXPECT_EQ(std::count(kFreshDocument.begin(), kFreshDocument.end(), '\n'), 7);
    EXPECT_NE(kFreshDocument.back(), '\n');
    EXPECT_EQ(Helper::Encrypt(kFreshDocument), kFreshEntry);
    EXPECT_EQ(Helper::Decrypt(kFreshEntry), kFreshDocument);
    std::string cipher, error;
    ASSERT_TRUE(gh::Base64::decode(kFreshEntry, cipher, error)) << error;
    // Padding fills the last 8-byte block and adds a whole block when the text already fits: 12
    // bytes give 8 * (1 + 1) = 16, and 16 bytes give 8 * (2 + 1) = 24.
    EXPECT_EQ(cipher.size(), 8 * (kFreshDocument.size() / 8 + 1));
}

// The extreme 32-bit values show that nothing is narrowed or loses its sign on the way through the
// text.
TEST_F(SaveFixture, SaveAndLoadKeepTheFiveValuesIncludingNegativeOnes)
{
    SaveManager& manager = wakeStore();
    *manager.state = SaveState{-42, INT_MAX, INT_MIN, 7, -1};
    manager.Save();
    // Changed only in memory after a successful Save, so Load has to bring back -42 from the
    // entry.
    manager.state->gold = 1000;
    manager.Load();
    expectRecord(*manager.state, {-42, INT_MAX, INT_MIN, 7, -1});
    EXPECT_EQ(storedDocument(), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
                                "<SaveState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                                "  <gold>-42</gold>\n"
                                "  <level1Gold>2147483647</level1Gold>\n"
                                "  <completedLevel>-2147483648</completedLevel>\n"
                                "  <upgradeOwned>7</upgradeOwned>\n"
                                "  <secondUpgradeOwned>-1</secondUpgradeOwned>\n"
                                "</SaveState>");
}

TEST_F(SaveFixture, TheStaticsNeverReachTheEntryAndLoadsLeaveThemAlone)
{
    SaveManager& manager = wakeStore();
    SaveState::truckNum = 5;
    SaveState::settingsbutton = 2;
    manager.Save();
    // Equal to the fresh document although both statics have changed: only the five fields are
    // written.
    EXPECT_EQ(storedDocument(), kFreshDocument);
    manager.Load();
    EXPECT_EQ(SaveState::truckNum, 5);
    EXPECT_EQ(SaveState::settingsbutton, 2);
}

TEST_F(SaveFixture, CompleteLevelCountsOnlyTheCurrentLevel)
{
    SaveManager& manager = wakeStore();
    manager.state->completedLevel = 2;
    manager.Save();
    // Taken after the setup's own Save, so the differences below count CompleteLevel's commits
    // alone.
    const long commits = prefs->commitCount();
    // Level 2 matches completedLevel 2, so the count goes to 3 and CompleteLevel stores it by
    // itself, in one commit.
    manager.CompleteLevel(2);
    EXPECT_EQ(manager.state->completedLevel, 3);
    EXPECT_EQ(prefs->commitCount(), commits + 1);
    EXPECT_NE(storedDocument().find("<completedLevel>3</completedLevel>"), std::string::npos);
    // 5 is not the current level 3, so neither the record nor the store may change.
    manager.CompleteLevel(5);
    EXPECT_EQ(manager.state->completedLevel, 3);
    EXPECT_EQ(prefs->commitCount(), commits + 1);
}

TEST_F(SaveFixture, ResetSaveDeletesTheEntryUntilTheNextSave)
{
    SaveManager& manager = wakeStore();
    manager.state->gold = 40;
    manager.Save();
    manager.ResetSave();
    EXPECT_FALSE(prefs->hasKey("save"));
    // ResetSave touches only the stored entry. The record stays in memory, which is why the next
    // Save writes 40 again.
    EXPECT_EQ(manager.state->gold, 40);
    manager.Save();
    EXPECT_NE(storedDocument().find("<gold>40</gold>"), std::string::npos);

    manager.ResetSave();
    manager.Load();
    // With no entry to read, Load replaces the record in memory by a fresh one, unlike the case of
    // an unreadable entry.
    EXPECT_EQ(manager.state->gold, 0);
    // Once for the first wake and once for this Load.
    EXPECT_EQ(engine.log().count(kFirstRunLine), 2);
}

// Callers may save every frame at no cost in commits: a commit is due only when the record differs
// from what is stored.
TEST_F(SaveFixture, AnUnchangedSaveCommitsNothingAndAChangedOneDoes)
{
    SaveManager& manager = wakeStore();
    const long commits = prefs->commitCount();
    for (int frame = 0; frame < 10; ++frame)
        manager.Save();
    EXPECT_EQ(prefs->commitCount(), commits);
    manager.state->gold = 3;
    manager.Save();
    // Repeats the Save with nothing changed in between, so the two calls together make one commit.
    manager.Save();
    EXPECT_EQ(prefs->commitCount(), commits + 1);
    EXPECT_NE(storedDocument().find("<gold>3</gold>"), std::string::npos);
}

TEST_F(SaveFixture, ASaveTheStoreCannotTakeIsKeptRetriedEachFrameAndNeverLostToALoad)
{
    using storage_test::FaultVfs;
    // Opened by the first row's begin and closed by its end; both lambdas capture it by reference,
    // so it has to outlive the table.
    sqlite3* other = nullptr;
    // Rows: what keeps the save out of the store, and how it ends.
    const struct
    {
        const char* what;
        std::function<void(const std::string& path)> begin;
        std::function<void()> end;
    } rows[] = {
        {"another process holds the write lock",
         [&](const std::string& path)
         {
             ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&]
         {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         }},
        {"the disk is full", [](const std::string&) { FaultVfs::diskBytes = 0; }, [] { FaultVfs::diskBytes = -1; }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The fault settings are static and shared by all stores, so each row starts by clearing
        // them.
        FaultVfs::reset();
        storage_test::TempDir rowDir;
        std::string error;
        gh::PreferenceStore::Settings settings;
        // Sends the store's file access through the fault layer; without it diskBytes would have
        // no effect on this store.
        settings.vfs = FaultVfs::name();
        auto store = gh::PreferenceStore::open(rowDir.path(), engine.log(), error, settings);
        ASSERT_TRUE(store) << error;
        // Both the fixture's pointer and the engine's service must change before the manager
        // wakes: storedDocument() reads through the one, and the manager is to save into the
        // other.
        prefs = store.get();
        engine.setService(store);
        // Drops earlier lines so the count of the warning below covers this row only.
        engine.log().clearLines();
        SaveManager& manager = wakeStore(row.what);
        ASSERT_NE(storedDocument().find("<gold>0</gold>"), std::string::npos);

        // The fault starts only after the first wake, so a good entry with gold 0 is already
        // stored and can be told from the new one.
        row.begin(prefs->path());
        manager.state->gold = 25;
        manager.Save();
        // The failed Save keeps the record as pending, while the entry still reads 0. It does not
        // count as a retry itself.
        EXPECT_TRUE(manager.hasUnsavedRecord());
        EXPECT_NE(storedDocument().find("<gold>0</gold>"), std::string::npos);
        engine.runFrame(1.0f / 60.0f);
        // The frame made the first retry, which failed too.
        EXPECT_EQ(manager.saveRetries(), 1);
        EXPECT_TRUE(manager.hasUnsavedRecord());
        // A level start reloads: the record in memory is newer than the entry and stays.
        manager.Load();
        EXPECT_EQ(manager.state->gold, 25);
        // Load first tries to store the pending record, which makes the second retry; as that
        // fails, it leaves the record alone.
        EXPECT_EQ(manager.saveRetries(), 2);
        // Three attempts have failed by now (Save, the frame and Load), but the warning is logged
        // only once.
        EXPECT_EQ(engine.log().count("could not be saved yet"), 1);

        row.end();
        // With the fault gone, the next frame's retry, the third, succeeds without a new call to
        // Save.
        engine.runFrame(1.0f / 60.0f);
        EXPECT_FALSE(manager.hasUnsavedRecord());
        EXPECT_EQ(manager.saveRetries(), 3);
        EXPECT_NE(storedDocument().find("<gold>25</gold>"), std::string::npos);
        // Nothing is pending any more, so a plain Load must give the same 25.
        manager.Load();
        EXPECT_EQ(manager.state->gold, 25);
        // Nothing left to retry: later frames leave the store alone.
        const long commits = prefs->commitCount();
        engine.runFrame(1.0f / 60.0f);
        EXPECT_EQ(manager.saveRetries(), 3);
        EXPECT_EQ(prefs->commitCount(), commits);
    }
    // Clears the static fault settings so they cannot reach later tests.
    FaultVfs::reset();
}

// Elements are matched by name: an unknown one such as bonus is skipped, the order does not
// matter, and a missing one gives 0.
TEST_F(SaveFixture, DocumentsWithExtraReorderedOrMissingElementsLoad)
{
    SaveManager& manager = wakeStore();
    // Rows: document, the record it gives.
    const std::vector<std::pair<std::string, std::array<std::int32_t, 5>>> rows{
        {"<SaveState><gold>5</gold><bonus>x</bonus><level1Gold>6</level1Gold><completedLevel>1</completedLevel>"
         "<upgradeOwned>2</upgradeOwned><secondUpgradeOwned>3</secondUpgradeOwned></SaveState>",
         {5, 6, 1, 2, 3}},
        {"<SaveState><secondUpgradeOwned>3</secondUpgradeOwned><upgradeOwned>2</upgradeOwned>"
         "<completedLevel>1</completedLevel><level1Gold>6</level1Gold><gold>5</gold></SaveState>",
         {5, 6, 1, 2, 3}},
        {"<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState extra=\"1\">\n  <level1Gold>-9</level1Gold>\n"
         "</SaveState>",
         {0, -9, 0, 0, 0}},
    };
    for (const auto& [document, record] : rows)
    {
        ASSERT_TRUE(prefs->setString("save", Helper::Encrypt(document)));
        // A value that no row expects, so a Load that did nothing or kept old fields would show.
        // In the last row gold is missing and must become 0, not stay 99.
        manager.state->gold = 99;
        manager.Load();
        expectRecord(*manager.state, record);
    }
    EXPECT_EQ(engine.log().count(kDamagedLine), 0);
}

TEST_F(SaveFixture, UnreadableEntriesFailLoadWithTheReasonAndAreKept)
{
    SaveManager& manager = wakeStore();
    // Twelve bytes make sixteen Base64 characters, so decoding succeeds and the fault lies in the
    // cipher length: 12 is not a multiple of 8.
    std::string twelveBytes = gh::Base64::encode(std::string(12, 'z'));
    // The key phrase is shared by all Helper calls. It is changed just long enough to make an
    // entry under another key, and must be restored by loadSettings before the rows below call
    // Encrypt.
    Helper::setKeyPhrase("another phrase");
    const std::string foreign = Helper::Encrypt(progress_test::kFreshDocument);
    std::string error;
    ASSERT_TRUE(Helper::loadSettings(std::string(GEARHAUL_SOURCE_DIR) + "/assets/" + Helper::kSettingsFile, error));

    // Rows: the stored entry, a word of the reason in the log line.
    const std::vector<std::pair<std::string, std::string>> rows{
        {foreign, "padding"},
        {"this is no Base64 text!", "Base64"},
        {kFreshEntry.substr(0, kFreshEntry.size() - 1), "multiple of four"},
        {twelveBytes, "whole number of 8-byte blocks"},
        {Helper::Encrypt("<Progress><gold>1</gold></Progress>"), "root"},
        {Helper::Encrypt("<SaveState xmlns=\"urn:other\"><gold>1</gold></SaveState>"), "namespace"},
        {Helper::Encrypt("<SaveState><gold>12.5</gold></SaveState>"), "gold"},
        {Helper::Encrypt("<SaveState><gold>9999999999</gold></SaveState>"), "32-bit"},
        {Helper::Encrypt("no markup at all"), "well-formed"},
        {std::string(70000, 'A'), "70000 bytes"},
    };
    for (const auto& [entry, reason] : rows)
    {
        SCOPED_TRACE(reason);
        manager.state->gold = 77;
        // The address is kept to show that a failed Load leaves the very same record object in
        // place, not an equal copy.
        const SaveState* before = manager.state.get();
        ASSERT_TRUE(prefs->setString("save", entry));
        // Each row looks for exactly one line of its own and reads the last one logged.
        engine.log().clearLines();
        manager.Load();
        EXPECT_EQ(manager.state.get(), before);
        EXPECT_EQ(manager.state->gold, 77);
        ASSERT_EQ(engine.log().count(kDamagedLine), 1);
        const std::string line = engine.log().lines().back();
        EXPECT_NE(line.find(reason), std::string::npos) << line;
        EXPECT_NE(line.find("); it was kept as save.damaged"), std::string::npos) << line;
        // The copy holds the entry exactly as stored and is overwritten by the next row's.
        EXPECT_EQ(prefs->getString("save.damaged"), entry);
        // With a record in memory the entry is left for the next Save to replace.
        EXPECT_EQ(prefs->getString("save"), entry);
    }

    // The key can also hold an integer. That is no readable entry either, and its copy is kept as
    // the text 5.
    ASSERT_TRUE(prefs->setInt("save", 5));
    manager.Load();
    EXPECT_EQ(prefs->getString("save.damaged"), "5");
    EXPECT_EQ(manager.state->gold, 77);
}

TEST_F(SaveFixture, AnUnreadableEntryAtTheFirstLoadStartsAFreshRecordAndKeepsTheEntry)
{
    ASSERT_TRUE(prefs->setString("save", "garbage"));
    SaveManager& manager = wakeStore();
    ASSERT_TRUE(manager.state);
    expectRecord(*manager.state, {0, 0, 0, 0, 0});
    EXPECT_EQ(prefs->getString("save.damaged"), "garbage");
    // No record was in memory to protect, so the fresh one is stored at once in place of the bad
    // entry, which lives on only in the copy.
    EXPECT_EQ(prefs->getString("save"), kFreshEntry);
    EXPECT_EQ(engine.log().count(kDamagedLine), 1);
    // An entry did exist, so this is reported as damage and not as a first run.
    EXPECT_EQ(engine.log().count(kFirstRunLine), 0);
}

// Tries every single-bit flip of the entry text, every single-bit flip of the cipher bytes and
// every shorter prefix. Each Load must end in one of two ways: reported as damaged with the old
// record untouched, or loaded as a new record.
TEST_F(SaveFixture, FlippedBitsAndTruncationsNeverBreakLoad)
{
    SaveManager& manager = wakeStore();
    *manager.state = SaveState{1234, -5, 3, 1, 0};
    manager.Save();
    const std::string entry = prefs->getString("save").value();
    std::string cipher, error;
    ASSERT_TRUE(gh::Base64::decode(entry, cipher, error));

    std::vector<std::string> damaged;
    for (size_t bit = 0; bit < entry.size() * 8; ++bit)
    {
        std::string flipped = entry;
        // Bit 13, for example, is bit 5 of byte 1, flipped with the mask 32.
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        damaged.push_back(flipped);
    }
    for (size_t bit = 0; bit < cipher.size() * 8; ++bit)
    {
        std::string flipped = cipher;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        // Encoding again after the flip gives valid Base64, so this damage gets past the decoder
        // and reaches deciphering and the XML reader.
        damaged.push_back(gh::Base64::encode(flipped));
    }
    // Indexes below this are bit flips, those from here on are truncations; the check below uses
    // it to tell them apart.
    const size_t flips = damaged.size();
    // Runs from length 0 up to one character short of the whole entry, so the intact entry is not
    // among the damaged ones.
    for (size_t length = 0; length < entry.size(); ++length)
        damaged.push_back(entry.substr(0, length));

    int failed = 0;
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        const std::string& text = damaged[i];
        ASSERT_TRUE(prefs->setString("save", text));
        *manager.state = SaveState{1234, -5, 3, 1, 0};
        // Taken after the values are set again, because a flip that still loaded may have replaced
        // the record object in the previous pass.
        const SaveState* before = manager.state.get();
        engine.log().clearLines();
        manager.Load();
        ASSERT_TRUE(manager.state);
        if (engine.log().count(kDamagedLine) == 1)
        {
            ++failed;
            ASSERT_EQ(manager.state.get(), before) << text;
            expectRecord(*manager.state, {1234, -5, 3, 1, 0});
        }
        else
        {
            // Only a bit flip may pass unnoticed; a truncated entry must be reported, whatever its
            // length.
            ASSERT_LT(i, flips) << "a truncated entry loaded: " << text;
            ASSERT_EQ(engine.log().count(kDamagedLine), 0) << text;
            ASSERT_NE(manager.state.get(), before) << "a damaged entry that loads gives a new record";
        }
    }
    // Most damage is caught; a block that lands in text the reader ignores (the namespace declarations)
    // can still load.
    EXPECT_GT(failed, static_cast<int>(damaged.size()) / 2);
}

} // namespace
