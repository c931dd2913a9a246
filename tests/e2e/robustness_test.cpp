// The program keeps running and ends cleanly whatever happens to its pictures and
// its display.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "e2e/x_session.h"
#include "shell/image_resources.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto exitTimeout = 6s;

// A scratch working folder holding a copy of Resources/ that a test may damage.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(fs::path(::testing::TempDir()) /
                ("tirvane-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::copy(fs::path(TIRVANE_SOURCE_DIR) / "Resources", path_ / "Resources");
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    fs::path picture(const char* relative) const { return path_ / relative; }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

// Starts the program in `folder`, checks it runs and shows frames, then ends it by a key.
void expectRunsAndEndsCleanly(const std::string& folder) {
    ProgramRun run(folder);
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(run.running());
    run.click(300, 260);  // a click on whatever the hit map holds there
    run.tapKey(XK_q);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0) << run.standardError();
}

TEST(Robustness, WithoutAnyPicturesItRunsAndEndsCleanly) {
    ScratchFolder folder("no-resources");
    fs::remove_all(folder.picture("Resources"));
    ProgramRun run(folder.path());
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    // Missing pictures leave the background MaskColour; the readout's glyphs are cut from
    // the cleared page, so the frame is MaskColour but for black glyph boxes.
    Image shot(1, 1, 0);
    const bool shown = run.waitForShot(
        [](const Image& frame) {
            return frame.at(0, 0) == MaskColour && frame.at(639, 479) == MaskColour;
        },
        3s, &shot);
    EXPECT_TRUE(shown) << "corners " << std::hex << shot.at(0, 0) << " and "
                       << shot.at(shot.width() - 1, shot.height() - 1);
    run.tapKey(XK_q);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

class DamagedPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedPicture, MissingTruncatedOrCorruptedItRunsAndEndsCleanly) {
    const char* picture = GetParam();
    ScratchFolder folder("damaged");
    const fs::path path = folder.picture(picture);
    const auto size = fs::file_size(path);
    {
        SCOPED_TRACE("missing");
        fs::remove(path);
        expectRunsAndEndsCleanly(folder.path());
    }
    fs::copy_file(fs::path(TIRVANE_SOURCE_DIR) / picture, path);
    {
        SCOPED_TRACE("truncated inside the rows");
        fs::resize_file(path, size / 2);
        expectRunsAndEndsCleanly(folder.path());
    }
    {
        SCOPED_TRACE("headers corrupted");
        fs::remove(path);
        fs::copy_file(fs::path(TIRVANE_SOURCE_DIR) / picture, path);
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);  // width and height: huge and negative
        const char hostile[8] = {'\xff', '\xff', '\xff', '\x7f', '\x00', '\x00', '\x00', '\x80'};
        file.write(hostile, sizeof hostile);
        file.close();
        expectRunsAndEndsCleanly(folder.path());
    }
}

INSTANTIATE_TEST_SUITE_P(EachPicture, DamagedPicture,
                         ::testing::Values(mainPicture.path, hitMapPicture.path,
                                           radioOffPicture.path, radioOnPicture.path,
                                           digitMenuPicture.path, multiplierMenuPicture.path,
                                           toleranceMenuPicture.path, menuGlowPicture.path,
                                           mfrPanelPicture.path, crPanelPicture.path,
                                           glyphSheetPicture.path),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             std::erase(name, '-');
                             return name;
                         });

TEST(Robustness, AWindowDestroyedByAnotherProgramEndsItAsACloseRequestDoes) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    Display* display = XSession::get().display();
    XDestroyWindow(display, run.window());
    XSync(display, False);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0) << run.standardError();
}

TEST(Robustness, WhenTheDisplayGoesAwayItEndsPromptlyAndSaysWhy) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    XSession::get().stopServer();
    const auto status = run.waitForExit(2s);
    ASSERT_TRUE(status.has_value()) << "still running 2 s after the display went away";
    EXPECT_EQ(*status, 1) << run.standardError();
    EXPECT_NE(run.standardError().find("lost the connection to the display"), std::string::npos)
        << run.standardError();
}

}  // namespace
