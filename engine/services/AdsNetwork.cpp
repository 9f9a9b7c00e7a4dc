/*
 * Simulates an ad network: loads are logged, queued with a due time and answered from Update, and
 * filled adverts are drawn as canvas overlays built from house adverts. Handles and the network
 * share each AdState, whose status decides what may happen next. The pending list holds weak
 * references, so a load dies with its handle, while the interstitial on screen is held strongly.
 * Mode, delay, adverts and the request log are static and outlast any one network object.
 */
#include "engine/services/AdsNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/services/AdsSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using Status = AdsNetwork::AdState::Status;

struct Settings {
    AdsFillMode mode = AdsFillMode::Fill;
    double delay = 0.5;
    std::vector<AdsHouseAdvert> adverts;
    std::vector<AdsRequestRecord> requests;
};

// Built on first use, so it is ready even if called during another file's static initialisation.
Settings& S() {
    static Settings s;
    return s;
}

const char* FormatName(AdsFormat f) {
    return f == AdsFormat::Banner ? "banner" : "interstitial";
}

constexpr uint32_t kInk = 0x2B2340;
constexpr uint32_t kCream = 0xFFF4DC;

// A UI element under `parent`, anchored at `anchor` (0..1 of the parent) with `size`.
GameObject* Element(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = NewObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // Both anchors sit on one point, so sizeDelta is the element's full size and anchoredPosition
    // its offset from that point.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, std::string text,
            int fontSize, Color colour) {
    GameObject* o = Element(name, parent, {0.5f, 0.5f}, pos, size);
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = colour;
    return t;
}

GameObject* MakeCanvasRoot(const std::string& name, int order) {
    GameObject* root = NewObject(name);
    // Keeps the overlay alive across a scene change; Hide, Discard or CloseAd removes it.
    DontDestroyOnLoad(root);
    auto* c = root->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    c->referenceResolution = {1080, 1920};
    c->matchWidthOrHeight = 1.0f;  // the portrait card fits landscape screens too
    root->AddComponent<RectTransform>();
    return root;
}

}  // namespace

void AdsNetwork::SetMode(AdsFillMode mode) {
    S().mode = mode;
    Debug::Log(std::string("ads: network mode ") + ModeName(mode));
}

bool AdsNetwork::SetMode(const std::string& name) {
    // Compares with ModeName, so parsing and printing share one spelling. The match is exact,
    // including case.
    for (AdsFillMode m : {AdsFillMode::Fill, AdsFillMode::NoFill, AdsFillMode::Fail})
        if (name == ModeName(m)) {
            SetMode(m);
            return true;
        }
    Debug::Log("ads: unknown network mode \"" + name + "\" (fill, nofill or fail)");
    return false;
}

AdsFillMode AdsNetwork::mode() {
    return S().mode;
}

const char* AdsNetwork::ModeName(AdsFillMode mode) {
    switch (mode) {
        case AdsFillMode::Fill:
            return "fill";
        case AdsFillMode::NoFill:
            return "nofill";
        case AdsFillMode::Fail:
            return "fail";
    }
    // Reached only by a value outside the enum.
    return "fill";
}

void AdsNetwork::SetFillDelay(double seconds) {
    // A negative delay becomes 0: the load is due at once but still waits for Update to answer it.
    S().delay = std::max(0.0, seconds);
}
double AdsNetwork::fillDelay() {
    return S().delay;
}
void AdsNetwork::SetHouseAdverts(std::vector<AdsHouseAdvert> adverts) {
    S().adverts = std::move(adverts);
}
const std::vector<AdsHouseAdvert>& AdsNetwork::houseAdverts() {
    return S().adverts;
}
const std::vector<AdsRequestRecord>& AdsNetwork::requests() {
    return S().requests;
}
void AdsNetwork::ClearRequests() {
    S().requests.clear();
}

// The house adverts stay as they are.
void AdsNetwork::ResetForTesting() {
    Settings& s = S();
    s.mode = AdsFillMode::Fill;
    s.delay = 0.5;
    s.requests.clear();
}

// Searches the current engine's objects on every call instead of caching a pointer, so a network
// from an earlier engine, or one already asked to go, is not returned. Null when there is no
// engine.
AdsNetwork* AdsNetwork::Find() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (auto& o : e->objects())
        if (o && !o->destroyRequested() && o->name == "AdsNetwork")
            if (auto* n = o->GetComponent<AdsNetwork>()) return n;
    return nullptr;
}

AdsNetwork& AdsNetwork::Get() {
    if (AdsNetwork* n = Find()) return *n;
    // The name must match the one Find looks for, or every Get would add another network.
    GameObject* host = Engine::Get().CreateObject("AdsNetwork");
    DontDestroyOnLoad(host);
    return *host->AddComponent<AdsNetwork>();
}

// Fixes the answer and due time now, so a later change of mode or delay does not touch a load in
// progress. With a delay of 0.5, a load made at 10.0 is due at 10.5 when it will be filled, but at
// 10.0 when it will fail.
void AdsNetwork::Load(const std::shared_ptr<AdState>& ad, const AdsRequest& request) {
    const AdsRequestConfiguration& config = AdsSdk::requestConfiguration();
    AdsRequestRecord rec{ad->format, ad->adUnitId, request.extras(),
                         config.tagForChildDirectedTreatment, config.maxAdContentRating};
    S().requests.push_back(rec);

    std::string extras;
    // The separator is left out before the first pair, giving for example "a=1, b=2".
    for (const auto& [k, v] : request.extras())
        extras += (extras.empty() ? "" : ", ") + k + "=" + v;
    Debug::Log(std::string("ads: request ") + FormatName(ad->format) + " " + ad->adUnitId +
               " extras {" + extras + "} child-directed " + (rec.childDirected ? "true" : "false") +
               " rating " + AdsContentRatingName(rec.rating));
    // Only a log line: the load still goes ahead.
    if (!AdsSdk::initialized()) Debug::Log("ads: request before the SDK was initialised");

    if (ad->overlay) Destroy(ad->overlay.get());
    ad->status = Status::Loading;
    ad->answer = S().mode;
    // A network error comes back at once; fill and no-fill after the network's delay.
    ad->due = Time::realtimeSinceStartup() + (ad->answer == AdsFillMode::Fail ? 0 : S().delay);
    // Removes dead entries and any earlier entry for this advert, so loading again replaces the
    // pending load and yields one answer, not two.
    std::erase_if(m_pending, [&](const std::weak_ptr<AdState>& w) {
        auto p = w.lock();
        return !p || p == ad;
    });
    m_pending.push_back(ad);
}

// Expired entries stay in the list until a later Load, Update or Discard clears them, so they are
// not counted.
size_t AdsNetwork::pendingLoads() const {
    return std::count_if(m_pending.begin(), m_pending.end(),
                         [](const std::weak_ptr<AdState>& w) { return !w.expired(); });
}

void AdsNetwork::Update() {
    // Callbacks may post or load again: work on what is due now, from copies.
    std::vector<std::function<void()>> posted;
    // After the swap m_posted is empty, so a callback that posts adds to the next frame's work
    // instead of growing the vector being walked.
    posted.swap(m_posted);
    for (auto& fn : posted) fn();

    const double now = Time::realtimeSinceStartup();
    std::vector<std::shared_ptr<AdState>> due;
    // Due adverts move to a list of strong references before any is answered, because a handler
    // may load again and change m_pending. Entries no longer Loading are dropped without an
    // answer.
    std::erase_if(m_pending, [&](const std::weak_ptr<AdState>& w) {
        auto p = w.lock();
        if (!p || p->status != Status::Loading) return true;
        if (p->due > now) return false;
        due.push_back(p);
        return true;
    });
    for (auto& ad : due) Answer(ad);
}

void AdsNetwork::Answer(const std::shared_ptr<AdState>& ad) {
    // A handler run for an earlier advert in the same frame may have destroyed this one.
    if (ad->status != Status::Loading) return;
    if (ad->answer == AdsFillMode::Fill) {
        // Set before the event, so a loaded handler can show an interstitial straight away. A
        // banner already asked for goes on screen before its handlers run.
        ad->status = Status::Loaded;
        Debug::Log(std::string("ads: ") + FormatName(ad->format) + " " + ad->adUnitId + " loaded");
        if (ad->format == AdsFormat::Banner && ad->visible) Show(ad);
        ad->loaded.Invoke();
        return;
    }
    const std::string reason = ad->answer == AdsFillMode::NoFill ? "no fill" : "network error";
    ad->status = Status::Failed;
    Debug::Log(std::string("ads: ") + FormatName(ad->format) + " " + ad->adUnitId +
               " failed to load: " + reason);
    ad->failedToLoad.Invoke(reason);
}

const AdsHouseAdvert& AdsNetwork::NextHouseAdvert() {
    static const AdsHouseAdvert fallback{"Mugloo", "Put your face in the game!", "", 0x8A5CF0, ""};
    const auto& list = S().adverts;
    if (list.empty()) return fallback;
    // The counter runs on and is reduced only here, so it stays in range when a shorter list is
    // set. With three adverts, counts 0 to 4 pick 0, 1, 2, 0, 1.
    return list[m_nextAdvert++ % list.size()];
}

// An unloaded banner only records the wish and returns true, and Answer calls back here once it
// fills; an interstitial must already be Loaded.
bool AdsNetwork::Show(const std::shared_ptr<AdState>& ad) {
    if (ad->format == AdsFormat::Banner) {
        ad->visible = true;
        if (ad->status != Status::Loaded && ad->status != Status::Showing) return true;
        // Already on screen: keep its picture instead of using up the next house advert.
        if (ad->overlay) return true;
        const AdsHouseAdvert& advert = NextHouseAdvert();
        GameObject* root = MakeCanvasRoot("AdsBanner", 900);
        // Anchor height 0 is the bottom edge and 1 the top. The strip is 150 high and placed by
        // its centre, so moving it 75 inwards puts its outer edge on the screen edge.
        const float y = ad->atBottom ? 0.0f : 1.0f;
        // The standard 320 x 50 banner, at three canvas units per point.
        GameObject* strip = Element("BannerStrip", &root->transform(), {0.5f, y},
                                    {0, ad->atBottom ? 75.0f : -75.0f}, {960, 150});
        strip->AddComponent<Image>()->color = Color::Hex(advert.colour);
        Label("BannerTitle", &strip->transform(), {0, 0}, {900, 130},
              advert.title + " - " + advert.tagline, 44, Color::white());
        ad->overlay = root;
        ad->status = Status::Showing;
        Debug::Log("ads: banner " + ad->adUnitId + " shown: " + advert.title);
        return true;
    }

    if (ad->status != Status::Loaded) {
        Debug::Log("ads: interstitial " + ad->adUnitId + " is not loaded; not shown");
        return false;
    }
    if (m_showing) Discard(m_showing);
    const AdsHouseAdvert& advert = NextHouseAdvert();
    ad->status = Status::Showing;
    m_showing = ad;
    Debug::Log("ads: interstitial " + ad->adUnitId + " shown: " + advert.title);

    // A full-screen house advert: the game's colour, a rounded card with its picture, name
    // and tagline, and a close button in the corner.
    GameObject* root = MakeCanvasRoot("AdsInterstitial", 1000);
    Transform* rt = &root->transform();
    GameObject* back = Element("AdBackdrop", rt, {0.5f, 0.5f}, {}, {0, 0});
    back->GetComponent<RectTransform>()->StretchToParent();
    back->AddComponent<Image>()->color = Color::Hex(advert.colour);

    GameObject* card = Element("AdCard", rt, {0.5f, 0.5f}, {0, -40}, {900, 1240});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->sprite = Sprite::Load("ui/panel.svg");
    // White leaves the picture's own colours unchanged; without a sprite the card is a plain cream
    // box.
    cardImage->color = cardImage->sprite ? Color::white() : Color::Hex(kCream);
    Transform* ct = &card->transform();
    if (!advert.iconAsset.empty()) {
        GameObject* icon = Element("AdIcon", ct, {0.5f, 0.5f}, {0, 240}, {520, 520});
        auto* img = icon->AddComponent<Image>();
        img->sprite = Sprite::Load(advert.iconAsset);
        img->preserveAspect = true;
        img->raycastTarget = false;
    }
    // Title, tagline (up to two lines), button and link top to bottom, with room between.
    Label("AdTitle", ct, {0, -130}, {820, 130}, advert.title, 88, Color::Hex(kInk));
    // Offsets are centres measured from the card's middle: the title spans -65 to -195, the
    // tagline -205 to -325, the button -360 to -520 and the link -537 to -587, above the card's
    // bottom edge at -620.
    Label("AdTagline", ct, {0, -265}, {820, 120}, advert.tagline, 44, Color::Hex(kInk));
    GameObject* cta = Element("AdPlayNow", ct, {0.5f, 0.5f}, {0, -440}, {480, 160});
    auto* ctaImage = cta->AddComponent<Image>();
    ctaImage->sprite = Sprite::Load("ui/button_primary.svg");
    ctaImage->color = ctaImage->sprite ? Color::white() : Color::Hex(0xFFD43B);
    // Only a picture of a button: it has no click handler, and the close button is the one control
    // on this overlay.
    ctaImage->raycastTarget = false;
    Label("AdPlayNowLabel", &cta->transform(), {0, 6}, {440, 120}, "Play free!", 60,
          Color::Hex(kInk));
    Label("AdStoreLink", ct, {0, -562}, {840, 50}, advert.storeLink, 22, Color::Hex(kInk, 0.6f))
        ->wrap = false;
    Label("AdLabel", rt, {-420, 880}, {200, 80}, "Ad", 40, Color::white());

    // Centred 100 units in from the top-right corner, so a 140-unit button leaves a margin of 30
    // on both sides.
    GameObject* close = Element("CloseAd", rt, {1, 1}, {-100, -100}, {140, 140});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->sprite = Sprite::Load("ui/icon_close.svg");
    closeImage->preserveAspect = true;
    auto* button = close->AddComponent<Button>();
    // Captures no advert: CloseAd acts on whichever interstitial m_showing holds when the button
    // is pressed.
    button->onClick.Subscribe(*this, [this] { CloseAd(); });
    ad->overlay = root;
    // Raised last, when the overlay, status and m_showing are all set, so a handler can already
    // close the advert.
    ad->opened.Invoke();
    return true;
}

// Puts a showing banner back to Loaded, so it can return without a new load, though with the next
// house advert in turn.
void AdsNetwork::Hide(const std::shared_ptr<AdState>& ad) {
    ad->visible = false;
    if (ad->overlay) Destroy(ad->overlay.get());
    ad->overlay.reset();
    if (ad->status == Status::Showing) ad->status = Status::Loaded;
}

// Takes away the picture, the place on screen and the queued load. It raises no event and leaves
// the status for the caller to set.
void AdsNetwork::Discard(const std::shared_ptr<AdState>& ad) {
    if (ad->overlay) Destroy(ad->overlay.get());
    ad->overlay.reset();
    if (m_showing == ad) m_showing.reset();
    std::erase_if(m_pending, [&](const std::weak_ptr<AdState>& w) {
        auto p = w.lock();
        return !p || p == ad;
    });
}

void AdsNetwork::Post(std::function<void()> fn) {
    m_posted.push_back(std::move(fn));
}

bool AdsNetwork::CloseAd() {
    if (!m_showing) return false;
    // Keep the advert's state alive through its handlers: a handler may destroy the advert.
    std::shared_ptr<AdState> ad = std::move(m_showing);
    m_showing.reset();
    if (ad->overlay) Destroy(ad->overlay.get());
    ad->overlay.reset();
    // By now m_showing is empty and the picture released, so a closed handler may load this advert
    // again or show another one.
    ad->status = Status::Closed;
    Debug::Log("ads: interstitial " + ad->adUnitId + " closed");
    ad->closed.Invoke();
    return true;
}

// Queued answers and callbacks are dropped without running; states still held by handles live on.
void AdsNetwork::OnDestroy() {
    m_pending.clear();
    m_posted.clear();
    m_showing.reset();
}

}  // namespace engine
