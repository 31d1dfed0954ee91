/*
 * Keeps the coin balance in the preferences and reads it afresh for each operation, with no cached
 * copy.
 */
#include "common/coin_wallet.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "common/saved_keys.h"
#include "platform/store/prefs.h"

namespace pawline {

int CoinWallet::balance() {
    return std::max(0, Prefs::getInt(keys::coins));
}

// For example, 2147483640 plus 10 is 2147483650 in 64 bits and is held to 2147483647.
int CoinWallet::sum(int balance, int amount) {
    // Summed wide, so the addition itself cannot overflow.
    const int64_t total = static_cast<int64_t>(std::max(0, balance)) + amount;
    return static_cast<int>(std::clamp<int64_t>(total, 0, INT_MAX));
}

int CoinWallet::credit(int amount) {
    const int after = sum(balance(), amount);
    Prefs::setInt(keys::coins, after);
    return after;
}

bool CoinWallet::spend(int price) {
    const int before = balance();
    // A negative price is refused because subtracting it would add coins.
    if (price < 0 || before < price) return false;
    Prefs::setInt(keys::coins, before - price);
    return true;
}

}  // namespace pawline
