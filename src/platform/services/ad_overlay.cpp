/*
 * Draws the simulated network's ads as ordinary UI objects under one canvas root, with a safe-area
 * node for the banners, a full-screen layer and an inspector panel. The root and its fixed nodes
 * are built once by the constructor, while creatives are built from the ad or banner view at hand.
 * Button presses go out as calls on the network, and update() reads the network's state back to
 * move, fill, show, hide or replace the drawing. Nodes are held by weak pointers and locked at
 * each use, so a node the world has destroyed is skipped.
 */
#include "platform/services/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/screen.h"
#include "platform/services/ad_network_simulation.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace pawline {

namespace {

constexpr Color ink{0.25f, 0.16f, 0.3f, 1.0f};
constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
// Also the colour of the disc inside the countdown ring, which has to match what lies behind the
// ring to look like a hole.
constexpr Color backdrop{0.13f, 0.11f, 0.24f, 0.97f};
constexpr Color badgeYellow{1.0f, 0.79f, 0.2f, 1.0f};
constexpr Color sky{0.56f, 0.83f, 0.97f, 1.0f};
constexpr Color grass{0.47f, 0.78f, 0.33f, 1.0f};
constexpr Color softText{0.42f, 0.36f, 0.5f, 1.0f};

/// One fictional advertiser's creative.
struct Creative {
    // Headline and body are replaced by fixed texts for test units; the hero, the action label and
    // the colour are used either way.
    const char* headline;
    const char* body;
    // A sprite name, drawn in the large picture and as the icon of the small banner.
    const char* hero;
    const char* action;
    // Fills the picture's background, or the plate behind the small banner's icon.
    Color backdropTop;
};

// creativeFor takes its modulus from this array's size, so an added entry joins the rotation by
// itself and shifts which creative a given serial gets.
const Creative creatives[] = {
    {"Puppy Park Rescue",
     "Draw, bounce and save the pups!",
     "dog/3",
     "Play now",
     {0.56f, 0.83f, 0.97f, 1.0f}},
    {"Honey Hive Tycoon", "Build the busiest hive in town.", "hive/2", "Install", {1.0f, 0.86f, 0.55f, 1.0f}},
    {"Coin Cascade", "Tap, drop and collect them all!", "coin", "Get it", {0.78f, 0.7f, 0.98f, 1.0f}},
};

// Compares the whole unit text with the four published ids. A medium rectangle has no id of its
// own here, so it counts as a test when it uses the banner's.
bool isTest(const std::string& unit) {
    return unit == adTestUnits::banner || unit == adTestUnits::interstitial ||
           unit == adTestUnits::rewarded || unit == adTestUnits::appOpen;
}

// Serials wrap around the table: with three creatives, serial 4 gives 4 % 3 = 1, the second entry.
// The cast to an unsigned type before the modulo keeps the index inside the array even for a
// negative number.
const Creative& creativeFor(int serial) {
    return creatives[static_cast<size_t>(serial) % (sizeof(creatives) / sizeof(creatives[0]))];
}

// Anchors are fractions of the parent and position is an offset from them. Where the two anchors
// differ on an axis, size is added to the span between them, which is why callers pass negative
// widths: -40 across a 330 wide panel leaves 290.
GameObject& node(World& world, const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 pivot, Vec2 position, Vec2 size) {
    GameObject& o = world.createObject(name, parent);
    auto& rect = o.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

GameObject& centred(World& world, const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    return node(world, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

GameObject& stretched(World& world, const std::string& name, GameObject* parent) {
    GameObject& o = world.createObject(name, parent);
    o.addComponent<RectTransform>().stretch();
    return o;
}

// Decorations keep catches false so that a press passes through them to the button or panel they
// lie on; panels and button faces pass true.
UIImage& image(GameObject& o, const std::string& sprite, Color color = white, bool catches = false) {
    auto& img = o.addComponent<UIImage>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = catches;
    return img;
}

// Sets no sprite, unlike image(), so the node is a plain coloured shape with rounded corners.
UIImage& plate(GameObject& o, Color color, float corner, bool catches = false) {
    auto& img = o.addComponent<UIImage>();
    img.color = color;
    img.cornerRadius = corner;
    img.raycastTarget = catches;
    return img;
}

UIText& label(GameObject& o, const std::string& text, float size, Color color, const std::string& alignment,
              bool bold = true) {
    auto& t = o.addComponent<UIText>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    return t;
}

/// The little yellow "Ad" badge every ad carries.
void adBadge(World& world, GameObject* parent, Vec2 anchor, Vec2 position, float height) {
    // The one anchor serves as both anchors and as the pivot, so the badge's own corner is pinned
    // and position is its inset: anchor {0, 1} with {8, -8} puts it 8 units right and 8 down from
    // the parent's top left corner.
    GameObject& badge =
        node(world, "AdBadge", parent, anchor, anchor, anchor, position, {height * 1.6f, height});
    plate(badge, badgeYellow, height * 0.3f);
    GameObject& text = stretched(world, "Label", &badge);
    label(text, "Ad", height * 0.62f, ink, "middleCenter");
}

/// A little sunny scene with the advertiser's hero, as the creatives' picture.
void illustration(World& world, GameObject* parent, const Creative& c, Vec2 size) {
    // Everything below is sized in fractions of the given size, so one routine serves the 280x140
    // and 288x230 pictures. The nodes are created from back to front.
    GameObject& art = centred(world, "Picture", parent, {0.0f, 0.0f}, size);
    plate(art, c.backdropTop, 10.0f);
    GameObject& hills = node(world, "Hills", &art, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                             {0.0f, size.y * 0.38f});
    image(hills, "hills", white);
    GameObject& ground = node(world, "Ground", &art, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                              {0.0f, size.y * 0.16f});
    plate(ground, grass, 8.0f);
    // Width and height both come from the picture's height, so the sun stays square whatever the
    // picture's proportions; the hero and the sparkles do the same.
    GameObject& sun = node(world, "Sun", &art, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                           {-size.y * 0.06f, -size.y * 0.06f}, {size.y * 0.28f, size.y * 0.28f});
    image(sun, "sun");
    GameObject& cloud = node(world, "Cloud", &art, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f},
                             {size.x * 0.06f, -size.y * 0.1f}, {size.y * 0.36f, size.y * 0.22f});
    image(cloud, "cloud");
    GameObject& hero =
        centred(world, "Hero", &art, {0.0f, -size.y * 0.04f}, {size.y * 0.58f, size.y * 0.58f});
    image(hero, c.hero);
    // Two stars and a coin around the hero.
    const struct {
        const char* name;
        const char* sprite;
        Vec2 at;  ///< fractions of the picture's size from its centre
        float size;
    } sparkles[] = {{"StarLeft", "star", {-0.33f, 0.1f}, 0.15f},
                    {"StarRight", "star", {0.33f, -0.02f}, 0.12f},
                    {"Coin", "coin", {-0.22f, -0.2f}, 0.13f}};
    for (const auto& s : sparkles) {
        // Offsets scale with width and height separately, the size with height alone: in a 280x140
        // picture StarLeft sits 92.4 left of the centre and 14 above it, 21 units across.
        GameObject& o = centred(world, s.name, &art, {s.at.x * size.x, s.at.y * size.y},
                                {s.size * size.y, s.size * size.y});
        image(o, s.sprite);
    }
}

}  // namespace

// Keeps references to both arguments, and the button listeners made later capture this object, so
// the world and the network must stay alive as long as the overlay is in use.
AdOverlay::AdOverlay(World& world, AdNetworkSimulation& network) : world_(world), network_(network) {
    build();
}

AdOverlay::~AdOverlay() = default;

// Gives nullptr once the world has destroyed the root; the overlay does not keep it alive, so
// callers should not store the pointer.
GameObject* AdOverlay::root() const {
    return root_.lock().get();
}

void AdOverlay::build() {
    GameObject& root = world_.createObject("AdNetworkSimulation");
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {canvasWidth, 640.0f};
    canvas.matchWidthOrHeight = 0.0f;
    canvas.sortingOrder = sortingOrder;
    // Ads outlast a scene change, so the root and the nodes under it must not go away with the
    // scene that was current when they were built.
    world_.dontDestroyOnLoad(root);
    root_ = root.weak_from_this();

    // Parent of the banners only. fitSafeArea() moves its anchors, and the banners follow because
    // they are anchored to its edges.
    GameObject& safe = stretched(world_, "SafeArea", &root);
    safeArea_ = safe.weak_from_this();

    // Full-screen ads: the whole screen is covered and catches every touch; the controls keep inside the
    // safe area.
    GameObject& full = stretched(world_, "FullScreen", &root);
    fullScreen_ = full.weak_from_this();
    // showFullScreen() recognises this child by the name "Backdrop" and spares it when it clears
    // the layer; under another name it would be destroyed at the first ad.
    plate(stretched(world_, "Backdrop", &full), backdrop, 0.0f, true);
    full.setActive(false);

    // Built whole and only switched on and off afterwards. refreshInspector() finds the text by
    // the path "Panel/Units", so those two names must stay in step with it.
    GameObject& inspector = stretched(world_, "Inspector", &root);
    inspector_ = inspector.weak_from_this();
    plate(stretched(world_, "Backdrop", &inspector), {0.1f, 0.08f, 0.18f, 0.8f}, 0.0f, true);
    GameObject& panel = centred(world_, "Panel", &inspector, {0.0f, 0.0f}, {330.0f, 520.0f});
    image(panel, "panel", white, true);
    GameObject& title = node(world_, "Title", &panel, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                             {0.0f, -18.0f}, {-40.0f, 30.0f});
    label(title, "Ad Inspector", 22.0f, ink, "middleCenter");
    GameObject& subtitle = node(world_, "Subtitle", &panel, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                {0.0f, -48.0f}, {-40.0f, 18.0f});
    label(subtitle, "simulated ad network: units and their states", 11.0f, softText, "middleCenter", false);
    GameObject& list = node(world_, "Units", &panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 4.0f},
                            {-36.0f, -150.0f});
    // Unit ids are long, so lines wrap at a fixed font size instead of the text shrinking as the
    // list grows.
    auto& listText = label(list, "", 10.5f, ink, "upperLeft", false);
    listText.wrap = true;
    listText.bestFit = false;
    GameObject& close = node(world_, "Close", &panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 18.0f},
                             {150.0f, 44.0f});
    image(close, "button/orange", white, true);
    label(stretched(world_, "Label", &close), "Close", 18.0f, white, "middleCenter");
    // The press only tells the network; the panel itself is switched off through hideInspector().
    close.addComponent<Button>().addListener([this] { network_.closeAdInspector(); });
    inspector.setActive(false);
}

// Turns the safe area from pixels into anchor fractions. On a 1000x2000 screen with a safe area at
// (0, 100) of 1000x1800, the anchors become (0, 0.05) and (1, 0.95). It runs at every update, so a
// resized or rotated screen is picked up.
void AdOverlay::fitSafeArea() {
    GameObject* safe = safeArea_.lock().get();
    if (!safe) return;
    Screen& screen = screenOf(world_);
    const PixelRect area = screen.safeArea();
    // The lower bound of 1 avoids a division by zero while the screen has no size.
    const float w = static_cast<float>(std::max(1, screen.width()));
    const float h = static_cast<float>(std::max(1, screen.height()));
    auto* rect = safe->getComponent<RectTransform>();
    const Vec2 min{area.x / w, area.y / h};
    const Vec2 max{(area.x + area.width) / w, (area.y + area.height) / h};
    // The same screen gives exactly the same fractions again, so an exact comparison is enough to
    // leave the rectangle untouched when nothing has changed.
    if (rect->anchorMin == min && rect->anchorMax == max) return;
    rect->anchorMin = min;
    rect->anchorMax = max;
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
}

// Builds the drawing for the ad a view currently holds and returns its top node. Any size other
// than mediumRectangle gets the 320x50 layout. update() stores the result and calls this again
// when the view's response id changes.
GameObject& AdOverlay::makeBanner(const BannerView& banner) {
    const bool rectangle = banner.size() == AdFormat::mediumRectangle;
    const Vec2 size = rectangle ? Vec2{300.0f, 250.0f} : Vec2{320.0f, 50.0f};
    Vec2 anchor{0.5f, 0.5f};
    switch (banner.position()) {
        case AdPosition::top:
            anchor = {0.5f, 1.0f};
            break;
        case AdPosition::bottom:
            anchor = {0.5f, 0.0f};
            break;
        case AdPosition::topLeft:
            anchor = {0.0f, 1.0f};
            break;
        case AdPosition::topRight:
            anchor = {1.0f, 1.0f};
            break;
        case AdPosition::bottomLeft:
            anchor = {0.0f, 0.0f};
            break;
        case AdPosition::bottomRight:
            anchor = {1.0f, 0.0f};
            break;
        case AdPosition::center:
            break;
    }
    const std::string name = (rectangle ? "MediumRectangle" : "Banner") + std::to_string(banner.serial());
    // Using the anchor as pivot too keeps the banner inside the safe area: at the top it hangs
    // down from the upper edge, in a corner it grows inwards.
    GameObject& o = node(world_, name, safeArea_.lock().get(), anchor, anchor, anchor, {0.0f, 0.0f}, size);
    // Catches touches so that a press beside the button does not reach what lies underneath. Only
    // the action button has a listener, so only it counts as a click.
    image(o, "panel", white, true);
    const bool test = isTest(banner.adUnitId());
    // Each ad served (a refresh brings another) has its own advertiser.
    const auto info = banner.getResponseInfo();
    const std::string id = info ? info->responseId : std::string();
    const size_t digits = id.find_first_of("0123456789");
    // Reads the first run of digits in the response id, or 0 when there is no response or no
    // digit. With serial 2 and an id ending in 12 the sum is 14, and 14 % 3 = 2 picks the third
    // creative.
    const int served = digits == std::string::npos ? 0 : std::atoi(id.c_str() + digits);
    const Creative& c = creativeFor(banner.serial() + served);
    const std::string headline = test ? "Test Ad" : c.headline;
    const std::string body =
        test ? std::string("Nice job! This is a ") + (rectangle ? "300x250" : "320x50") + " test ad."
             : c.body;
    // The button must not keep a released view alive, so it holds a weak pointer. The const cast
    // is needed because clickBanner() takes a mutable view. shared_from_this() requires the view
    // to be owned by a shared_ptr, as those from createBanner() are.
    std::weak_ptr<BannerView> weak = std::const_pointer_cast<BannerView>(banner.shared_from_this());
    auto press = [this, weak] {
        if (auto b = weak.lock()) network_.clickBanner(*b);
    };
    if (rectangle) {
        GameObject& picture = node(world_, "Art", &o, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                   {0.0f, -10.0f}, {280.0f, 140.0f});
        illustration(world_, &picture, c, {280.0f, 140.0f});
        adBadge(world_, &o, {0.0f, 1.0f}, {8.0f, -8.0f}, 16.0f);
        // Spans the card's width less 30 units, 270 of 300, so a long text keeps a margin on both
        // sides.
        label(node(world_, "Headline", &o, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 68.0f},
                   {-30.0f, 24.0f}),
              headline, 18.0f, ink, "middleCenter");
        label(node(world_, "Body", &o, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 50.0f},
                   {-30.0f, 16.0f}),
              body, 11.0f, softText, "middleCenter", false);
        GameObject& action = node(world_, "Action", &o, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                  {0.0f, 10.0f}, {140.0f, 36.0f});
        image(action, "button/green", white, true);
        label(stretched(world_, "Label", &action), c.action, 15.0f, white, "middleCenter");
        action.addComponent<Button>().addListener(press);
    } else {
        GameObject& icon =
            node(world_, "Icon", &o, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f}, {38.0f, 38.0f});
        plate(icon, c.backdropTop, 9.0f);
        image(centred(world_, "Hero", &icon, {0.0f, 0.0f}, {32.0f, 32.0f}), c.hero);
        adBadge(world_, &o, {0.0f, 1.0f}, {3.0f, -3.0f}, 11.0f);
        // The text column starts at 52, past the icon that ends at 8 + 38 = 46, and is 320 - 140 =
        // 180 wide, so it ends at 232, just before the button at 320 - 8 - 76 = 236. The headline
        // stands on the middle line and the body hangs below it.
        label(node(world_, "Headline", &o, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f}, {52.0f, 1.0f},
                   {-140.0f, 18.0f}),
              headline, 14.0f, ink, "middleLeft");
        label(node(world_, "Body", &o, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 1.0f}, {52.0f, 0.0f},
                   {-140.0f, 14.0f}),
              body, 9.5f, softText, "middleLeft", false);
        GameObject& action = node(world_, "Action", &o, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f},
                                  {-8.0f, 0.0f}, {76.0f, 32.0f});
        image(action, "button/green", white, true);
        label(stretched(world_, "Label", &action), c.action, 13.0f, white, "middleCenter");
        action.addComponent<Button>().addListener(press);
    }
    return o;
}

// Expects the network to have this ad as its showing one already, with its countdown started,
// because both the length read here and the closing update() come from the network.
void AdOverlay::showFullScreen(const FullScreenAd& ad) {
    GameObject* full = fullScreen_.lock().get();
    if (!full) return;
    // The creative is built afresh for each ad; the backdrop stays.
    for (GameObject* child : full->children()) {
        if (child->name() != "Backdrop") world_.destroy(*child);
    }
    const bool test = isTest(ad.adUnitId());
    const Creative& c = creativeFor(ad.serial());
    fullScreenRewarded_ = ad.format() == AdFormat::rewarded;
    // The countdown at opening is kept as the full length, the divisor for the ring and the
    // progress bar. Read later, it would be too short and both would start from the wrong place.
    fullScreenLength_ = network_.countdown();

    adBadge(world_, full, {0.0f, 1.0f}, {14.0f, -14.0f}, 24.0f);
    // Nobody should mistake it for a real ad network's ad.
    label(node(world_, "Simulated", full, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f},
               {180.0f, 18.0f}),
          "simulated ad network", 11.0f, {1.0f, 1.0f, 1.0f, 0.55f}, "middleCenter", false);

    // Shares its corner with the close button; update() moves it aside when both are visible.
    GameObject& clock = node(world_, "Countdown", full, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                             {-14.0f, -12.0f}, {40.0f, 40.0f});
    image(clock, "circle", {1.0f, 1.0f, 1.0f, 0.18f});
    // The ring is a 40 unit yellow disc filled radially, with a 32 unit disc in the backdrop's
    // colour over it, which leaves a rim 4 units wide.
    auto& ring = image(centred(world_, "Ring", &clock, {0.0f, 0.0f}, {40.0f, 40.0f}), "circle", badgeYellow);
    ring.fillMethod = "radial";
    ring.fillOrigin = 2;
    ring.setFillAmount(1.0f);
    image(centred(world_, "Inner", &clock, {0.0f, 0.0f}, {32.0f, 32.0f}), "circle", backdrop);
    label(stretched(world_, "Seconds", &clock), "", 16.0f, white, "middleCenter");

    // Always created, whatever the format; update() decides from closeAllowed() whether it can be
    // seen and pressed.
    GameObject& close = node(world_, "Close", full, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                             {-14.0f, -12.0f}, {40.0f, 40.0f});
    image(close, "button/grey", white, true);
    image(centred(world_, "Icon", &close, {0.0f, 1.0f}, {20.0f, 20.0f}), "icon/close");
    close.addComponent<Button>().addListener([this] { network_.closeShowing(); });

    GameObject& card = centred(world_, "Card", full, {0.0f, 14.0f}, {316.0f, 430.0f});
    image(card, "panel", white, true);
    GameObject& picture = node(world_, "Art", &card, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f},
                               {288.0f, 230.0f});
    illustration(world_, &picture, c, {288.0f, 230.0f});
    std::string kind = ad.format() == AdFormat::rewarded  ? "rewarded"
                       : ad.format() == AdFormat::appOpen ? "app open"
                                                          : "interstitial";
    // The offsets stack downwards from the card's top: the picture ends at 14 + 230 = 244, the
    // headline takes 258 to 292 and the body 296 to 318.
    label(node(world_, "Headline", &card, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -258.0f},
               {-36.0f, 34.0f}),
          test ? "Test Ad" : c.headline, 26.0f, ink, "middleCenter");
    label(node(world_, "Body", &card, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -296.0f},
               {-36.0f, 22.0f}),
          test ? "This is a " + kind + " test ad." : std::string(c.body), 14.0f, softText, "middleCenter",
          false);
    GameObject& action = node(world_, "Action", &card, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                              {0.0f, 22.0f}, {190.0f, 52.0f});
    image(action, "button/green", white, true);
    label(stretched(world_, "Label", &action), c.action, 22.0f, white, "middleCenter");
    action.addComponent<Button>().addListener([this] { network_.clickShowing(); });

    // Below the card: the rewarded video's progress to its reward, or when the ad may be closed.
    GameObject& note =
        node(world_, "Note", full, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 52.0f}, {300.0f, 24.0f});
    label(note, "", 15.0f, white, "middleCenter");
    // Only a rewarded ad gets the bar, and update() looks for it under the same flag.
    if (fullScreenRewarded_) {
        GameObject& bar = node(world_, "Progress", full, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                               {0.0f, 30.0f}, {260.0f, 14.0f});
        image(bar, "bar/back");
        auto& fill = image(stretched(world_, "Fill", &bar), "bar/fill");
        fill.fillMethod = "horizontal";
        fill.setFillAmount(0.0f);
    }
    full->setActive(true);
    // Fills in the seconds, the note and the close button's state at once, so the ad does not
    // appear with empty texts. The layer has to be active first, since update() skips an inactive
    // one.
    update(network_);
}

// Only switches the layer off; the old creative stays in it until the next showFullScreen() clears
// it.
void AdOverlay::hideFullScreen() {
    if (GameObject* full = fullScreen_.lock().get()) full->setActive(false);
}

// The panel is activated before the refresh because refreshInspector() returns early while it is
// inactive.
void AdOverlay::showInspector() {
    if (GameObject* inspector = inspector_.lock().get()) inspector->setActive(true);
    refreshInspector(network_);
}

void AdOverlay::hideInspector() {
    if (GameObject* inspector = inspector_.lock().get()) inspector->setActive(false);
}

// Rewrites the whole list from the network's unit states. A unit with one request reads "(1
// request)", with two "(2 requests)", and the error line is left out when there is none.
void AdOverlay::refreshInspector(AdNetworkSimulation& network) {
    GameObject* inspector = inspector_.lock().get();
    if (!inspector || !inspector->activeSelf()) return;
    GameObject* list = inspector->findChild("Panel/Units");
    if (!list) return;
    std::string text = std::string("Initialised: ") + (network.initialized() ? "yes" : "not yet") +
                       (network.settings().offline ? "   (offline)" : "") + "\n\n";
    for (auto& u : network.unitStates()) {
        text += u.format + "  " + u.state + "  (" + std::to_string(u.requests) + " request" +
                (u.requests == 1 ? "" : "s") + ")\n  " + u.unit + "\n";
        if (!u.lastError.empty()) text += "  last error: " + u.lastError + "\n";
    }
    if (network.unitStates().empty()) text += "No ad unit has been requested yet.";
    list->getComponent<UIText>()->text = text;
}

// Gives nullptr both for a view never drawn and for one whose object the world has destroyed, so
// update() rebuilds the drawing in either case if the view is loaded.
GameObject* AdOverlay::bannerObject(const BannerView& banner) const {
    auto it = banners_.find(&banner);
    return it == banners_.end() ? nullptr : it->second.lock().get();
}

// Brings the drawing in line with the network: first the safe area, then the banners, then the
// full-screen ad and the inspector. banners_ and bannerResponses_ are keyed by the view's address
// and gain and lose their entries together.
void AdOverlay::update(AdNetworkSimulation& network) {
    fitSafeArea();

    // Banners: one object per loaded banner view, shown while the view is visible.
    std::vector<const BannerView*> live;
    for (auto& b : network.banners()) {
        live.push_back(b.get());
        GameObject* o = bannerObject(*b);
        const std::string served = b->getResponseInfo() ? b->getResponseInfo()->responseId : std::string();
        // The object is tested first, so the lookup with [] does not add an entry for a view that
        // has no drawing yet.
        if (o && bannerResponses_[b.get()] != served) {
            // Refreshed: the new ad replaces the old one's drawing.
            world_.destroy(*o);
            o = nullptr;
        }
        // Also reached right after a refresh cleared the pointer, so the new ad is drawn in the
        // same pass.
        if (!o && b->loaded()) {
            o = &makeBanner(*b);
            banners_[b.get()] = o->weak_from_this();
            bannerResponses_[b.get()] = served;
        }
        // Covers a view hidden before its ad was loaded: its object is built and then switched off
        // in the same pass.
        if (o && o->activeSelf() != b->visible()) o->setActive(b->visible());
    }
    // Removes the drawings of views the network no longer lists. Such a view may already be freed,
    // so its key is only compared as an address and not dereferenced.
    for (auto it = banners_.begin(); it != banners_.end();) {
        if (std::find(live.begin(), live.end(), it->first) == live.end()) {
            if (auto o = it->second.lock()) world_.destroy(*o);
            bannerResponses_.erase(it->first);
            it = banners_.erase(it);
        } else {
            ++it;
        }
    }

    if (GameObject* full = fullScreen_.lock().get(); full && full->activeSelf() && network.showing()) {
        const float left = network.countdown();
        const bool closable = network.closeAllowed();
        if (GameObject* close = full->findChild("Close")) close->setActive(closable);
        if (GameObject* clock = full->findChild("Countdown")) {
            // The clock runs while the ad does, beside the close button when that is already there.
            clock->setActive(left > 0.0f);
            // With the close button present the clock moves left by its 40 units and a gap of 8:
            // -14 - 40 - 8 = -62.
            clock->getComponent<RectTransform>()->anchoredPosition = {closable ? -62.0f : -14.0f, -12.0f};
            if (auto* ring = clock->findChild("Ring")) {
                // The ring empties as time runs: 6 s left of 15 gives 0.4, while the progress bar
                // below shows the remaining 0.6. With a zero length the ring is empty and the bar
                // full, which avoids dividing by zero.
                ring->getComponent<UIImage>()->setFillAmount(
                    fullScreenLength_ > 0.0f ? left / fullScreenLength_ : 0.0f);
            }
            if (auto* seconds = clock->findChild("Seconds")) {
                // Rounded up, so 4.2 s left reads 5 and the last fraction of a second still reads
                // 1, not 0.
                seconds->getComponent<UIText>()->text = std::to_string(static_cast<int>(std::ceil(left)));
            }
        }
        std::string note;
        // A rewarded ad is handled before closable is considered, because its close button is
        // there from the start and the note has to warn that closing early forfeits the reward.
        if (fullScreenRewarded_) {
            note = network.rewardEarned() ? "Reward earned! Close the video to collect it."
                                          : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) +
                                                " s - closing now gives no reward";
            if (GameObject* fill = full->findChild("Progress/Fill")) {
                fill->getComponent<UIImage>()->setFillAmount(
                    fullScreenLength_ > 0.0f ? 1.0f - left / fullScreenLength_ : 1.0f);
            }
        } else if (!closable) {
            note = "You can close this ad in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        } else {
            note = network.showing()->format() == AdFormat::appOpen ? "Tap the cross to continue to the app"
                                                                    : "Tap the cross to go back to the game";
        }
        if (GameObject* n = full->findChild("Note")) n->getComponent<UIText>()->text = note;
    }
    // Runs whether or not an ad is showing, so an open inspector follows the loads as they
    // complete; it costs little while the panel is closed.
    refreshInspector(network);
}

}  // namespace pawline
