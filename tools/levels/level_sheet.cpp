// level_sheet: composes screenshots of levels into one contact sheet, so a designer sees a whole set at
// once. Each thumbnail sits on a card with its label, rows wrap after a number of columns, and a row
// title starts each set.
//
//   level_sheet OUT.png COLUMNS THUMB_WIDTH THUMB_HEIGHT [--title TEXT] [LABEL PNG]... [--title TEXT] ...
//
// A screenshot that cannot be read leaves its card empty with the label in red, and the sheet is still
// written; the exit status is 1 then, 2 for a wrong command line.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/offscreen_target.h"
#include "platform/render/paint.h"
#include "platform/render/painter.h"
#include "platform/render/text_cache.h"

using namespace pawline;

namespace {

struct Card {
    std::string label;
    std::string png;
    bool title = false;
};

int toInt(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end && *end == '\0' && v > 0 && v < 4096 ? static_cast<int>(v) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(
            stderr,
            "usage: level_sheet OUT.png COLUMNS THUMB_WIDTH THUMB_HEIGHT [--title TEXT] [LABEL PNG]...\n");
        return 2;
    }
    const std::string out = argv[1];
    const int columns = toInt(argv[2]), thumbW = toInt(argv[3]), thumbH = toInt(argv[4]);
    if (columns < 0 || thumbW < 0 || thumbH < 0) {
        std::fprintf(stderr, "level_sheet: COLUMNS, THUMB_WIDTH and THUMB_HEIGHT must be positive numbers\n");
        return 2;
    }
    std::vector<Card> cards;
    for (int i = 5; i < argc; i += 2) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "level_sheet: '%s' has no pair\n", argv[i]);
            return 2;
        }
        if (std::string(argv[i]) == "--title")
            cards.push_back({argv[i + 1], "", true});
        else
            cards.push_back({argv[i], argv[i + 1], false});
    }

    // Lay out: a title takes a row of its own; cards fill rows of `columns`.
    const int gap = 14, labelH = 26, titleH = 40, margin = 20;
    const int cardW = thumbW + 12, cardH = thumbH + 12 + labelH;
    struct Placed {
        const Card* card;
        int x, y;
    };
    std::vector<Placed> placed;
    int y = margin, column = 0;
    for (const Card& c : cards) {
        if (c.title) {
            if (column > 0) y += cardH + gap, column = 0;
            placed.push_back({&c, margin, y});
            y += titleH;
            continue;
        }
        placed.push_back({&c, margin + column * (cardW + gap), y});
        if (++column == columns) y += cardH + gap, column = 0;
    }
    if (column > 0) y += cardH + gap;
    const int width = margin * 2 + columns * cardW + (columns - 1) * gap;
    const int height = std::max(y + margin - gap, 100);

    std::string error;
    auto target = OffscreenTarget::create(width, height, error);
    if (!target) {
        std::fprintf(stderr, "level_sheet: %s\n", error.c_str());
        return 1;
    }
    Painter painter(target->renderer());
    target->beginFrame();
    painter.begin(width, height);
    // Local coordinates: pixels from the top-left, y up as the painter expects.
    painter.setTransform(Affine{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(height)});
    auto at = [&](float px, float py) { return Vec2{px, static_cast<float>(height) - py}; };
    const float h = static_cast<float>(height);
    painter.fillRect(at(width / 2.0f, h / 2), {width / 2.0f, h / 2},
                     Paint::linear(at(0, 0), rgb(255, 236, 200), at(0, h), rgb(255, 214, 170)));

    int failures = 0;
    TextStyle labelStyle;
    labelStyle.pixelSize = 16;
    labelStyle.bold = true;
    TextStyle titleStyle;
    titleStyle.pixelSize = 26;
    titleStyle.bold = true;
    titleStyle.outlinePixels = 2;
    for (const Placed& p : placed) {
        const float x0 = static_cast<float>(p.x), y0 = static_cast<float>(p.y);
        if (p.card->title) {
            painter.drawText(p.card->label, titleStyle, at(x0, y0 + 4), 1.0f, Color{}, rgb(196, 96, 40));
            continue;
        }
        const Vec2 centre = at(x0 + cardW / 2.0f, y0 + cardH / 2.0f);
        painter.fillRoundedRect(centre + Vec2{0, -3}, {cardW / 2.0f, cardH / 2.0f}, 10,
                                withAlpha(rgb(120, 60, 20), 0.25f));
        painter.fillRoundedRect(centre, {cardW / 2.0f, cardH / 2.0f}, 10, Color{});
        painter.strokeRoundedRect(centre, {cardW / 2.0f, cardH / 2.0f}, 10, 2, rgb(226, 150, 90));
        bool shown = false;
        if (SDL_Surface* image = IMG_Load(p.card->png.c_str())) {
            if (SDL_Texture* texture = SDL_CreateTextureFromSurface(target->renderer(), image)) {
                painter.drawTexture(texture, at(x0 + 6, y0 + 6 + thumbH), at(x0 + 6 + thumbW, y0 + 6),
                                    Color{});
                painter.flush();
                SDL_DestroyTexture(texture);
                shown = true;
            }
            SDL_FreeSurface(image);
        }
        if (!shown) {
            std::fprintf(stderr, "level_sheet: cannot read %s: %s\n", p.card->png.c_str(), IMG_GetError());
            ++failures;
        }
        int tw = 0, th = 0;
        painter.text().measure(p.card->label, labelStyle, tw, th);
        painter.drawText(p.card->label, labelStyle, at(x0 + (cardW - tw) / 2.0f, y0 + thumbH + 10), 1.0f,
                         shown ? rgb(110, 60, 30) : rgb(220, 40, 40), Color{});
    }
    painter.flush();
    if (!target->saveScreenshot(out, error)) {
        std::fprintf(stderr, "level_sheet: %s\n", error.c_str());
        return 1;
    }
    return failures ? 1 : 0;
}
