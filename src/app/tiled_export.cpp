/*
 * Exports the game's templates for the Tiled map editor. Each template is placed alone in the
 * world and drawn on two backgrounds; the two frames give a transparent picture, which is saved as
 * a PNG, added to the tile list and referred to by a template file. The tileset comes after that
 * loop because it needs the full tile list and the largest picture size. A table of component
 * fields is written last. The first failure ends the export, leaving the files already written in
 * place.
 */
#include "app/tiled_export.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/content.h"
#include "platform/content/json_fields.h"
#include "platform/core/game_object.h"
#include "platform/core/prefab.h"
#include "platform/core/world.h"
#include "platform/input/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"

namespace pawline {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int pixelsPerUnit = 32;  // one Tiled tile

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // straight (not premultiplied) alpha
};

// Templates a level never places: the run-long managers and screens of the menus.
bool placeable(const GameObject& root) {
    // The whole tree is searched, since a Canvas may sit on a child, and one match anywhere rules
    // the template out. The length test means a type must have something before "Manager" to be
    // caught by its ending.
    bool ok = true;
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        for (auto& c : o.components()) {
            const std::string type = c->typeName();
            if (type == "Canvas" || type == "RectTransform" ||
                (type.size() > 7 && type.compare(type.size() - 7, 7, "Manager") == 0))
                ok = false;
        }
        for (const GameObject* child : o.children()) walk(*child);
    };
    walk(root);
    return ok;
}

// Enough for text and for attributes in double quotes, which is how the templates below are
// written; a single quote passes unchanged. Going through the input one character at a time keeps
// the & of an added entity from being escaped again.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

bool writeText(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code ec;
    // The result is not looked at here: if the folder can't be made, opening the file fails and
    // that is reported. Binary mode keeps line ends as plain \n on every platform.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

// Every template file under the content folders' Prefabs, as resource paths, sorted.
std::vector<std::string> templatePaths(const Content& content) {
    // The set also merges duplicates, so a template present under two content folders is exported
    // once.
    std::set<std::string> out;
    for (auto& folder : content.folders()) {
        std::error_code ec;
        // A content folder without Prefabs sets ec and is passed over without an error; a failure
        // during the walk ends the walk of that folder only.
        for (auto it = fs::recursive_directory_iterator(folder / "Prefabs", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().extension() != ".json") continue;
            fs::path relative = fs::relative(it->path(), folder, ec);
            // "Prefabs/Walls/Ice.json" becomes "Prefabs/Walls/Ice", with forward slashes on every
            // platform, which is the form the content loader is given.
            relative.replace_extension();
            out.insert(relative.generic_string());
        }
    }
    return {out.begin(), out.end()};
}

}  // namespace

bool TiledExporter::write(const fs::path& dir, std::string& error) {
    RenderTarget& target = renderer_.target();
    const int w = target.width(), h = target.height();
    world_.beginLoading();
    GameObject& eye = world_.createObject("TiledCamera");
    eye.setTag("MainCamera");
    auto camera = std::make_shared<Camera>();
    // The size is half the view's height in units, which makes one unit exactly 32 pixels. A
    // target 640 pixels high gives 640 / 64 = 10, so 20 units fill the 640 pixels.
    camera->orthographicSize = static_cast<float>(h) / (2.0f * pixelsPerUnit);
    eye.attach(camera);
    world_.endLoading();

    // Drawn on black and on white: the two frames give each pixel's colour and how opaque it is.
    auto grab = [&](const Color& background, std::vector<uint32_t>& out) {
        // Both colours are set alike so that the backdrop is one flat colour; the alpha computed
        // from the two frames is right only if the background is known at every pixel.
        camera->backgroundColor = background;
        camera->backgroundBottomColor = background;
        renderer_.drawFrame(world_);
        SDL_Surface* surface = target.softwareSurface();
        out.assign(static_cast<size_t>(w) * h, 0);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // Copied row by row because the pitch, the bytes from one row to the next, can be more
        // than w * 4. Only the converted copy is freed, as the first surface belongs to the
        // target.
        for (int y = 0; y < h; ++y)
            std::copy_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch), w,
                        out.begin() + static_cast<long>(y) * w);
        SDL_FreeSurface(argb);
    };

    json tiles = json::array();
    int tileWidth = 1, tileHeight = 1;
    // Each template, and each scenery template in every other look it may wear (a hazard's look only on
    // that hazard), so a wall of ice looks like ice in Tiled too.
    struct Entry {
        std::string path, look;
        std::shared_ptr<Prefab> prefab;
    };
    std::vector<Entry> entries;
    for (const std::string& path : templatePaths(content_)) {
        std::string why;
        auto prefab = content_.loadPrefab(path, why);
        if (!prefab || !prefab->root()) {
            // A template that doesn't load stops the whole export instead of being left out.
            error = "--export-tiled: " + why;
            return false;
        }
        if (!placeable(*prefab->root())) continue;
        entries.push_back({path, "", prefab});
        const std::string tag = prefab->root()->tag();
        // Only a shape on the root gets other looks. One whose own look is ice gets its plain
        // entry and one entry for each look except ice, lava and water. Templates tagged Lava or
        // Water keep just the plain entry.
        if (const auto* shape = prefab->root()->getComponent<ShapeRenderer>();
            shape && tag != "Lava" && tag != "Water") {
            for (const std::string& look : ShapeRenderer::looks()) {
                const bool hazard = look == "lava" || look == "water";
                if (look == shape->look || hazard) continue;
                entries.push_back({path, look, prefab});
            }
        }
    }
    for (const Entry& entry : entries) {
        const std::string& path = entry.path;
        GameObject& shown = world_.instantiate(*entry.prefab);
        // Set before the still frame and the two shots, so that all of them see the chosen look.
        if (!entry.look.empty()) shown.getComponent<ShapeRenderer>()->look = entry.look;
        // One still frame: templates that pick their look as play begins (a hive's skin) show it.
        world_.frame(0.0f);
        std::vector<uint32_t> black, white;
        grab(Color{0, 0, 0, 1}, black);
        grab(Color{1, 1, 1, 1}, white);
        const ShapeRenderer* shape = shown.getComponent<ShapeRenderer>();
        const BoxCollider2D* box = shown.getComponent<BoxCollider2D>();
        // Hidden as well as destroyed: the frames of the next entry must show that entry alone.
        shown.setActive(false);
        world_.destroy(shown);

        // The picture's extent: a shape's outline, or whatever was drawn, kept centred on the origin.
        // white - black = 255 * (1 - alpha) in each channel.
        auto alphaAt = [&](int i) {
            // Reads the green channel only, as the difference is the same in each. An untouched
            // pixel differs by 255 and gives alpha 0, an opaque one differs by 0 and gives 255,
            // and a pixel of 100 on black and 227 on white gives 128. The clamp absorbs small
            // rounding differences that would leave the range.
            return 255 - std::clamp(static_cast<int>((white[i] >> 8) & 0xff) -
                                        static_cast<int>((black[i] >> 8) & 0xff),
                                    0, 255);
        };
        // The bounds start inside out, so right < left afterwards means that nothing was drawn.
        // Alpha of 8 or less counts as empty, which keeps faint edges from widening the picture.
        // Right and bottom are the last drawn pixels, not one past them.
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alphaAt(y * w + x) > 8) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        const float cx = w / 2.0f, cy = h / 2.0f;
        int pw = 0, ph = 0, x0 = 0, y0 = 0;
        // The outline decides the size even where more or less was drawn. Fewer than three points
        // enclose no area, so such a shape is measured by the cases below.
        if (shape && shape->points.size() >= 3) {
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            for (const Vec2& p : shape->points)
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
                maxY = std::max(maxY, p.y);
            // World y goes up and picture y goes down, so the top edge comes from maxY. In a frame
            // 640 wide, an outline from x = -2 to 3 starts at 320 - 64 = 256 and is 160 pixels
            // wide.
            x0 = static_cast<int>(std::lround(cx + minX * pixelsPerUnit));
            y0 = static_cast<int>(std::lround(cy - maxY * pixelsPerUnit));
            pw = static_cast<int>(std::lround((maxX - minX) * pixelsPerUnit));
            ph = static_cast<int>(std::lround((maxY - minY) * pixelsPerUnit));
        } else if (box && right >= left) {
            // A box's picture is the box: resizing the object in Tiled resizes the box.
            const Vec2 size = box->size();
            pw = static_cast<int>(std::lround(size.x * pixelsPerUnit));
            ph = static_cast<int>(std::lround(size.y * pixelsPerUnit));
            x0 = static_cast<int>(std::lround(cx - size.x * pixelsPerUnit / 2));
            y0 = static_cast<int>(std::lround(cy - size.y * pixelsPerUnit / 2));
        } else if (right >= left) {
            // The larger distance from the centre is used on both sides, so the origin stays in
            // the middle of the picture. With cx = 320, left = 300 and right = 349, the distances
            // are 20 and 30, giving a picture 60 wide that starts at 290. The + 1 covers the last
            // drawn column or row.
            const int hw = static_cast<int>(std::ceil(std::max(cx - left, right + 1 - cx)));
            const int hh = static_cast<int>(std::ceil(std::max(cy - top, bottom + 1 - cy)));
            x0 = static_cast<int>(cx) - hw, y0 = static_cast<int>(cy) - hh, pw = 2 * hw, ph = 2 * hh;
        }
        const std::string name = fs::path(path).filename().string();
        // Shared by the picture and the template file, so their folders mirror each other. The
        // look is appended to keep variants of one template apart: "Walls/Ice" in look "wood"
        // would be "Walls/Ice-wood".
        const std::string relative = fs::path(path).lexically_relative("Prefabs").generic_string() +
                                     (entry.look.empty() ? "" : "-" + entry.look);
        // Only variants carry the property; a plain entry leaves the look to the template itself.
        const std::string properties =
            entry.look.empty() ? ""
                               : "  <properties>\n   <property name=\"ShapeRenderer.look\" value=\"" +
                                     entry.look + "\"/>\n  </properties>\n";
        const fs::path txFile = dir / "templates" / (relative + ".tx");
        // The tileset is referred to from the folder the template file is in, so deeper templates
        // need more steps up: "Walls/Ice" gives "../../pawline.tsj".
        const std::string tilesetFromTx =
            fs::path("pawline.tsj")
                .lexically_relative(fs::path("templates") / fs::path(relative).parent_path())
                .generic_string();
        std::string object;
        if (pw > 0 && ph > 0) {
            SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < ph; ++y) {
                auto* row =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
                for (int x = 0; x < pw; ++x) {
                    const int sx = x0 + x, sy = y0 + y;
                    uint32_t out = 0;
                    // A template larger than the frame keeps its full picture size, and the part
                    // outside the frame stays transparent.
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                        const uint32_t b = black[sy * w + sx];
                        // The colour drawn over black is the colour times alpha.
                        const int alpha = alphaAt(sy * w + sx);
                        if (alpha > 0) {
                            // Divides the alpha back out, rounding to nearest by adding half the
                            // divisor: 100 at alpha 128 gives (25500 + 64) / 128 = 199. The limit
                            // of 255 keeps a rounding excess from spilling into the neighbouring
                            // channel, and the test above prevents a division by zero.
                            auto channel = [&](int shift) {
                                return static_cast<uint32_t>(std::min(
                                    255,
                                    ((static_cast<int>((b >> shift) & 0xff)) * 255 + alpha / 2) / alpha));
                            };
                            out = static_cast<uint32_t>(alpha) << 24 | channel(16) << 16 | channel(8) << 8 |
                                  channel(0);
                        }
                    }
                    row[x] = out;
                }
            }
            const fs::path png = dir / "sprites" / (relative + ".png");
            std::error_code ec;
            fs::create_directories(png.parent_path(), ec);
            const bool saved = IMG_SavePNG(picture, png.string().c_str()) == 0;
            SDL_FreeSurface(picture);
            if (!saved) {
                error = "cannot write " + png.string();
                return false;
            }
            // Ids follow the tile list, so entries without a picture leave no gap. In the template
            // file the tile is id + 1, because the tileset's firstgid is 1.
            const int id = static_cast<int>(tiles.size());
            // The type is the template's path, the same for all its looks; only the property in
            // the template file tells a variant apart.
            tiles.push_back({{"id", id},
                             {"image", "sprites/" + relative + ".png"},
                             {"imagewidth", pw},
                             {"imageheight", ph},
                             {"type", path}});
            tileWidth = std::max(tileWidth, pw);
            tileHeight = std::max(tileHeight, ph);
            object = " <tileset firstgid=\"1\" source=\"" + tilesetFromTx + "\"/>\n <object name=\"" +
                     xmlEscape(name) + "\" type=\"" + xmlEscape(path) + "\" gid=\"" + std::to_string(id + 1) +
                     "\" width=\"" + std::to_string(pw) + "\" height=\"" + std::to_string(ph) + "\"" +
                     (properties.empty() ? "/>\n" : ">\n" + properties + " </object>\n");
        } else if (box) {
            object = " <object name=\"" + xmlEscape(name) + "\" type=\"" + xmlEscape(path) + "\" width=\"" +
                     std::to_string(std::lround(box->size().x * pixelsPerUnit)) + "\" height=\"" +
                     std::to_string(std::lround(box->size().y * pixelsPerUnit)) + "\"/>\n";
        } else {
            object = " <object name=\"" + xmlEscape(name) + "\" type=\"" + xmlEscape(path) +
                     "\">\n  <point/>\n </object>\n";
        }
        if (!writeText(txFile,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<template>\n" + object + "</template>\n",
                       error))
            return false;
    }
    world_.destroy(eye);

    // Zero columns is how Tiled marks a tileset made of separate images rather than one sheet. The
    // tile width and height are therefore the largest found among the pictures.
    const json tileset = {{"type", "tileset"},
                          {"version", "1.8"},
                          {"tiledversion", "1.8.2"},
                          {"name", "pawline"},
                          {"tilewidth", tileWidth},
                          {"tileheight", tileHeight},
                          {"tilecount", tiles.size()},
                          {"columns", 0},
                          {"margin", 0},
                          {"spacing", 0},
                          {"grid", {{"orientation", "orthogonal"}, {"width", 1}, {"height", 1}}},
                          {"tiles", tiles}};
    if (!writeText(dir / "pawline.tsj", tileset.dump(1) + "\n", error)) return false;

    // The fields of every component type and the kind of value each holds, for tools that check maps.
    json schema = json::object();
    // On an object, as every component is when its fields are read, but an inactive one: nothing wakes.
    world_.beginLoading();
    GameObject& holder = world_.createObject("SchemaHolder");
    holder.setActive(false);
    for (const std::string& type : content_.components().names()) {
        auto component = content_.components().create(type);
        // A registered name that yields no component is left out of the table.
        if (!component) continue;
        holder.attach(component);
        json fields;
        JsonFieldWriter writer(fields);
        // The writer stores the new component's values as JSON, and only their kinds are kept: a
        // text field becomes "string", whole and fractional numbers both become "number". A
        // component that writes no fields gets an empty object.
        component->fields(writer);
        json kinds = json::object();
        for (auto& [field, value] : fields.items()) kinds[field] = value.type_name();
        schema[type] = kinds;
    }
    world_.endLoading();
    world_.destroy(holder);
    return writeText(dir / "components.json", schema.dump(1) + "\n", error);
}

}  // namespace pawline
