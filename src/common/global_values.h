#pragma once

namespace pawline {

/// Process-wide values of Vidu Re Rivar and the spin wheel.
class GlobalValues {
public:
    /// The Vidu Re Rivar level reached, counted from 1: reads the saved key, 1 when it was never written.
    static int SmashLevels();
    /// Saves the Vidu Re Rivar level reached.
    static void SmashLevels(int value);

    /// Vidu Re Rivar wins since the spin wheel last reset it; 0 when the process starts.
    static int spinWheelADCounter;
    /// The number of the Vidu Re Rivar level being played; 1 when the process starts.
    static int smashCurrentLevel;
};

}  // namespace pawline
