#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace pawline {

class AdNetworkSimulation;
class BannerView;
class FullScreenAd;
class GameObject;
class World;

/// What the simulated ad network puts on the screen, in the game's vector art: banners and the medium
/// rectangle at their anchored positions inside the safe area, full-screen ads over everything (an "Ad"
/// badge, a countdown, a close button, the creative and, for rewarded videos, the progress to the
/// reward), and the inspector. It is a UI tree of its own, "AdNetworkSimulation", on a canvas above
/// every other, kept across scene changes; scripts press its buttons by path:
///
///     AdNetworkSimulation/FullScreen/Close       closes the ad (early, a rewarded video grants nothing)
///     AdNetworkSimulation/FullScreen/Card/Action the creative's button (a clicked event)
///     AdNetworkSimulation/Inspector/Panel/Close  closes the inspector
///
/// The canvas is laid out in the phone's density-independent points (360 wide), the units in which the
/// formats' sizes (320 x 50, 300 x 250) are given.
class AdOverlay {
public:
    AdOverlay(World& world, AdNetworkSimulation& network);
    ~AdOverlay();

    void showFullScreen(const FullScreenAd& ad);
    void hideFullScreen();
    void showInspector();
    void hideInspector();
    /// Follows the network every frame: banners made, loaded, hidden or destroyed, the safe area, the
    /// countdown and the inspector's list.
    void update(AdNetworkSimulation& network);

    /// The overlay's root object, or nullptr once it is gone.
    GameObject* root() const;
    /// The object drawing a banner, or nullptr when it is not on screen.
    GameObject* bannerObject(const BannerView& banner) const;

    static constexpr int sortingOrder = 30000;
    static constexpr float canvasWidth = 360.0f;

private:
    void build();
    GameObject& makeBanner(const BannerView& banner);
    void fitSafeArea();
    void refreshInspector(AdNetworkSimulation& network);

    World& world_;
    AdNetworkSimulation& network_;
    std::weak_ptr<GameObject> root_;
    std::weak_ptr<GameObject> safeArea_;
    std::weak_ptr<GameObject> fullScreen_;
    std::weak_ptr<GameObject> inspector_;
    std::map<const BannerView*, std::weak_ptr<GameObject>> banners_;
    std::map<const BannerView*, std::string> bannerResponses_;  ///< the served ad each drawing shows
    bool fullScreenRewarded_ = false;
    float fullScreenLength_ = 0.0f;
};

}  // namespace pawline
