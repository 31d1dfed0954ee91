#pragma once

#include "platform/core/component.h"
#include "platform/core/prefab.h"

namespace pawline {

/// A beehive. Once play has begun it releases its bees one at a time, at intervals of genDelay give or
/// take half a second, and shows the hive skin the player chose in the store.
class BeeCellular : public ComponentOf<BeeCellular> {
public:
    const char* typeName() const override { return "BeeCellular"; }
    void fields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    /// Releases one bee now, close to the hive.
    void CreateNewBee();

    int beeTotalInCell = 3;
    float genDelay = 1.0f;
    float currentGenDelay = 0.0f;
    float genTimer = 0.0f;
    int currentBeeTotal = 0;
    AssetRef<Prefab> beeTemplate;
};

}  // namespace pawline
