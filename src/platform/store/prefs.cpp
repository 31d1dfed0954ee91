#include "platform/store/prefs.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/store/int_store.h"

namespace pawline {

namespace {

// Not owned: the store must stay alive until use() replaces or clears it.
IntStore* current = nullptr;

IntStore& standIn() {
    // Declared before the store that keeps a reference to it, so it is destroyed after that store.
    static Log log;
    static std::unique_ptr<IntStore> memory = IntStore::inMemory(log);
    return *memory;
}

}  // namespace

void Prefs::use(IntStore* store) {
    current = store;
}

IntStore& Prefs::store() {
    return current ? *current : standIn();
}

int Prefs::getInt(std::string_view key) {
    return store().getInt(key, 0);
}

int Prefs::getInt(std::string_view key, int defaultValue) {
    return store().getInt(key, defaultValue);
}

void Prefs::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}

// The store is held for the scope, so a change of store in between still commits the one begun.
Prefs::Transaction::Transaction() : store_(store()) {
    store_.begin();
}

Prefs::Transaction::~Transaction() {
    store_.commit();
}

}  // namespace pawline
