// The automation guide's examples are played as they stand: every script block of
// docs/automation.md and every script in docs/examples/, from the source folder as the guide
// says, with what they write under /tmp/ kept in the test's own folder instead.
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/app/AppHarness.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSourceDir = fs::path(MUGLOO_TEST_DATA).parent_path().parent_path();

struct Example {
    std::string name;
    std::string script;
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fenced blocks without a language tag are scripts (the state dump's block is tagged json).
std::vector<Example> Examples() {
    std::vector<Example> out;
    std::istringstream doc(ReadText(kSourceDir / "docs" / "automation.md"));
    std::string line, block;
    bool inScript = false, inOther = false;
    int n = 0;
    while (std::getline(doc, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inScript) {
                out.push_back({"automation.md block " + std::to_string(++n), block});
                block.clear();
                inScript = false;
            } else if (inOther) {
                inOther = false;
            } else if (line == "```") {
                inScript = true;
            } else {
                inOther = true;
            }
            continue;
        }
        if (inScript) block += line + "\n";
    }
    for (const auto& f : fs::directory_iterator(kSourceDir / "docs" / "examples"))
        if (f.path().extension() == ".txt")
            out.push_back({"examples/" + f.path().filename().string(), ReadText(f.path())});
    return out;
}

class CurrentDirectory {
  public:
    explicit CurrentDirectory(const fs::path& p) : m_old(fs::current_path()) {
        fs::current_path(p);
    }
    ~CurrentDirectory() { fs::current_path(m_old); }

  private:
    fs::path m_old;
};

TEST(DocsExamplesTest, EveryExampleScriptPlaysToItsEnd) {
    const std::vector<Example> examples = Examples();
    ASSERT_FALSE(examples.empty());
    bool sawTheGuidesExample = false;
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        const fs::path dir = mugloo_test::TempRoot() / "mugloo-docs-examples";
        const fs::path out = dir / "out";
        const std::string script =
            std::regex_replace(e.script, std::regex("/tmp/"), out.string() + "/");
        std::vector<std::string> written;
        std::smatch m;
        const std::regex writes(R"((?:^|\n)\s*(?:shot|dump)\s+(\S+))");
        for (auto it = script.cbegin(); std::regex_search(it, script.cend(), m, writes);
             it = m.suffix().first)
            written.push_back(m[1]);
        {
            mugloo_test::AppHarness app(dir / "data", 270, 480);
            CurrentDirectory here(kSourceDir);
            const app::ScriptResult r = app.Run(script, e.name);
            EXPECT_EQ(r.status, 0) << r.message;
            for (const std::string& f : written) EXPECT_TRUE(fs::exists(f)) << f;
            // The guide's example ends on the character menu with the new character; its
            // last dump says so (dumps take the log lines written since the one before).
            if (script.find("press TakePhoto_Clicked") != std::string::npos) {
                sawTheGuidesExample = true;
                EXPECT_EQ(app.eng->activeSceneName(), "PlayersScene");
                ASSERT_FALSE(written.empty());
                const nlohmann::json dump = app.Json(written.back());
                EXPECT_EQ(dump["scene"], "PlayersScene");
                bool picked = false, added = false;
                for (const auto& l : dump["log"]) {
                    const std::string line = l.get<std::string>();
                    picked |= line.find("Image path: ") == 0 &&
                              line.find("tests/data/exif_right_top.jpg") != std::string::npos;
                    added |= line.find("WriteToFile(") == 0;
                }
                EXPECT_TRUE(picked) << "the photo was picked";
                EXPECT_TRUE(added) << "the character was saved";
            }
        }
        fs::remove_all(dir);
    }
    EXPECT_TRUE(sawTheGuidesExample) << "the guide's character example was found and played";
}

}  // namespace
