#pragma once

#include <string_view>

namespace pawline {

class IntStore;

/// The run's saved integers, reachable from any component: the game reads and writes its progress keys
/// at the point of use through these three operations. The app points it at the store it opened; until
/// then (unit tests of single components) a store kept in memory stands in.
class Prefs {
public:
    /// The store to use from now on; nullptr goes back to the stand-in kept in memory.
    static void use(IntStore* store);
    static IntStore& store();

    /// The stored value, or 0 when the key was never written.
    static int getInt(std::string_view key);
    /// The stored value, or defaultValue when the key was never written.
    static int getInt(std::string_view key, int defaultValue);
    /// Writes at once; later reads in this run and in later runs see the value.
    static void setInt(std::string_view key, int value);

    /// The writes of one scope committed together (a result's coins and level counters): a process killed
    /// in the middle leaves the saved progress as it was before the scope.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        IntStore& store_;
    };
};

}  // namespace pawline
