// The list mirrors the frame steps' drawing order; it is only trusted after
// checkFramePlan has redrawn it and found frameImage pixel for pixel the same, so a
// frame step that changes what it draws shows up as a refusal to measure.
#include "frame_plan.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

#include "display/drawing.h"
#include "model/band_tables.h"
#include "shell/image_resources.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/readout.h"
#include "ui/resistor_picture.h"

PlanStep drawStep(Image* source, int x, int y, DrawMode mode, int alpha) {
    return {source, mode, alpha, Rect::fromSize(x, y, source->width(), source->height()), 0};
}

PlanStep fillStep(const Rect& box, Pixel colour) {
    return {nullptr, DrawMode::Opaque, 0, box, colour};
}

Plan planFrame(int pointerX, int pointerY) {
    Plan plan;
    plan.push_back(drawStep(backgroundImage, 0, 0, DrawMode::Opaque, 0));
    for (const BandBox& entry : bandBoxes) {
        plan.push_back(fillStep(entry.box, bandColour[static_cast<std::size_t>(entry.band)]));
    }
    const bool cr = resistorType == ResistorType::CR;
    plan.push_back(
        drawStep(cr ? crPanelImage : mfrPanelImage, panelX, panelY, DrawMode::Masked, 0));
    plan.push_back(
        drawStep(cr ? radioOffImage : radioOnImage, mfrButtonX, mfrButtonY, DrawMode::Opaque, 0));
    plan.push_back(
        drawStep(cr ? radioOnImage : radioOffImage, crButtonX, crButtonY, DrawMode::Opaque, 0));
    if (cr) {
        plan.push_back(drawStep(shadeImage, shadeX, shadeY, DrawMode::Blend, veilAlpha));
    }
    if (const MenuLayout* layout = menuLayoutFor(openMenu, resistorType)) {
        plan.push_back(
            drawStep(menuGlowImage, layout->glow.x, layout->glow.y, DrawMode::Opaque, 0));
        plan.push_back(drawStep(menuPictureImage(layout->picture), layout->menu.x, layout->menu.y,
                                DrawMode::Opaque, 0));
        for (int item = 1; item <= layout->itemCount; ++item) {
            const Rect box = layout->itemBox(item);
            if (box.contains(pointerX, pointerY)) {
                plan.push_back(
                    drawStep(itemHighlightImage, box.x1, box.y1, DrawMode::Blend, highlightAlpha));
            }
        }
    }
    int pen = 0;
    for (const char c : readoutText) {
        if (c == ' ') {
            pen += spaceAdvance;
            continue;
        }
        const auto* found = std::find(glyphCharacters.begin(), glyphCharacters.end(), c);
        if (found == glyphCharacters.end()) {
            continue;
        }
        const auto glyph = static_cast<std::size_t>(found - glyphCharacters.begin());
        plan.push_back(drawStep(glyphImages[glyph], readoutX + pen, readoutY, DrawMode::Opaque, 0));
        pen += glyphAdvance[glyph];
    }
    return plan;
}

std::string checkFramePlan(const Plan& plan) {
    const Rect page = {0, 0, PageWidth - 1, PageHeight - 1};
    for (const PlanStep& step : plan) {
        // The reference compositors copy rows without clipping.
        if (!page.contains(step.box.x1, step.box.y1) || !page.contains(step.box.x2, step.box.y2)) {
            return "a step reaches past the frame";
        }
    }
    Image scratch(PageWidth, PageHeight, 0);
    for (const PlanStep& step : plan) {
        const Rect& b = step.box;
        if (step.source == nullptr) {
            fillBox(&scratch, static_cast<float>(b.x1), static_cast<float>(b.y1),
                    static_cast<float>(b.x2), static_cast<float>(b.y2), step.colour);
        } else {
            drawImage(&scratch, static_cast<float>(b.x1), static_cast<float>(b.y1), step.source,
                      step.mode, step.alpha);
        }
    }
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            if (scratch.at(x, y) != frameImage->at(x, y)) {
                std::ostringstream why;
                why << "the plan draws " << std::hex << scratch.at(x, y) << " at (" << std::dec << x
                    << ", " << y << ") where the frame has " << std::hex << frameImage->at(x, y);
                return why.str();
            }
        }
    }
    return {};
}
