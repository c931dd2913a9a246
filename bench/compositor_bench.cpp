// Tirvane's exact software compositor against the copy floor, SDL2's surface blitters
// and pixman: a whole frame, one closing-wipe step, and each drawing operation alone,
// on the real pictures, ending with a table of ratios against the goals. Runs from
// the project root so that Resources/ is found; nothing is pinned to a core.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "display/bitmap_loader.h"
#include "display/drawing.h"
#include "display/flood_fill.h"
#include "display/input_state.h"
#include "display/lines.h"
#include "display/presentation.h"
#include "display/screen.h"
#include "frame_plan.h"
#include "model/band_tables.h"
#include "ratio_report.h"
#include "references.h"
#include "shell/closing_wipe.h"
#include "shell/image_resources.h"
#include "shell/program_flow.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/resistor_picture.h"

namespace {

constexpr Pixel black = 0x000000;
// The hovered item of the open menu: item 5 (the digit 4) of band 2.
constexpr int hoverBand = 2;
constexpr int hoverItem = 5;
// Mid-sweep: the left half of the window turns black.
constexpr int measuredWipeAngle = 180;
// The flood-fill case: a wall down the middle of a MaskColour page, seeded left of it.
// Two fill colours taken in turn keep the region the same on every pass without a reset.
constexpr int floodWallX = PageWidth / 2 - 1;
constexpr int floodSeedX = floodWallX - 1;
constexpr int floodSeedY = PageHeight / 2;
constexpr std::array<Pixel, 2> floodColours = {0x202020, 0x404040};

constexpr std::array<const PictureFile*, 11> pictures = {
    &mainPicture,      &hitMapPicture,         &radioOffPicture,      &radioOnPicture,
    &digitMenuPicture, &multiplierMenuPicture, &toleranceMenuPicture, &menuGlowPicture,
    &mfrPanelPicture,  &crPanelPicture,        &glyphSheetPicture,
};

enum FrameVariant { StartState = 0, MenuOpen = 1 };

std::array<Plan, 2> framePlans;
// What page 0 showed after a frame: the picture the wipe sweeps away.
Image* lastFrame = nullptr;
// The target of the single-operation cases, holding a finished frame.
Image* canvas = nullptr;
// Every pixel differs from the original, so that an Opaque draw that alternates the
// two always changes its target.
Image* backgroundTwin = nullptr;
Image* digitMenuTwin = nullptr;
std::vector<std::vector<std::uint8_t>> pictureBytes;

Rect hoveredItemBox() {
    return menuLayoutFor(hoverBand, ResistorType::CR)->itemBox(hoverItem);
}

void enterFrameState(FrameVariant variant) {
    selectPages(0, 0);
    setStartSelection();
    setStartState();
    openMenu = variant == MenuOpen ? hoverBand : 0;
    clickLatched = 0;
    const Rect item = hoveredItemBox();
    const std::lock_guard lock(displayLock);
    resetInputState();
    feedActivation(true);
    feedPointerMoved(item.x1 + item.width() / 2, item.y1 + item.height() / 2);
}

Image* invertedTwin(Image* source) {
    Image* twin = createImage(source->width(), source->height());
    for (int y = 0; y < source->height(); ++y) {
        for (int x = 0; x < source->width(); ++x) {
            twin->row(y)[x] = source->at(x, y) ^ RgbBits;
        }
    }
    return twin;
}

std::vector<std::uint8_t> readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string fileName(const PictureFile& picture) {
    return std::filesystem::path(picture.path).filename().string();
}

// drawWipeStep with its flood fill left out, the other calls in the same order.
void wipeStepWithoutFill() {
    selectPages(1, 0);
    fillBox(onWorkPage, 0, 0, PageWidth - 1, PageHeight - 1, MaskColour);
    computeWipeEnd(wipeAngle);
    drawLine(onWorkPage, wipeCentreX, wipeCentreY, wipeCentreX, PageHeight - 1, black);
    drawLine(onWorkPage, wipeCentreX, wipeCentreY, static_cast<float>(wipeEndX),
             static_cast<float>(wipeEndY), black);
    grabRect(0, 0, PageWidth - 1, PageHeight - 1, frameImage);
    selectPages(0, 0);
    drawImage(onWorkPage, 0, 0, backgroundImage, DrawMode::Opaque, 0);
    drawImage(onWorkPage, 0, 0, frameImage, DrawMode::Masked, 0);
}

// The real wipe grabs the last frame into backgroundImage; the picture is swapped in
// instead, so that Main.bmp stays for the frame cases.
struct WipeScene {
    Image* keptBackground = backgroundImage;
    WipeScene() {
        backgroundImage = lastFrame;
        wipeAngle = measuredWipeAngle;
        selectPages(0, 0);
    }
    ~WipeScene() { backgroundImage = keptBackground; }
    WipeScene(const WipeScene&) = delete;
    WipeScene& operator=(const WipeScene&) = delete;
};

void prepareFloodPage() {
    Image& page = pageImage(1);
    for (int y = 0; y < PageHeight; ++y) {
        std::fill_n(page.row(y), PageWidth, MaskColour);
        page.row(y)[floodWallX] = black;
    }
}

// ---- Set-up and the checks that make the comparisons fair ------------------------------

std::string checkWipeReferences() {
    computeWipeEnd(measuredWipeAngle);
    if (wipeEndX != wipeCentreX || wipeEndY >= 0) {
        return "the measured wipe angle no longer has its moving edge straight up";
    }
    std::vector<Pixel> ours;
    {
        const WipeScene scene;
        drawWipeStep();
        ours.assign(frameImage->row(0), frameImage->row(0) + PageWidth * PageHeight);
        wipeStepFloor(lastFrame, true);
        wipeStepPixman(lastFrame, true);
    }
    const std::vector<std::uint32_t>& pixman = pixmanWipeOverlay();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (frameImage->row(0)[i] != ours[i]) {
            return "the floor's wipe overlay differs from drawWipeStep's";
        }
        if ((pixman[i] == 0) != (ours[i] == MaskColour)) {
            return "pixman's wipe overlay covers other pixels than drawWipeStep's";
        }
    }
    return {};
}

std::string setUp() {
    if (!std::filesystem::exists(mainPicture.path)) {
        return std::string("cannot find ") + mainPicture.path + "; run from the project root";
    }
    setStartSelection();
    loadImageResources();
    setStartState();

    // The start state last, so that page 0 then shows the frame the wipe sweeps away.
    for (const FrameVariant variant : {MenuOpen, StartState}) {
        enterFrameState(variant);
        runFrame();
        const Rect item = hoveredItemBox();
        framePlans[variant] = planFrame(item.x1 + item.width() / 2, item.y1 + item.height() / 2);
        if (std::string why = checkFramePlan(framePlans[variant]); !why.empty()) {
            return std::string(variant == MenuOpen ? "menu" : "start") + " frame: " + why;
        }
    }
    lastFrame = createImage(PageWidth, PageHeight);
    grabRect(0, 0, PageWidth - 1, PageHeight - 1, lastFrame);
    canvas = createImage(PageWidth, PageHeight);
    drawImage(canvas, 0, 0, frameImage, DrawMode::Opaque, 0);
    backgroundTwin = invertedTwin(backgroundImage);
    digitMenuTwin = invertedTwin(digitMenuImage);
    for (const PictureFile* picture : pictures) {
        pictureBytes.push_back(readFile(picture->path));
    }
    return checkWipeReferences();
}

void tearDown() {
    releaseReferences();
    for (Image** image : {&lastFrame, &canvas, &backgroundTwin, &digitMenuTwin}) {
        destroyImage(*image);
        *image = nullptr;
    }
    destroyImageResources();
}

// ---- The cases ---------------------------------------------------------------------------

std::string caseName(const std::string& name, Engine engine) {
    return name + "/" + engineName(engine);
}

// `Steady` is what the program pays for a frame like the last one. With `EveryRowNew`
// the background's rows are written to before each frame, so that nothing is known to
// be in place already and the frame moves the same bytes as the references do.
enum class Rows { Steady, EveryRowNew };

void measureFrame(benchmark::State& state, Engine engine, FrameVariant variant, Rows rows) {
    enterFrameState(variant);
    runFrame();  // frameImage and page 0 hold this frame
    if (engine == Engine::Tirvane) {
        for (auto _ : state) {
            if (rows == Rows::EveryRowNew) {
                for (int y = 0; y < PageHeight; ++y) {
                    benchmark::DoNotOptimize(backgroundImage->row(y));
                }
            }
            runFrame();
            benchmark::ClobberMemory();
        }
        return;
    }
    const BoundPlan compose = bindPlan(engine, framePlans[variant], frameImage);
    const BoundPlan present =
        bindPlan(engine, {drawStep(frameImage, 0, 0, DrawMode::Opaque, 0)}, &pageImage(0));
    for (auto _ : state) {
        runPlan(compose);
        runPlan(present);
        benchmark::ClobberMemory();
    }
}

void runWipeStep(Engine engine, bool withFill) {
    switch (engine) {
        case Engine::Tirvane:
            if (withFill) {
                drawWipeStep();
            } else {
                wipeStepWithoutFill();
            }
            break;
        case Engine::Floor:
            wipeStepFloor(lastFrame, withFill);
            break;
        case Engine::Sdl:
            wipeStepSdl(lastFrame, withFill);
            break;
        case Engine::Pixman:
            wipeStepPixman(lastFrame, withFill);
            break;
    }
}

void measureWipe(benchmark::State& state, Engine engine, bool withFill) {
    const WipeScene scene;
    for (auto _ : state) {
        runWipeStep(engine, withFill);
        benchmark::ClobberMemory();
    }
}

// One operation onto the canvas, taking a and b in turn.
void measureDraw(benchmark::State& state, Engine engine, const PlanStep& a, const PlanStep& b) {
    const std::array<BoundPlan, 2> bound = {bindPlan(engine, {a}, canvas),
                                            bindPlan(engine, {b}, canvas)};
    std::size_t turn = 0;
    for (auto _ : state) {
        runPlan(bound[turn]);
        turn ^= 1U;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * a.box.width() * a.box.height());
}

void registerFrame(const std::string& name, FrameVariant variant, Rows rows) {
    for (const Engine engine : allEngines) {
        benchmark::RegisterBenchmark(caseName(name, engine).c_str(), measureFrame, engine, variant,
                                     rows)
            ->Unit(benchmark::kMicrosecond);
    }
}

void registerWipe(const std::string& name, bool withFill) {
    for (const Engine engine : allEngines) {
        benchmark::RegisterBenchmark(caseName(name, engine).c_str(), measureWipe, engine, withFill)
            ->Unit(benchmark::kMicrosecond);
    }
}

void registerDraw(const std::string& name, const PlanStep& a, const PlanStep& b) {
    for (const Engine engine : allEngines) {
        benchmark::RegisterBenchmark(caseName(name, engine).c_str(), measureDraw, engine, a, b)
            ->Unit(benchmark::kMicrosecond);
    }
}

void registerDraws() {
    const Rect item = hoveredItemBox();
    const MenuLayout* digitLayout = menuLayoutFor(hoverBand, ResistorType::CR);
    const PlanStep background = drawStep(backgroundImage, 0, 0, DrawMode::Opaque, 0);
    registerDraw("drawImage/Opaque/640x480", background,
                 drawStep(backgroundTwin, 0, 0, DrawMode::Opaque, 0));
    const PlanStep masked = drawStep(backgroundImage, 0, 0, DrawMode::Masked, 0);
    registerDraw("drawImage/Masked/640x480", masked, masked);
    const PlanStep blended = drawStep(backgroundImage, 0, 0, DrawMode::Blend, highlightAlpha);
    registerDraw("drawImage/Blend/640x480", blended, blended);
    const PlanStep highlight =
        drawStep(itemHighlightImage, item.x1, item.y1, DrawMode::Blend, highlightAlpha);
    registerDraw("drawImage/Blend/88x18-highlight", highlight, highlight);
    const PlanStep panel = drawStep(crPanelImage, panelX, panelY, DrawMode::Masked, 0);
    registerDraw("drawImage/Masked/504x58-panel", panel, panel);
    registerDraw(
        "drawImage/Opaque/88x189-menu",
        drawStep(digitMenuImage, digitLayout->menu.x, digitLayout->menu.y, DrawMode::Opaque, 0),
        drawStep(digitMenuTwin, digitLayout->menu.x, digitLayout->menu.y, DrawMode::Opaque, 0));
    const PlanStep shade = drawStep(shadeImage, shadeX, shadeY, DrawMode::Blend, veilAlpha);
    registerDraw("drawImage/Blend/124x61-shade", shade, shade);
    const PlanStep fill = fillStep({0, 0, PageWidth - 1, PageHeight - 1}, MaskColour);
    registerDraw("fillBox/640x480", fill, fill);
}

void registerFloodFill() {
    const std::int64_t pixels = std::int64_t{floodWallX} * PageHeight;
    benchmark::RegisterBenchmark("floodFill/half-page/tirvane", [pixels](benchmark::State& state) {
        prepareFloodPage();
        selectPages(1, 0);
        std::size_t turn = 0;
        for (auto _ : state) {
            floodFill(floodSeedX, floodSeedY, floodColours[turn], black);
            turn ^= 1U;
            benchmark::ClobberMemory();
        }
        selectPages(0, 0);
        state.SetItemsProcessed(state.iterations() * pixels);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floodFill/half-page/floor", [pixels](benchmark::State& state) {
        prepareFloodPage();
        Pixel* page = pageImage(1).row(0);
        std::size_t turn = 0;
        for (auto _ : state) {
            spanFill(page, PageWidth, PageHeight, floodSeedX, floodSeedY, floodColours[turn],
                     black);
            turn ^= 1U;
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * pixels);
    })->Unit(benchmark::kMicrosecond);
}

// SDL reads the picture as it is stored (24 bits here); the conversion gives the same
// 0x00RRGGBB pixels that decodeBitmap gives. False, with the benchmark skipped, on failure.
bool convertWithSdl(SDL_Surface* read, benchmark::State& state) {
    SDL_Surface* converted =
        read == nullptr ? nullptr : SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_XRGB8888, 0);
    if (converted == nullptr) {
        state.SkipWithError(SDL_GetError());
        SDL_FreeSurface(read);
        return false;
    }
    benchmark::DoNotOptimize(converted->pixels);
    benchmark::ClobberMemory();
    SDL_FreeSurface(converted);
    SDL_FreeSurface(read);
    return true;
}

bool decodeAllWithSdl(benchmark::State& state) {
    for (const auto& bytes : pictureBytes) {
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!convertWithSdl(SDL_LoadBMP_RW(source, 1), state)) {
            return false;
        }
    }
    return true;
}

bool loadAllWithSdl(benchmark::State& state) {
    for (const PictureFile* picture : pictures) {
        if (!convertWithSdl(SDL_LoadBMP(picture->path), state)) {
            return false;
        }
    }
    return true;
}

void decodeOne(const std::vector<std::uint8_t>& bytes) {
    const DecodedBitmap decoded = decodeBitmap(bytes);
    benchmark::DoNotOptimize(decoded.pixels.data());
    benchmark::ClobberMemory();
}

// One repetition per picture: no ratio is read from them, and they are many.
void registerBitmaps() {
    for (std::size_t n = 0; n < pictures.size(); ++n) {
        const PictureFile& picture = *pictures[n];
        benchmark::RegisterBenchmark(
            ("loadBitmap/decode/" + fileName(picture) + "/tirvane").c_str(),
            [n](benchmark::State& state) {
                for (auto _ : state) {
                    decodeOne(pictureBytes[n]);
                }
            })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(1);
        benchmark::RegisterBenchmark(
            ("loadBitmap/load/" + fileName(picture) + "/tirvane").c_str(),
            [&picture](benchmark::State& state) {
                Image* target = createImage(picture.width, picture.height);
                for (auto _ : state) {
                    benchmark::DoNotOptimize(loadBitmap(picture.path, target));
                    benchmark::ClobberMemory();
                }
                destroyImage(target);
            })
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(1);
    }
    benchmark::RegisterBenchmark("loadBitmap/decode/all/tirvane", [](benchmark::State& state) {
        for (auto _ : state) {
            for (const auto& bytes : pictureBytes) {
                decodeOne(bytes);
            }
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("loadBitmap/decode/all/sdl2", [](benchmark::State& state) {
        for (auto _ : state) {
            if (!decodeAllWithSdl(state)) {
                break;
            }
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("loadBitmap/load/all/tirvane", [](benchmark::State& state) {
        std::vector<Image*> images;
        for (const PictureFile* picture : pictures) {
            images.push_back(createImage(picture->width, picture->height));
        }
        // As at start-up: the eleven loads share one file buffer, given back after them.
        for (auto _ : state) {
            const BitmapLoadBatch batch;
            for (std::size_t n = 0; n < pictures.size(); ++n) {
                benchmark::DoNotOptimize(loadBitmap(pictures[n]->path, images[n]));
            }
            benchmark::ClobberMemory();
        }
        for (Image* image : images) {
            destroyImage(image);
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("loadBitmap/load/all/sdl2", [](benchmark::State& state) {
        for (auto _ : state) {
            if (!loadAllWithSdl(state)) {
                break;
            }
        }
    })->Unit(benchmark::kMicrosecond);
}

// A rows band of the presentation pass, for the cases at each scale.
struct PresentedBand {
    const char* name;
    int first;
    int last;
};

// The window sizes measured: whole factors, and 150 % between them.
struct PresentedSize {
    const char* name;
    Presentation presentation;
};
constexpr std::array<PresentedSize, 4> presentedSizes = {{
    {"x1", wholePresentation(1)},
    {"x1.5", {960, 720}},
    {"x2", wholePresentation(2)},
    {"x3", wholePresentation(3)},
}};

// The window's buffer at a presentation, as the presentation pass fills it.
struct WindowBuffer {
    explicit WindowBuffer(Presentation presentation)
        : pitch(static_cast<std::ptrdiff_t>(presentation.width) * sizeof(Pixel)),
          pixels(static_cast<std::size_t>(presentation.width) * presentation.height) {}
    [[nodiscard]] unsigned char* rowOf(int windowRow) {
        return reinterpret_cast<unsigned char*>(pixels.data()) + windowRow * pitch;
    }
    std::ptrdiff_t pitch;
    std::vector<Pixel> pixels;
};

// The presentation pass's copy of one changed band into the window's buffer: a whole new
// frame, and the rows of one hovered menu item. The floor copies the same bytes out of a
// picture presented beforehand.
void registerPresentation() {
    const Rect item = hoveredItemBox();
    for (const PresentedBand band :
         {PresentedBand{"page", 0, PageHeight - 1}, PresentedBand{"item", item.y1, item.y2}}) {
        for (const PresentedSize& size : presentedSizes) {
            const std::string name = std::string("present/") + band.name + "/" + size.name;
            const Presentation presentation = size.presentation;
            const RowBand rows =
                presentedRows(band.first, band.last, PageHeight, presentation.height);
            benchmark::RegisterBenchmark(caseName(name, Engine::Tirvane).c_str(),
                                         [band, presentation, rows](benchmark::State& state) {
                                             WindowBuffer window(presentation);
                                             unsigned char* target = window.rowOf(rows.first);
                                             for (auto _ : state) {
                                                 copyPresentedRows(*canvas, band.first, band.last,
                                                                   presentation, target,
                                                                   window.pitch);
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                caseName(name, Engine::Floor).c_str(),
                [presentation, rows](benchmark::State& state) {
                    WindowBuffer window(presentation);
                    WindowBuffer presented(presentation);
                    copyPresentedRows(*canvas, 0, PageHeight - 1, presentation, presented.rowOf(0),
                                      presented.pitch);
                    const std::size_t bytes =
                        static_cast<std::size_t>(rows.last - rows.first + 1) * presented.pitch;
                    for (auto _ : state) {
                        std::memcpy(window.rowOf(rows.first), presented.rowOf(rows.first), bytes);
                        benchmark::ClobberMemory();
                    }
                })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

void registerBenchmarks() {
    registerFrame("frame/start", StartState, Rows::Steady);
    registerFrame("frame/menu", MenuOpen, Rows::Steady);
    registerFrame("frame/start-new-rows", StartState, Rows::EveryRowNew);
    registerFrame("frame/menu-new-rows", MenuOpen, Rows::EveryRowNew);
    registerWipe("wipeStep/fill", true);
    registerWipe("wipeStep/nonfill", false);
    registerDraws();
    registerFloodFill();
    registerBitmaps();
    registerPresentation();
}

// ---- The table -----------------------------------------------------------------------------

constexpr double frameToFloor = 1.15;
constexpr double frameToSdl = 0.6;
constexpr double frameToPixman = 1.0;
constexpr double wipeToFloor = 1.1;
constexpr double wipeWithoutFillToFloor = 1.3;

std::vector<RatioRow> ratioRows() {
    std::vector<RatioRow> rows;
    for (const char* frame :
         {"frame/start", "frame/menu", "frame/start-new-rows", "frame/menu-new-rows"}) {
        rows.push_back({frame, "floor", frameToFloor, false});
        rows.push_back({frame, "sdl2", frameToSdl, false});
        rows.push_back({frame, "pixman", frameToPixman, true});
    }
    rows.push_back({"wipeStep/fill", "floor", wipeToFloor, false});
    rows.push_back({"wipeStep/fill", "sdl2", 0, false});
    rows.push_back({"wipeStep/fill", "pixman", 0, false});
    rows.push_back({"wipeStep/nonfill", "floor", wipeWithoutFillToFloor, false});
    rows.push_back({"wipeStep/nonfill", "sdl2", 0, false});
    rows.push_back({"wipeStep/nonfill", "pixman", 0, false});
    for (const char* operation :
         {"drawImage/Opaque/640x480", "drawImage/Masked/640x480", "drawImage/Blend/640x480",
          "drawImage/Blend/88x18-highlight", "drawImage/Masked/504x58-panel",
          "drawImage/Opaque/88x189-menu", "drawImage/Blend/124x61-shade", "fillBox/640x480"}) {
        for (const char* engine : {"floor", "sdl2", "pixman"}) {
            rows.push_back({operation, engine, 0, false});
        }
    }
    rows.push_back({"floodFill/half-page", "floor", 0, false});
    rows.push_back({"loadBitmap/decode/all", "sdl2", 0, false});
    rows.push_back({"loadBitmap/load/all", "sdl2", 0, false});
    for (const char* band : {"page", "item"}) {
        for (const PresentedSize& size : presentedSizes) {
            rows.push_back({std::string("present/") + band + "/" + size.name, "floor", 0, false});
        }
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (const std::string why = setUp(); !why.empty()) {
        std::cerr << "tirvane_bench: " << why << '\n';
        return 1;
    }
    registerBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatioTable(reporter, ratioRows(), std::cout);
    tearDown();
    return 0;
}
