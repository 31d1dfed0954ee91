#pragma once

namespace pawline {

/// The player's coin balance, saved under "coins". Every credit and every charge goes through here, so
/// the balance stays between 0 and the largest 32-bit number: a win near the top stops at the top
/// instead of wrapping negative, and a damaged store's negative balance reads as 0.
class CoinWallet {
public:
    /// The saved balance, never below 0.
    static int balance();
    /// balance + amount held within 0 .. INT_MAX (amount may be negative).
    static int sum(int balance, int amount);
    /// Adds amount to the saved balance; the new balance.
    static int credit(int amount);
    /// Takes price from the saved balance when it covers it; false (nothing taken) when it does not.
    static bool spend(int price);
};

}  // namespace pawline
