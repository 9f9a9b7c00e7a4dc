/*
 * Tests the settings object that outlives scene loads: its start-up work, the child status and
 * advert consent, and the way from a game's end through an advert to its results. A small test
 * manager plays the part of a game. It registers itself in its first frame, and when its game ends
 * the shared protocol either shows an advert or calls for the results at once. Closing an advert
 * only sets a flag on the manager, which its next update turns into the results. Requests are read
 * back from a list in AdsNetwork that is shared by all callers, so a test that counts later ones
 * clears it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "ShellTestFixture.h"
#include "app/Runner.h"
#include "characters/DataService.h"
#include "engine/Debug.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/services/AdsNetwork.h"
#include "engine/ui/Button.h"
#include "shell/GameRunProtocol.h"
#include "shell/GameSettings.h"
#include "shell/ShellScenes.h"

using engine::AdsContentRating;
using engine::AdsFillMode;
using engine::AdsNetwork;
using shell::GameRunProtocol;
using shell::GameSettings;

namespace {

// A recorder double that keeps the order of calls.
struct Recorder {
    // Tests compare the whole list, so a missing, repeated or misplaced call fails them.
    std::vector<std::string> calls;
    void StartCapture() { calls.push_back("start"); }
    void StopCapture() { calls.push_back("stop"); }
    void PreviewCapture() { calls.push_back("preview"); }
};

// A game manager as the games write one, using the shared protocol.
class Manager : public engine::Component, public shell::IGameManagerInterface {
public:
    Recorder recorder;
    engine::Ref<engine::GameObject> GameOverObject;
    engine::Ref<GameSettings> gameSettings;
    // Set by AfterAd and taken by Update; it carries the end of the advert over to the manager's
    // own next frame.
    bool gameEndAfterAd = false;
    int afterAds = 0, results = 0;
    // Stays -1 until the results have been shown, so it cannot be mistaken for a real frame.
    long long resultsFrame = -1, flagFrame = -1;

    // Runs in the manager's first frame, not when it is created, so a test must let a frame pass
    // before the manager counts as registered.
    void Start() override {
        gameSettings = GameRunProtocol::Register(*this);
        GameRunProtocol::HidePanels({GameOverObject});
        GameRunProtocol::StartCapture(&recorder);
    }
    void Update() override {
        // Taking the flag also clears it, so one closed advert gives the results once and not on
        // every frame.
        if (GameRunProtocol::TakeAfterAd(gameEndAfterAd)) GameEndAfterAd();
    }
    // Called when an advert closes or could not be shown. It leaves the results to Update instead
    // of showing them from inside the caller.
    void AfterAd() override {
        ++afterAds;
        flagFrame = engine::Time::frameCount();
        GameRunProtocol::MarkAfterAd(gameEndAfterAd, "after ad test manager");
    }
    void EndGame() {
        // The callback serves the case with no advert to show and runs within this call. With an
        // advert on screen it has not run when End returns, and the results come through AfterAd.
        GameRunProtocol::End(gameSettings.get(), &recorder, [this] { GameEndAfterAd(); });
    }
    // Both ways to the results meet here, so the counter shows if one game's end brought them
    // twice.
    void GameEndAfterAd() {
        ++results;
        resultsFrame = engine::Time::frameCount();
        GameRunProtocol::ShowResults({GameOverObject}, &recorder);
    }
};

class GameSettingsTest : public mugloo_test::ShellFixture {
protected:
    // Tests read the paths and the child status right after this call without running a frame, so
    // the start-up work has to be done while the component is added. Each call makes another hub,
    // which reads the stored preferences anew.
    GameSettings* MakeHub() {
        return eng->CreateObject("GameSettings")->AddComponent<GameSettings>();
    }
    Manager* MakeManager(const std::string& name) {
        engine::GameObject* o = eng->CreateObject(name);
        auto* m = o->AddComponent<Manager>();
        // Set after the component is added, which is early enough because Start, which hides this
        // panel, waits for the next frame.
        m->GameOverObject = eng->CreateObject(name + "GameOver");
        return m;
    }
    // Real time passes at 1/60 s a frame: 0.5 s is 30 frames.
    void WaitForFill() { Frames(40); }
};

TEST_F(GameSettingsTest, StartFixesPathsCreatesTheDataDirAndReadsChildStatus) {
    characters::SaveData saved;
    const std::string id = saved.AddPlayer("face.png");
    // Written before the hub exists, so that its first use of the store finds this player.
    ASSERT_TRUE(saved.WriteToFile(dir.string() + "/data/savedata.txt"));
    GameSettings* hub = MakeHub();
    EXPECT_EQ(GameSettings::SAVE_BASE_PATH, dir.string());
    EXPECT_EQ(GameSettings::SAVE_DATA_PATH, dir.string() + "/data");
    EXPECT_EQ(GameSettings::SAVE_DATA_FILE_PATH, dir.string() + "/data/savedata.txt");
    EXPECT_TRUE(engine::Files::IsDirectory(GameSettings::SAVE_DATA_PATH));
    EXPECT_TRUE(eng->survivesSceneLoads(&hub->gameObject()));
    // "isChildStatus" missing reads as 0: not a child.
    EXPECT_FALSE(hub->isChild());
    EXPECT_EQ(hub->adRating, AdsContentRating::PG);
    // The store was used for the first time, from the path just fixed.
    EXPECT_EQ(characters::DataService::Instance().SaveData(), saved);
    const auto& lines = engine::Debug::Lines();
    // The player's id must be the log line right after the heading, hence the check that there is
    // such a line before it is read.
    auto listed = std::find(lines.begin(), lines.end(), "ListPlayers");
    ASSERT_NE(listed, lines.end());
    ASSERT_NE(listed + 1, lines.end());
    EXPECT_EQ(*(listed + 1), id);

    hub->setChildStatus(true);
    // The preference has three values: 1 for a child, -1 for an answered "not a child", and 0 when
    // it was never set. Both -1 and 0 read as not a child.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isChildStatus"), 1);
    EXPECT_EQ(hub->adRating, AdsContentRating::G);
    // A new hub shows that the status comes back from the preferences and not just from the first
    // hub's memory.
    EXPECT_TRUE(MakeHub()->isChild());
    hub->setChildStatus(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isChildStatus"), -1);
    EXPECT_FALSE(MakeHub()->isChild());
}

// Writes killed midway leave their temporary files; the next start clears them, and only them.
TEST_F(GameSettingsTest, StartClearsTheTemporaryFilesOfWritesCutOffBefore) {
    const std::string base = dir.string();
    const std::vector<std::string> stale = {
        base + "/gifresult/result-tempcapt.gif.tmp", base + "/data/savedata.txt.tmp",
        base + "/data/capture_2026-01-02_03-04-05-006.png.tmp", base + "/prefs.json.tmp"};
    // The last two end in .tmp as well, but match none of the app's own temporary names, so
    // clearing everything with that ending would fail here.
    const std::vector<std::string> kept = {base + "/gifresult/result-tempcapt.gif",
                                           base + "/data/savedata.txt",
                                           base + "/data/capture_2026-01-02_03-04-05-006.png",
                                           base + "/data/notes.tmp", base + "/other.gif.tmp"};
    // The finished files first: their writes go through the very temporary names tested.
    for (const auto& f : kept) ASSERT_TRUE(engine::Files::WriteAtomic(f, std::string("{}")));
    for (const auto& f : stale) ASSERT_TRUE(engine::Files::WriteAtomic(f, std::string("half")));
    MakeHub();
    for (const auto& f : stale) EXPECT_FALSE(engine::Files::Exists(f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(engine::Files::Exists(f)) << f;
    EXPECT_TRUE(engine::Debug::Contains("removed the stale temporary file " + stale[0]));
}

TEST_F(GameSettingsTest, ImagePathNamesCarryTheLocalTimeWithMilliseconds) {
    GameSettings* hub = MakeHub();
    const std::string p = hub->GetImagePathName();
    const std::string prefix = GameSettings::SAVE_DATA_PATH + "/capture_";
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the path begins with the prefix; the rest is then matched alone.
    ASSERT_EQ(p.rfind(prefix, 0), 0u) << p;
    // Only the shape is checked, as in 2026-01-02_03-04-05-006.png, not that the time is the
    // present one.
    EXPECT_TRUE(std::regex_match(p.substr(prefix.size()),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}-\d{3}\.png)")))
        << p;
}

// Every request of every kind: "npa" only without consent, child-directed always.
struct RequestCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool customAds;
    bool child;
};

class AdRequestTest : public GameSettingsTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(AdRequestTest, NpaExtraFollowsConsentAndTheChildTagIsAlwaysSet) {
    const RequestCase& c = GetParam();
    GameSettings* hub = MakeHub();
    // Status and consent are set before initAds, because that call already sends a request which
    // must carry them.
    hub->setChildStatus(c.child);
    hub->customAds = c.customAds;
    hub->initAds();
    hub->RequestBanner();
    hub->RequestInterstitial();
    const auto& reqs = AdsNetwork::requests();
    // One request comes from initAds itself and two from the calls above, which is why the banner
    // is at index 1 below.
    ASSERT_EQ(reqs.size(), 3u);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.extras.count("npa"), c.customAds ? 0u : 1u);
        if (!c.customAds) {
            EXPECT_EQ(r.extras.at("npa"), "1");
        }
        // With consent there must be no extras at all; without it "npa" must be the only one.
        EXPECT_EQ(r.extras.size(), c.customAds ? 0u : 1u);
        EXPECT_TRUE(r.childDirected);
        EXPECT_EQ(r.rating, c.child ? AdsContentRating::G : AdsContentRating::PG);
    }
    EXPECT_EQ(reqs[1].format, engine::AdsFormat::Banner);
    EXPECT_TRUE(engine::Debug::Contains(c.customAds ? "load personalised ads"
                                                    : "load non-personalised ads!"));
    // Without consent the logged line has "extras {npa=1}", with it "extras {}".
    EXPECT_TRUE(engine::Debug::Contains(std::string("ads: request interstitial ") +
                                        hub->interstitialAd()->adUnitId() + " extras {" +
                                        (c.customAds ? "" : "npa=1") + "} child-directed true"));
}

// All four pairings of consent and child status, to show that the rating follows only the child
// status and "npa" only the consent.
INSTANTIATE_TEST_SUITE_P(Cases, AdRequestTest,
                         ::testing::Values(RequestCase{"NoConsentAdult", false, false},
                                           RequestCase{"ConsentAdult", true, false},
                                           RequestCase{"NoConsentChild", false, true},
                                           RequestCase{"ConsentChild", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSettingsTest, ClosingTheAdvertCallsAfterAdOnceOnTheLastControllerAndRequestsAnew) {
    GameSettings* hub = MakeHub();
    hub->initAds();
    Manager* first = MakeManager("First");
    Manager* last = MakeManager("Last");
    Frames(1);  // both start; the second registers last
    EXPECT_TRUE(engine::Debug::Contains("set gamecontroller Last (Manager)"));
    // The request is out, but its answer takes about 30 frames and only one has passed.
    EXPECT_FALSE(hub->adAvailable());
    WaitForFill();
    ASSERT_TRUE(hub->adAvailable());
    EXPECT_EQ(last->GameOverObject->activeSelf(), false);

    last->EndGame();
    AdsNetwork& net = AdsNetwork::Get();
    ASSERT_TRUE(net.showingInterstitial());
    EXPECT_EQ(last->results, 0);
    // The capture has stopped before the advert covers the game; the preview waits for the
    // results.
    EXPECT_EQ(last->recorder.calls, (std::vector<std::string>{"start", "stop"}));
    // Emptied so that the count after closing covers only what the closing itself requested.
    AdsNetwork::ClearRequests();

    // The close button of the advert on screen.
    engine::GameObject* close = eng->Find("CloseAd");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->GetComponent<engine::Button>(), nullptr);
    // The press runs the whole chain before it returns: the advert closes, AfterAd is called and
    // the next advert is requested.
    close->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(last->afterAds, 1);
    EXPECT_EQ(first->afterAds, 0);
    EXPECT_FALSE(net.showingInterstitial());
    ASSERT_EQ(AdsNetwork::requests().size(), 1u);  // the next interstitial, at once
    EXPECT_FALSE(hub->adAvailable());

    // The results come on the manager's next frame, through the flag, once.
    EXPECT_EQ(last->results, 0);
    Frames(1);
    EXPECT_EQ(last->results, 1);
    EXPECT_TRUE(last->GameOverObject->activeSelf());
    EXPECT_EQ(last->recorder.calls, (std::vector<std::string>{"start", "stop", "preview"}));
    // More frames show that the flag was used up and the results do not come again.
    Frames(5);
    EXPECT_EQ(last->results, 1);
    EXPECT_EQ(last->afterAds, 1);
    WaitForFill();
    EXPECT_TRUE(hub->adAvailable());
    EXPECT_FALSE(net.CloseAd());  // nothing on screen: no stray AfterAd
    EXPECT_EQ(last->afterAds, 1);
}

TEST_F(GameSettingsTest, WithNoAdvertLoadedTheResultsComeInTheSameFrame) {
    for (AdsFillMode mode : {AdsFillMode::Fill, AdsFillMode::NoFill, AdsFillMode::Fail}) {
        SCOPED_TRACE(AdsNetwork::ModeName(mode));
        // Each mode begins anew, with its own hub and manager made below.
        Restart();
        // Must come before initAds, whose request is the one to be answered in this mode.
        AdsNetwork::SetMode(mode);
        GameSettings* hub = MakeHub();
        hub->initAds();
        Manager* m = MakeManager("Manager");
        // Fill: the game ends while the advert is still loading.
        Frames(mode == AdsFillMode::Fill ? 5 : 40);
        // For Fill, 5 frames are well short of the 30 a load takes; for the other two, 40 frames
        // are enough for the answer, which brings no advert.
        ASSERT_FALSE(hub->adAvailable());
        const long long frame = engine::Time::frameCount();
        m->EndGame();
        EXPECT_EQ(m->results, 1);
        // Equal frame numbers prove that the results did not wait for an update.
        EXPECT_EQ(m->resultsFrame, frame);
        EXPECT_EQ(m->afterAds, 0);  // the flag path is never taken
        EXPECT_FALSE(m->gameEndAfterAd);
        Frames(2);
        EXPECT_EQ(m->results, 1);
    }
}

TEST_F(GameSettingsTest, ShowAdWithoutAnAdvertCallsAfterAdAtOnce) {
    GameSettings* hub = MakeHub();
    Manager* m = MakeManager("Manager");
    Frames(1);
    // Unlike EndGame, a direct showAd with nothing loaded goes through AfterAd, so the flag is set
    // now and the results come one frame later.
    hub->showAd();  // ads never initialised
    EXPECT_EQ(m->afterAds, 1);
    EXPECT_TRUE(m->gameEndAfterAd);
    EXPECT_TRUE(engine::Debug::Contains("ad not working enable aftercanvas! **********"));
    Frames(1);
    EXPECT_EQ(m->results, 1);
    EXPECT_FALSE(m->gameEndAfterAd);
}

TEST_F(GameSettingsTest, AFailedLoadIsNotRetriedAndADestroyedControllerIsNeverCalled) {
    AdsNetwork::SetMode(AdsFillMode::NoFill);
    GameSettings* hub = MakeHub();
    hub->initAds();
    WaitForFill();
    // Adverts could be had from here on, so the request count staying at 1 shows that the hub does
    // not ask again by itself.
    AdsNetwork::SetMode(AdsFillMode::Fill);
    WaitForFill();
    EXPECT_FALSE(hub->adAvailable());
    EXPECT_EQ(AdsNetwork::requests().size(), 1u);

    Manager* m = MakeManager("Gone");
    Frames(1);
    ASSERT_EQ(hub->gameController(), m);
    eng->Destroy(&m->gameObject());
    Frames(1);
    // The hub's link to the manager reads as null once the object is gone, and showAd has to cope
    // with that.
    EXPECT_EQ(hub->gameController(), nullptr);
    hub->showAd();  // must not reach the destroyed manager
}

TEST_F(GameSettingsTest, RunnerAdsCommandChoosesHowLoadsAreAnswered) {
    shell::InitShellOnce();
    app::Runner runner(*eng);
    EXPECT_EQ(runner.RunScript("ads nofill").status, 0);
    EXPECT_EQ(AdsNetwork::mode(), AdsFillMode::NoFill);
    // An unknown or missing word gives status 2 and leaves the earlier choice in place.
    EXPECT_EQ(runner.RunScript("ads sometimes").status, 2);
    EXPECT_EQ(runner.RunScript("ads").status, 2);
    EXPECT_EQ(AdsNetwork::mode(), AdsFillMode::NoFill);

    GameSettings* hub = MakeHub();
    hub->initAds();
    WaitForFill();
    EXPECT_FALSE(hub->adAvailable());
    EXPECT_EQ(runner.RunScript("ads fill").status, 0);
    // The new mode does not bring back the load that went unfilled, so the advert has to be
    // requested again by hand.
    hub->RequestInterstitial();
    WaitForFill();
    EXPECT_TRUE(hub->adAvailable());
}

}  // namespace
