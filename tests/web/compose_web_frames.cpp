// Writes the browser tests' cases and the frames the page must show after each step,
// composed by the native program's own frame steps (tests/e2e/composition), so that
// the web edition under test is held to the desktop build's pixels, not its own.
//
// Usage: tirvane_web_frames FOLDER. Writes FOLDER/cases.json and one raw RGBA file
// (640 x 480, 4 bytes a pixel, alpha 255, as the canvas's getImageData gives it) per
// step; the wipe's 73 steps go one after another into one file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/input_state.h"
#include "display/pages.h"
#include "e2e/composition.h"
#include "model/band_tables.h"
#include "ui/band_painting.h"
#include "ui/colour_menus.h"
#include "ui/resistor_picture.h"

namespace {

namespace fs = std::filesystem;

enum class Do {
    Load,   // open the page: the start frame
    Move,   // the pointer to (x, y) on the canvas
    Click,  // move there, press and release the primary button
    Leave,  // the pointer off the canvas, onto the page around it
    Blur,   // another window takes the focus, the pointer staying where it is
    Keys,   // press and release each key in `keys`, none of which may end the program
    Wheel,  // the pointer to (x, y), then wheel steps both ways
    End,    // press and release `keys`: the program ends with the closing wipe
};

struct Step {
    Do what;
    int x = -1;
    int y = -1;
    std::vector<std::string> keys = {};
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    // The page's device pixel ratio, as a dense screen or the browser's zoom sets it.
    double deviceScale = 1;
};

struct Point {
    int x;
    int y;
};

Point centre(const Rect& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

Step click(Point at) {
    return {Do::Click, at.x, at.y};
}
Step move(Point at) {
    return {Do::Move, at.x, at.y};
}
Point item(int band, int number) {
    return centre(menuLayoutFor(band, ResistorType::CR)->itemBox(number));
}

std::vector<Case> cases() {
    const Point mfrButton{mfrButtonX + radioWidth / 2, mfrButtonY + radioHeight / 2};
    const Point crButton{crButtonX + radioWidth / 2, crButtonY + radioHeight / 2};
    const Rect firstTolerance = menuLayoutFor(5, ResistorType::CR)->itemBox(1);
    // A corner that holds no control.
    const Point blank{620, 460};
    // The last pixel of an item's box is on it; the next column is not.
    const std::vector<Step> hoverToTheEdge = {{Do::Load},
                                              click(centre(swatchBox(5))),
                                              move(item(5, 2)),
                                              move(item(5, 4)),
                                              move({firstTolerance.x2, firstTolerance.y2}),
                                              move({firstTolerance.x2 + 1, firstTolerance.y2})};
    return {
        {"band 2 set to yellow by clicks reads 4 ohm, 5 %",
         {{Do::Load}, click(centre(swatchBox(2))), move(item(2, 5)), click(item(2, 5))}},
        {"the type buttons switch the picture both ways",
         {{Do::Load}, click(mfrButton), click(crButton)}},
        {"a hovered menu item is highlighted, to its box's last pixel", hoverToTheEdge},
        // On a dense screen each canvas pixel is a block of whole device pixels, and the
        // pointer over a block is over that pixel, to the last one of an item's box.
        {"at a device pixel ratio of 1.5 the canvas is crisp and the pointer exact", hoverToTheEdge,
         1.5},
        {"at a device pixel ratio of 2 the canvas is crisp and the pointer exact", hoverToTheEdge,
         2},
        {"modifier and lock keys and the wheel do not end it",
         {{Do::Load},
          {Do::Keys, -1, -1, {"Shift", "Control", "Alt", "CapsLock", "CapsLock"}},
          {Do::Wheel, blank.x, blank.y},
          click(centre(swatchBox(1)))}},
        {"the pointer leaving the canvas ends the hover",
         {{Do::Load}, click(centre(swatchBox(1))), move(item(1, 3)), {Do::Leave}}},
        {"focus moving away ends the hover",
         {{Do::Load}, click(centre(swatchBox(1))), move(item(1, 3)), {Do::Blur}}},
        {"a key ends it through the 73 steps of the wipe", {{Do::Load}, {Do::End, -1, -1, {"a"}}}},
    };
}

// Runs a step through the program's frames as the page's frame loop will see it.
Image compose(const Step& step, const Image& shown) {
    switch (step.what) {
        case Do::Load:
            resetToStartState();
            return composeFrame();
        case Do::Move:
            return composeFrame(step.x, step.y, 0);
        case Do::Click:
            composeFrame(step.x, step.y, primaryButton);
            return composeFrame(step.x, step.y, 0);
        case Do::Leave:
        case Do::Blur:
            return composeFrame();
        case Do::Wheel:
            return composeFrame(step.x, step.y, 0);
        case Do::Keys:
        case Do::End:
            break;
    }
    return shown;
}

bool writeRgba(std::ofstream& out, const Image& image) {
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(image.width()) * 4);
    for (int y = 0; y < image.height(); ++y) {
        bytes.clear();
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.at(x, y);
            bytes.insert(bytes.end(),
                         {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                          static_cast<unsigned char>(p), 255});
        }
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    return static_cast<bool>(out);
}

const char* actionName(Do what) {
    switch (what) {
        case Do::Load:
            return "load";
        case Do::Move:
            return "move";
        case Do::Click:
            return "click";
        case Do::Leave:
            return "leave";
        case Do::Blur:
            return "blur";
        case Do::Keys:
            return "keys";
        case Do::Wheel:
            return "wheel";
        case Do::End:
            return "end";
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tirvane_web_frames FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    std::string json = "[\n";
    int fileNumber = 0;
    bool written = true;
    Image shown(PageWidth, PageHeight, 0);
    const std::vector<Case> all = cases();
    for (std::size_t c = 0; c < all.size(); ++c) {
        json += "  {\"name\": \"" + all[c].name +
                "\", \"deviceScale\": " + std::to_string(all[c].deviceScale) + ", \"steps\": [\n";
        const std::vector<Step>& steps = all[c].steps;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const Step& step = steps[s];
            std::vector<Image> frames;
            if (step.what == Do::End) {
                frames = composeWipe(shown);
            } else {
                shown = compose(step, shown);
                frames.push_back(shown);
            }
            const std::string file = "frame-" + std::to_string(fileNumber++) + ".rgba";
            std::ofstream out(folder / file, std::ios::binary);
            for (const Image& frame : frames) {
                written = writeRgba(out, frame) && written;
            }
            json += "    {\"do\": \"" + std::string(actionName(step.what)) +
                    "\", \"x\": " + std::to_string(step.x) + ", \"y\": " + std::to_string(step.y) +
                    ", \"keys\": [";
            for (std::size_t k = 0; k < step.keys.size(); ++k) {
                json += (k == 0 ? "\"" : ", \"") + step.keys[k] + "\"";
            }
            json += "], \"frames\": \"" + file + "\", \"count\": " + std::to_string(frames.size()) +
                    "}" + (s + 1 < steps.size() ? ",\n" : "\n");
        }
        json += std::string("  ]}") + (c + 1 < all.size() ? ",\n" : "\n");
    }
    json += "]\n";
    std::ofstream(folder / "cases.json") << json;
    if (!written) {
        std::fprintf(stderr, "tirvane_web_frames: could not write the frames into %s\n",
                     folder.c_str());
        return 1;
    }
    return 0;
}
