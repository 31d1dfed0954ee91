#include "platform/store/int_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>

#include "support/piped_child.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(generator());
    return bytes;
}

// Runs one SQL statement on the file through SQLite directly, bypassing the store, and returns the first
// column of its first row.
std::string queryDirectly(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string result = "(cannot open)";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        result = "(no row)";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// The helper process of store_writer.cpp, its standard output read through a pipe.
struct Writer : testing_support::PipedChild {
    Writer(const fs::path& file, int count)
        : PipedChild(PAWLINE_STORE_WRITER, {file.string(), std::to_string(count)}) {}

    /// The next index the writer reported, or -1 at the end of its output.
    int nextIndex() {
        int index = -1;
        return output != nullptr && std::fscanf(output, "%d", &index) == 1 ? index : -1;
    }
};

class IntStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("pawline_store_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        file = dir / "data" / "prefs.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string logText() const {
        std::string text;
        for (const Log::Entry& entry : log.entries()) text += entry.message + "\n";
        return text;
    }

    fs::path dir;
    fs::path file;
    Log log;
};

TEST_F(IntStoreTest, KeysAreExactAndValuesRoundTripInMemoryAndOnDisk) {
    struct Case {
        const char* key;
        int value;
    };
    // Keys that differ in case or by a suffix must not meet; the extremes must keep every bit.
    const Case cases[] = {{"coins", 12},    {"Coins", -3},    {"dog1", 1},
                          {"dog10", 10},    {"dog", 0},       {"neg", -42},
                          {"min", INT_MIN}, {"max", INT_MAX}, {"key with spaces and 'quotes'", 5}};
    std::map<std::string, int> expected;
    for (const Case& c : cases) expected[c.key] = c.value;

    for (bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        auto store = onDisk ? IntStore::open(file, log) : IntStore::inMemory(log);
        EXPECT_EQ(store->getInt("coins"), 0);
        EXPECT_EQ(store->getInt("SmashLevels", 1), 1);
        for (const Case& c : cases) {
            store->setInt(c.key, c.value);
            EXPECT_EQ(store->getInt(c.key, 99), c.value) << c.key;
        }
        EXPECT_EQ(store->all(), expected);
        EXPECT_EQ(store->getInt("COINS", 7), 7);
        EXPECT_EQ(store->getInt("dog2", 7), 7);
        // A value changed and changed back must end as the last write, not the one skipped as unchanged.
        store->setInt("coins", 13);
        store->setInt("coins", 12);
        EXPECT_EQ(store->getInt("coins"), 12);
    }
    EXPECT_EQ(logText(), "");

    auto reopened = IntStore::open(file, log);
    EXPECT_EQ(reopened->all(), expected);
    EXPECT_EQ(reopened->file(), file);
    EXPECT_EQ(logText(), "");
}

TEST_F(IntStoreTest, ValuesWrittenByAnotherProcessAreReadBack) {
    IntStore::open(file, log)->setInt("coins", 9);
    Writer writer(file, 50);
    while (writer.nextIndex() >= 0) {
    }
    const int status = writer.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;

    std::map<std::string, int> expected{{"coins", 9}};
    for (int i = 0; i < 50; ++i) expected["k" + std::to_string(i)] = i;
    EXPECT_EQ(IntStore::open(file, log)->all(), expected);
    EXPECT_EQ(logText(), "");
}

TEST_F(IntStoreTest, KilledWriterLosesNoWriteThatReturned) {
    for (int killAfter : {1, 37, 400}) {
        SCOPED_TRACE(killAfter);
        fs::remove_all(file.parent_path());
        // Far more writes than it can make before the kill, so that it dies in the middle of its loop.
        Writer writer(file, 1000000);
        int last = -1;
        while (last + 1 < killAfter && (last = writer.nextIndex()) >= 0) {
        }
        ASSERT_EQ(last + 1, killAfter) << "the writer stopped early";
        kill(writer.pid, SIGKILL);
        const int status = writer.wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished before it was killed";
        // Lines already in the pipe were printed after their write returned: they count too.
        for (int index; (index = writer.nextIndex()) >= 0;) last = index;

        EXPECT_EQ(queryDirectly(file, "PRAGMA integrity_check"), "ok");
        auto store = IntStore::open(file, log);
        for (int i = 0; i <= last; ++i) ASSERT_EQ(store->getInt("k" + std::to_string(i), -1), i) << "k" << i;
        EXPECT_EQ(logText(), "");
    }
}

// A real store file with enough keys to fill several pages, for cutting short.
std::string realDatabase(const fs::path& file) {
    Log quiet;
    {
        auto store = IntStore::open(file, quiet);
        for (int i = 0; i < 400; ++i) store->setInt("key number " + std::to_string(i), i);
    }
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

// A real store file that also holds a table of other data, its last page (that data) overwritten: reading
// the saved keys alone would not notice.
std::string damagedElsewhere(const fs::path& file) {
    Log quiet;
    IntStore::open(file, quiet)->setInt("coins", 1);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE other(data BLOB); INSERT INTO other VALUES(zeroblob(20000))", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes.substr(0, bytes.size() - 4096) + randomBytes(4096, 5);
}

// A valid SQLite file whose prefs table is not ours.
std::string foreignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('coins', 1.5)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

TEST_F(IntStoreTest, DamagedFileIsMovedAsideAndFreshProgressStarts) {
    fs::create_directories(file.parent_path());
    const std::string real = realDatabase(file);
    ASSERT_GT(real.size(), 8192u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", randomBytes(8192, 7)},
        {"text", "this is not a saved game\n"},
        {"database cut in half", real.substr(0, real.size() / 2)},
        {"database cut inside its first page", real.substr(0, 1000)},
        {"database damaged outside the saved keys", damagedElsewhere(file)},
        {"database of another shape", foreignDatabase(file)},
    };
    const std::regex movedName(R"(prefs\.db\.damaged-\d{8}-\d{6})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        writeBytes(file, c.bytes);
        log.clear();

        auto store = IntStore::open(file, log);
        ASSERT_EQ(log.entries().size(), 1u) << logText();
        EXPECT_EQ(log.entries()[0].level, Log::Level::error);

        fs::path moved;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            if (std::regex_match(entry.path().filename().string(), movedName)) moved = entry.path();
        }
        ASSERT_FALSE(moved.empty()) << "nothing moved aside";
        EXPECT_TRUE(readBytes(moved) == c.bytes) << "the file moved aside differs from the damaged one";
        const std::string& message = log.entries()[0].message;
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(moved.string()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;

        EXPECT_EQ(store->file(), file);
        EXPECT_TRUE(store->all().empty());
        store->setInt("coins", 3);
        store.reset();
        log.clear();
        EXPECT_EQ(IntStore::open(file, log)->getInt("coins"), 3);
        EXPECT_EQ(logText(), "");
    }
}

TEST_F(IntStoreTest, EmptyFileIsAFreshStore) {
    fs::create_directories(file.parent_path());
    writeBytes(file, "");
    IntStore::open(file, log)->setInt("coins", 4);
    EXPECT_EQ(IntStore::open(file, log)->getInt("coins"), 4);
    EXPECT_EQ(logText(), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(IntStoreTest, FolderThatCannotBeCreatedFallsBackToMemory) {
    fs::create_directories(dir);
    writeBytes(dir / "data", "a file where the folder should be");
    auto store = IntStore::open(file, log);
    ASSERT_EQ(log.entries().size(), 1u) << logText();
    EXPECT_EQ(log.entries()[0].level, Log::Level::error);
    EXPECT_NE(log.entries()[0].message.find((dir / "data").string()), std::string::npos);
    EXPECT_TRUE(store->file().empty());
    store->setInt("coins", 8);
    EXPECT_EQ(store->getInt("coins"), 8);
    EXPECT_EQ(log.entries().size(), 1u) << logText();
}

TEST_F(IntStoreTest, FailedWriteIsLoggedOnceKeptForTheRunAndRetried) {
    auto store = IntStore::open(file, log);
    store->setInt("coins", 1);
    // Another connection holding the write lock makes the store's writes fail as a full disk would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("coins", 5);
    store->setInt("coins", 5);
    EXPECT_EQ(store->getInt("coins"), 5);
    ASSERT_EQ(log.entries().size(), 1u) << logText();
    EXPECT_NE(log.entries()[0].message.find("'coins'"), std::string::npos) << logText();

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same value again: the store must not skip it, because the database never got it.
    store->setInt("coins", 5);
    store.reset();
    EXPECT_EQ(IntStore::open(file, log)->getInt("coins"), 5);
    EXPECT_EQ(log.entries().size(), 1u) << logText();
}

TEST_F(IntStoreTest, FileRemovedWhileRunningIsReportedOnWrite) {
    auto store = IntStore::open(file, log);
    store->setInt("coins", 1);
    fs::remove(file);
    store->setInt("coins", 2);
    EXPECT_EQ(store->getInt("coins"), 2);
    ASSERT_EQ(log.entries().size(), 1u) << logText();
    EXPECT_NE(log.entries()[0].message.find("'coins'"), std::string::npos) << logText();
}

}  // namespace
}  // namespace pawline

namespace pawline {
namespace {

// A file that can be read but not written, as another user's file, a read-only folder or mount, or a full
// disk leaves it: the saved values are read, changes are kept for the run, the file is left as it was.
TEST_F(IntStoreTest, ReadableFileThatCannotBeWrittenIsReadAndKeptInMemory) {
    struct Case {
        const char* what;
        fs::perms file;
        fs::perms folder;
    };
    const fs::perms all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        {"a read-only file", readOnly, all},
        {"a read-only folder", all,
         readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        IntStore::open(file, log)->setInt("coins", 20);
        fs::permissions(file, c.file);
        fs::permissions(file.parent_path(), c.folder);
        const std::string before = readBytes(file);
        // Permissions do not hold the superuser back: the store is opened as an ordinary user then.
        const pid_t child = fork();
        if (child == 0) {
            if (geteuid() == 0 &&
                (chown(dir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(10);
            Log childLog;
            auto store = IntStore::open(file, childLog);
            if (store->getInt("coins") != 20) _exit(11);
            store->setInt("coins", 40);
            if (store->getInt("coins") != 40) _exit(12);
            if (childLog.entries().size() != 1 ||
                childLog.entries()[0].message.find("the saved progress was read from it") ==
                    std::string::npos)
                _exit(13);
            _exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
        fs::permissions(file.parent_path(), all);
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(queryDirectly(file, "SELECT value FROM prefs WHERE key = 'coins'"), "20");
    }
}

}  // namespace
}  // namespace pawline
