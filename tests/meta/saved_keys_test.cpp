/*
 * Checks how saved integers behave under their keys: what an empty store reads as, how numbered
 * keys are spelled, and what is still there after the store is reopened. The fixture owns an
 * IntStore on a scratch file and lends it to Prefs by raw pointer, so the tests read and write
 * through Prefs and GlobalValues. Prefs must be pointed away from a store before that store is
 * destroyed.
 */
#include "common/saved_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/global_values.h"
#include "platform/core/log.h"
#include "platform/store/int_store.h"
#include "platform/store/prefs.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh store file that Prefs points at.
struct SavedKeysTest : ::testing::Test {
    void SetUp() override {
        fs::remove_all(dir);
        store = IntStore::open(dir / "prefs.db", log);
        Prefs::use(store.get());
    }
    void TearDown() override {
        // Detached first, since the reset destroys the store Prefs still points to.
        Prefs::use(nullptr);
        store.reset();
        fs::remove_all(dir);
    }
    // Unlike SetUp, this keeps the folder, so the new store can only get earlier values from the
    // file.
    void restart() {
        Prefs::use(nullptr);
        store.reset();
        store = IntStore::open(dir / "prefs.db", log);
        Prefs::use(store.get());
    }

    // The process id keeps parallel runs apart; tests within one process share the path, hence the
    // removal in SetUp.
    const fs::path dir = fs::temp_directory_path() / ("pawline_keys_" + std::to_string(::getpid()));
    Log log;
    std::unique_ptr<IntStore> store;
};

TEST_F(SavedKeysTest, FreshInstallReadsDefaults) {
    for (std::string_view key :
         {keys::coins, keys::unlockLevel, keys::currentLevel, keys::loveMode, keys::challangeMode,
          keys::loveLevel, keys::challangeLevel, keys::loveButton, keys::challangeButton, keys::currentDog,
          keys::currentBee, keys::currentHive, keys::music, keys::sound, keys::canShowAd}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Prefs::getInt(key), 0);
    }
    EXPECT_EQ(GlobalValues::SmashLevels(), 1) << "the one key read with a default other than 0";
    EXPECT_EQ(Prefs::getInt(keys::smashLevels), 0) << "the default belongs to the reader, not the store";
    // Comes after all the reads, so it covers SmashLevels() too.
    EXPECT_TRUE(store->all().empty()) << "reading writes nothing";
}

TEST_F(SavedKeysTest, ComposedKeysArePlainDecimal) {
    struct Case {
        std::string key;
        const char* expected;
    };
    for (const Case& c : {Case{keys::dog(3), "dog3"}, Case{keys::hive(12), "hive12"},
                          Case{keys::bee(1), "bee1"}, Case{keys::dog(10), "dog10"}}) {
        EXPECT_EQ(c.key, c.expected);
    }
    Prefs::setInt(keys::dog(1), 1);
    EXPECT_EQ(Prefs::getInt(keys::dog(10)), 0) << "dog1 and dog10 are different keys";
}

TEST_F(SavedKeysTest, ValuesSurviveARestart) {
    Prefs::setInt(keys::coins, 250);
    Prefs::setInt(keys::hive(12), 1);
    GlobalValues::SmashLevels(7);
    EXPECT_EQ(Prefs::getInt(keys::coins), 250) << "read back at once in the same run";
    restart();
    EXPECT_EQ(Prefs::getInt(keys::coins), 250);
    EXPECT_EQ(Prefs::getInt(keys::hive(12)), 1);
    EXPECT_EQ(GlobalValues::SmashLevels(), 7);
    EXPECT_EQ(Prefs::getInt("Coins"), 0) << "keys compare exactly";
}

}  // namespace
}  // namespace pawline
