#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/log.h"

// SQLite's handles, declared here so that including this header does not pull in sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace pawline {

/// The saved progress: named signed 32-bit integers that outlive the run. Reads come from a cache in memory,
/// so the game may read every frame; writes go to the database file before they return. A damaged or
/// unusable file is reported once in the log and never stops the game. Main thread only.
class IntStore {
public:
    /// Opens (or creates) the store's SQLite file, creating its folder if missing. A damaged file is moved
    /// aside under a dated name and fresh progress started; a file or folder that cannot be written gives a
    /// store kept in memory only, holding what the file has saved when it can still be read. Either way one
    /// error line goes to log. Never throws and never aborts. The store keeps a reference to log, which must
    /// outlive it.
    static std::unique_ptr<IntStore> open(const std::filesystem::path& file, Log& log);
    /// A store kept in memory only (tests, or when the data folder cannot be written).
    static std::unique_ptr<IntStore> inMemory(Log& log);

    ~IntStore();
    IntStore(const IntStore&) = delete;
    IntStore& operator=(const IntStore&) = delete;

    /// The stored value, or defaultValue when the key was never written. Keys compare exactly
    /// (case-sensitive, byte-wise).
    int getInt(std::string_view key, int defaultValue = 0) const;
    /// Writes at once; when it returns, the value survives the process being killed. A write that fails
    /// (disk full, file removed) is logged with its key, and the value is still read back for this run.
    void setInt(std::string_view key, int value);
    /// Every key and value, sorted by key (for the state dump).
    std::map<std::string, int> all() const;

    /// Groups the writes that follow, up to the matching commit(), into one transaction: a process killed
    /// before the commit leaves none of them in the file, one killed after leaves all. Pairs nest; only the
    /// outermost commit writes. Reads see the new values at once, as outside a transaction.
    void begin();
    /// Ends the group begun by the matching begin(). A commit that fails is logged once; the values are
    /// still read back for this run.
    void commit();
    /// Whether writes are being grouped.
    bool inTransaction() const { return depth_ > 0; }

    /// The database file, or an empty path when the store is kept in memory only.
    const std::filesystem::path& file() const { return file_; }

private:
    enum class OpenResult { ok, damaged, unusable };

    struct Value {
        int value;
        // False while the database may hold an older value because the last write of this key failed.
        bool saved;
    };

    explicit IntStore(Log& log) : log_(log) {}

    OpenResult connect(const std::filesystem::path& file, std::string& problem);
    /// Reads the values of a file that cannot be written into this store in memory.
    bool readSaved(const std::filesystem::path& file, std::string& problem);
    OpenResult setUp(std::string& problem);
    void disconnect();
    bool write(std::string_view key, int value, std::string& problem);
    bool exec(const char* sql, std::string& problem);

    Log& log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // std::less<> lets getInt look keys up by string_view without building a string each frame.
    std::map<std::string, Value, std::less<>> cache_;
    int depth_ = 0;
    bool grouped_ = false;  ///< the database holds an open transaction for the outermost begin()
};

}  // namespace pawline
