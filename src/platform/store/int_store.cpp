#include "platform/store/int_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <system_error>

#include "platform/store/saved_files.h"

namespace pawline {

namespace {

namespace fs = std::filesystem;

// Another program holding the file (a second copy of the game, an sqlite3 shell) may make a write wait;
// a short wait rides out a brief lock without freezing the frame for long.
constexpr int busyTimeoutMs = 250;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Errors that say the file's contents are bad, as opposed to the file being out of reach (locked, read-only,
// missing folder, disk full): only the first kind is worth moving the player's file aside for.
bool meansDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR:  // a table or index of another shape where ours should be
            return true;
        default:
            return false;
    }
}

// SQLite's integrity report spreads over several lines; the log gets one line, short enough to read.
std::string oneLine(std::string text) {
    constexpr size_t maxLength = 200;
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > maxLength) text = text.substr(0, maxLength) + "...";
    return text;
}

std::string localTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Moves file to file.damaged-<date>-<time>, where the player or a developer can still look at it. SQLite
// removes its own log files on close when it can; any it left (a log it could not fold back, a hot rollback
// journal) must go too, or SQLite would replay them onto the fresh file.
bool moveAside(const fs::path& file, fs::path& moved, std::error_code& error) {
    static constexpr std::string_view companions[] = {"-wal", "-shm", "-journal"};
    const std::string base = ".damaged-" + localTimeStamp();
    moved = withSuffix(file, base);
    std::error_code ignored;
    for (int n = 2; fs::exists(moved, ignored) || fs::exists(withSuffix(moved, "-wal"), ignored); ++n) {
        moved = withSuffix(file, base + "-" + std::to_string(n));
    }
    fs::rename(file, moved, error);
    if (error) return false;
    for (std::string_view companion : companions) {
        const fs::path from = withSuffix(file, companion);
        if (!fs::exists(from, ignored)) continue;
        fs::rename(from, withSuffix(moved, companion), error);
        if (error) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<IntStore> IntStore::open(const fs::path& file, Log& log) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        log.error("Saved progress: cannot create the folder " + quoted(file.parent_path()) + " (" +
                  error.message() + "); progress is kept in memory only for this run");
        return inMemory(log);
    }

    std::unique_ptr<IntStore> store(new IntStore(log));
    std::string problem;
    switch (store->connect(file, problem)) {
        case OpenResult::ok:
            return store;
        case OpenResult::unusable: {
            // A file that cannot be written (read-only, on a full disk or a read-only mount) may still be
            // read: the player goes on from what was saved, and this run's changes stay in memory.
            auto memory = inMemory(log);
            std::string readProblem;
            if (memory->readSaved(file, readProblem)) {
                log.error("Saved progress: cannot write to " + quoted(file) + " (" + problem +
                          "); the saved progress was read from it, and progress is kept in memory only for "
                          "this run");
            } else {
                log.error("Saved progress: cannot use " + quoted(file) + " (" + problem +
                          "); progress is kept in memory only for this run");
            }
            return memory;
        }
        case OpenResult::damaged:
            break;
    }

    fs::path moved;
    if (!moveAside(file, moved, error)) {
        log.error("Saved progress: " + quoted(file) + " is damaged (" + problem +
                  ") and could not be moved aside (" + error.message() +
                  "); progress is kept in memory only for this run");
        return inMemory(log);
    }
    std::string freshProblem;
    if (store->connect(file, freshProblem) != OpenResult::ok) {
        log.error("Saved progress: " + quoted(file) + " was damaged (" + problem + ") and moved to " +
                  quoted(moved) + ", but a fresh file could not be started (" + freshProblem +
                  "); progress is kept in memory only for this run");
        return inMemory(log);
    }
    log.error("Saved progress: " + quoted(file) + " was damaged (" + problem + "); moved it to " +
              quoted(moved) + " and started fresh progress");
    return store;
}

std::unique_ptr<IntStore> IntStore::inMemory(Log& log) {
    return std::unique_ptr<IntStore>(new IntStore(log));
}

IntStore::~IntStore() {
    disconnect();
}

int IntStore::getInt(std::string_view key, int defaultValue) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? defaultValue : it->second.value;
}

void IntStore::setInt(std::string_view key, int value) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(key), Value{value, true}).first;
    } else if (it->second.value == value && it->second.saved) {
        return;  // the database already holds it: spare the disk a write
    }
    it->second.value = value;
    if (db_ == nullptr) return;

    std::string problem;
    const bool written = write(key, value, problem);
    // One line when a key's writes start failing rather than one per write: a coin count-up writes the
    // same key every physics step, and a full disk would bury the log.
    if (!written && it->second.saved) {
        log_.error("Saved progress: cannot write key '" + std::string(key) + "' to " + quoted(file_) + " (" +
                   problem + "); its value is kept for this run only");
    }
    it->second.saved = written;
    if (written) persistSavedFiles();
}

void IntStore::begin() {
    if (depth_++ > 0 || db_ == nullptr) return;
    // IMMEDIATE takes the write lock now, so the first write inside cannot fail on a busy file.
    std::string problem;
    grouped_ = exec("BEGIN IMMEDIATE", problem);
    if (!grouped_) {
        log_.error("Saved progress: cannot start a transaction in " + quoted(file_) + " (" + problem +
                   "); the writes that follow are saved one by one");
    }
}

void IntStore::commit() {
    if (depth_ == 0 || --depth_ > 0 || !grouped_) return;
    grouped_ = false;
    std::string problem;
    if (exec("COMMIT", problem)) return;
    log_.error("Saved progress: cannot commit to " + quoted(file_) + " (" + problem +
               "); the last changes are kept for this run only");
    std::string ignored;
    exec("ROLLBACK", ignored);
    // The file holds none of the group; later writes of those keys must reach it again.
    for (auto& [key, entry] : cache_) entry.saved = false;
}

bool IntStore::exec(const char* sql, std::string& problem) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    problem = sqlite3_errmsg(db_);
    return false;
}

std::map<std::string, int> IntStore::all() const {
    std::map<std::string, int> result;
    for (const auto& [key, entry] : cache_) result.emplace(key, entry.value);
    return result;
}

bool IntStore::readSaved(const fs::path& file, std::string& problem) {
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) return false;
    // Read-only first, which still sees commits left in a write-ahead log; where SQLite cannot make the
    // log's index beside the file either (a read-only folder or mount), as an immutable file.
    // The path goes into a URI: the characters that mean something there are written as escapes.
    std::string escaped;
    for (const char c : file.string()) {
        if (c == '?' || c == '#' || c == '%')
            escaped += c == '?' ? "%3F" : c == '#' ? "%23" : "%25";
        else
            escaped += c;
    }
    for (const char* how : {"", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string address = "file:" + escaped + how;
        int code = sqlite3_open_v2(address.c_str(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::map<std::string, Value, std::less<>> values;
        sqlite3_stmt* select = nullptr;
        if (code == SQLITE_OK)
            code = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
        if (code == SQLITE_OK) {
            while ((code = sqlite3_step(select)) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
                if (key == nullptr) continue;
                const sqlite3_int64 value =
                    std::clamp<sqlite3_int64>(sqlite3_column_int64(select, 1), INT_MIN, INT_MAX);
                values[std::string(key, sqlite3_column_bytes(select, 0))] =
                    Value{static_cast<int>(value), true};
            }
            if (code == SQLITE_DONE) code = SQLITE_OK;
        }
        if (code != SQLITE_OK) problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
        if (code == SQLITE_OK) {
            cache_ = std::move(values);
            return true;
        }
    }
    return false;
}

IntStore::OpenResult IntStore::connect(const fs::path& file, std::string& problem) {
    disconnect();
    cache_.clear();
    // NOMUTEX: the store belongs to the main thread, so SQLite's own locking would be wasted work.
    const int code = sqlite3_open_v2(
        file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    OpenResult result = OpenResult::unusable;
    if (code != SQLITE_OK) {
        problem = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    } else if (sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite quietly opens a write-protected file read-only; every write would then fail later.
        problem = "the file is read-only";
    } else {
        result = setUp(problem);
    }
    if (result != OpenResult::ok) {
        disconnect();
        cache_.clear();
        return result;
    }
    file_ = file;
    return OpenResult::ok;
}

IntStore::OpenResult IntStore::setUp(std::string& problem) {
    auto failed = [&] {
        problem = sqlite3_errmsg(db_);
        return meansDamaged(sqlite3_extended_errcode(db_)) ? OpenResult::damaged : OpenResult::unusable;
    };
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    // Checked at every start: the file is tiny, so a full pass over it costs little, and it is the moment
    // when moving a bad file aside loses nothing the player did this run. The steps up to the switch to the
    // write-ahead log change nothing in a file that fails them, so a file moved aside is kept as found.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return failed();
    const int checkCode = sqlite3_step(check);
    std::string verdict;
    if (checkCode == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (checkCode != SQLITE_ROW) return failed();
    if (verdict != "ok") {
        problem = "integrity check: " + oneLine(verdict);
        return OpenResult::damaged;
    }

    // BINARY keys so that "coins" and "Coins" stay two keys; WITHOUT ROWID keeps the table one b-tree
    // ordered by key, as every lookup is by key.
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS prefs("
                     "key TEXT COLLATE BINARY PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed();
    }
    // Prepared once and reused for every write; keys only ever travel as bound parameters.
    if (sqlite3_prepare_v3(db_,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
        return failed();
    }

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        return failed();
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (key == nullptr) continue;
        // Another program may have stored a wider number; bring it into our 32-bit range.
        const sqlite3_int64 value =
            std::clamp<sqlite3_int64>(sqlite3_column_int64(select, 1), INT_MIN, INT_MAX);
        cache_[std::string(key, sqlite3_column_bytes(select, 0))] = Value{static_cast<int>(value), true};
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) return failed();

    // Durability: with a write-ahead log, a commit has been handed to the operating system when the write
    // returns, so killing the process (crash, kill -9, the phone closing the app) cannot lose it, and
    // synchronous=NORMAL is enough for that. Only a power cut can lose the last commits (the file stays
    // consistent); FULL would guard against that too at one flush to disk per write, which a coin
    // count-up writing every physics step on the main thread cannot afford. Some file systems cannot hold
    // a write-ahead log; SQLite then keeps its rollback journal, which is just as safe, so the mode that
    // comes back is not checked.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();
    return OpenResult::ok;
}

void IntStore::disconnect() {
    if (grouped_) {
        std::string problem;
        exec("COMMIT", problem);
        grouped_ = false;
    }
    depth_ = 0;
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    // The last connection to close folds the write-ahead log back into the file and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    file_.clear();
}

bool IntStore::write(std::string_view key, int value, std::string& problem) {
    // SQLITE_STATIC: the key's bytes are only read during the step below.
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    const int code = sqlite3_step(upsert_);
    if (code != SQLITE_DONE) problem = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (code != SQLITE_DONE) return false;

    // A file deleted or renamed under the running game takes writes without complaint, into an inode
    // that nobody will open again; ask SQLite whether that happened so the loss is at least reported.
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0) {
        problem = "the file was removed or renamed while the game was running";
        return false;
    }
    return true;
}

}  // namespace pawline
