// The game killed with SIGKILL at random moments while a player wins level after level (session_player.cpp,
// a second process): whenever it dies, the saved progress must be whole, its coins must match the levels
// it records as won (a level paid once, never paid without being recorded nor recorded without being
// paid), and nothing saved may go back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "support/piped_child.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

struct Saved {
    std::string integrity;
    int level = 0;
    int coins = 0;
};

// Read through SQLite itself, as another program would find the file.
Saved readSaved(const fs::path& file) {
    Saved saved;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        saved.integrity = "cannot open";
        sqlite3_close(db);
        return saved;
    }
    auto query = [&](const char* sql, auto&& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        }
        sqlite3_finalize(statement);
    };
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        saved.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    query("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (key == "CurrentLevel") saved.level = sqlite3_column_int(s, 1);
        if (key == "coins") saved.coins = sqlite3_column_int(s, 1);
    });
    sqlite3_close(db);
    return saved;
}

// The player process; its standard output is read through a pipe.
struct Player : testing_support::PipedChild {
    Player(const fs::path& dataDir, int wins)
        : PipedChild(PAWLINE_SESSION_PLAYER, {dataDir.string(), std::to_string(wins)}) {}
};

TEST(KillTest, ProgressSurvivesAKillAtAnyMomentWholeAndPaidOnce) {
    const fs::path root = fs::temp_directory_path() / ("pawline_kill_" + std::to_string(::getpid()));
    fs::remove_all(root);
    constexpr int winsPerRun = 2;
    constexpr int runsPerTrial = 2;

    // A session that is not killed gives the coins saved with each level.
    std::map<int, int> coinsAt{{0, 0}};
    const auto start = std::chrono::steady_clock::now();
    {
        Player player(root / "reference", winsPerRun * runsPerTrial);
        int level = 0, coins = 0;
        while (player.output && std::fscanf(player.output, "won %d %d\n", &level, &coins) == 2)
            coinsAt[level] = coins;
        const int status = player.wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ASSERT_EQ(coinsAt.size(), static_cast<size_t>(winsPerRun * runsPerTrial + 1));
    for (auto [level, coins] : coinsAt) {
        if (level > 0) {
            EXPECT_GT(coins, coinsAt[level - 1]) << "level " << level << " paid nothing";
        }
    }
    // Kills fall anywhere in a run: starting up, playing, winning, loading the next level.
    const double runSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runsPerTrial;

    const char* trialsText = std::getenv("PAWLINE_KILL_TRIALS");
    const int trials = trialsText ? std::atoi(trialsText) : 24;
    std::mt19937 random(19);
    std::uniform_real_distribution<double> moment(0.0, runSeconds);
    int killedMidRun = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const fs::path dir = root / std::to_string(trial);
        Saved before;
        for (int run = 0; run < runsPerTrial; ++run) {
            const double after = moment(random);
            SCOPED_TRACE("trial " + std::to_string(trial) + ", run " + std::to_string(run) +
                         ", killed after " + std::to_string(after) + " s");
            {
                Player player(dir, winsPerRun);
                std::this_thread::sleep_for(std::chrono::duration<double>(after));
                // The destructor kills it, if it still runs.
                killedMidRun += waitpid(player.pid, nullptr, WNOHANG) == 0 ? 1 : 0;
            }
            if (!fs::exists(dir / "prefs.db")) continue;  // killed before the store was made
            const Saved saved = readSaved(dir / "prefs.db");
            ASSERT_EQ(saved.integrity, "ok");
            ASSERT_TRUE(coinsAt.count(saved.level)) << "level " << saved.level;
            EXPECT_EQ(saved.coins, coinsAt[saved.level]) << "level " << saved.level;
            EXPECT_GE(saved.level, before.level);
            EXPECT_GE(saved.coins, before.coins);
            before = saved;
        }
    }
    // Most kills must land while the game runs, or the test proves nothing.
    EXPECT_GT(killedMidRun, trials * runsPerTrial / 2);
    fs::remove_all(root);
}

}  // namespace
}  // namespace pawline
