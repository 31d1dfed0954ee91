#pragma once

#include <string>

namespace pawline {

class GameObject;

/// Why a rescue level just built cannot be played, or "" when it can: its root has no Level, its dog
/// list names no dog holder, a holder has no dog, a dog holder is missing from the list (it would hang
/// in the air), or nothing threatens the dogs (no hive). Messages start with where the problem is.
std::string rescueLevelProblem(const GameObject& level);

}  // namespace pawline
