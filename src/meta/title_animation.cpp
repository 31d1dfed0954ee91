/*
 * Plays an endless pop along the child letters, one sequence per direction. Both keep their place
 * in the counter and size fields, which onEnable resets before starting either.
 */
#include "meta/title_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween_manager.h"

namespace pawline {

void TitleAnimation::fields(FieldVisitor& v) {
    v("size", size);
    v("counter", counter);
    v("repeatTime", repeatTime);
    v("reverse", reverse);
}

int TitleAnimation::letterCount() const {
    return static_cast<int>(gameObject().children().size());
}

void TitleAnimation::onEnable() {
    counter = 0;
    size = letterCount();
    startSequence(reverse ? backward() : forward());
}

void TitleAnimation::scaleLetter(int letter, float to) {
    GameObject* target = letter >= 0 ? gameObject().child(static_cast<size_t>(letter)) : nullptr;
    TweenManager* manager = tweens(world());
    if (target && manager) manager->scale(*target, to, 0.5f);
}

Sequence TitleAnimation::forward() {
    while (true) {
        co_await WaitSeconds{0.05f};
        scaleLetter(counter, 1.3f);
        co_await WaitSeconds{0.2f};
        scaleLetter(counter, 1.0f);
        if (counter < size - 1) {
            ++counter;
        } else {
            co_await WaitSeconds{repeatTime};
            counter = 0;
        }
    }
}

Sequence TitleAnimation::backward() {
    while (true) {
        // Lowered before use because size starts as a count: five letters pop as 4, 3, 2, 1, 0.
        // With no letters it becomes -1, which scaleLetter ignores, and the sequence just rests.
        --size;
        co_await WaitSeconds{0.05f};
        scaleLetter(size, 1.3f);
        co_await WaitSeconds{0.2f};
        scaleLetter(size, 1.0f);
        if (size <= 0) {
            co_await WaitSeconds{repeatTime};
            size = letterCount();
        }
    }
}

}  // namespace pawline
