#include "app/App.h"

#include <memory>

#include "app/Scenes.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"

namespace app {

int Run(const Options& o) {
    engine::Debug::SetVerbose(o.verbose);
    engine::Application::SetHeadless(o.headless);
    if (!o.dataDir.empty()) engine::Application::SetDataDirectory(o.dataDir);
    engine::Random::InitState(o.seed);

    engine::PreferenceStore prefs(engine::Application::preferencesPath());
    engine::PlayerPrefs::Use(&prefs);

    int status = 0;
    {
        engine::Engine eng;
        RegisterAll(eng);
        eng.LoadScene(0);
        const double frame = 1.0 / 60.0;
        for (long long n = 0; !engine::Application::quitRequested() && (o.frames < 0 || n < o.frames); ++n)
            eng.Tick(frame);
    }
    prefs.Save();
    engine::PlayerPrefs::Use(nullptr);
    return status;
}

}  // namespace app
