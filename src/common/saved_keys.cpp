#include "common/saved_keys.h"

namespace pawline::keys {

// std::to_string gives plain decimal: no leading zeros, no separators, whatever the locale.
std::string dog(int index) {
    return "dog" + std::to_string(index);
}

std::string bee(int index) {
    return "bee" + std::to_string(index);
}

std::string hive(int index) {
    return "hive" + std::to_string(index);
}

}  // namespace pawline::keys
