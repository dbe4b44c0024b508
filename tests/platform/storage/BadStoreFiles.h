/*
 * Supplies labelled makers of unusable store files, from filler text through valid SQLite
 * databases with the wrong tables to databases with overwritten bytes. Each function writes its
 * file at the path given and has closed it on return. SQLite's results are ignored, so the path
 * should be free: a table already there would make CREATE TABLE fail unnoticed.
 */
#pragma once

#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

// Files that are no preference store, each with how it is made at a path: the store must move each aside and
// start afresh, on one connection as on two.
inline std::vector<std::pair<const char*, std::function<void(const std::string&)>>> badStoreFiles()
{
    return {
        {"not a database", [](const std::string& path) { std::ofstream(path) << std::string(4096, 'x'); }},
        {"another program's database",
         [](const std::string& path)
         {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores(name, points)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a preference table of another shape",
         [](const std::string& path)
         {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name, number)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a header whose schema format is unsupported (one flipped byte)",
         [](const std::string& path)
         {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                          "INSERT INTO prefs VALUES('k1', 1)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Byte 47 is the low byte of the schema format number in SQLite's header. The defined
             // formats are 1 to 4, so flipping all the bits gives 251 to 254.
             f.seekg(47);
             const char byte = static_cast<char>(f.get());
             // Reading moved the file position on to 48, and a stream needs a seek between a read
             // and a write.
             f.seekp(47);
             f.put(static_cast<char>(byte ^ 0xff));
         }},
        {"a damaged database",
         [](const std::string& path)
         {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // The page size has to be set before the first table is written; the offsets below
             // count in pages of 1024.
             sqlite3_exec(db, "PRAGMA page_size=1024; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);", nullptr,
                          nullptr, nullptr);
             sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
             for (int i = 0; i < 200; ++i)
                 sqlite3_exec(db, ("INSERT INTO prefs VALUES('k" + std::to_string(i) + "', randomblob(300))").c_str(),
                              nullptr, nullptr, nullptr);
             sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // Scribble over the pages after the first.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             // Bytes 3072 to 7167 are the fourth to seventh pages, so the header on the first page
             // stays whole and the damage lies deeper in the file.
             f.seekp(1024 * 3);
             f << std::string(1024 * 4, '\x5a');
         }},
    };
}
