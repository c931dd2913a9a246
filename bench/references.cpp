// SDL surfaces and pixman images are wrapped around the Images' own pixels once and
// cached, one per Image and drawing mode, so a measured loop only blits. pixman has no
// colour key: a Masked source gets a premultiplied a8r8g8b8 copy, made once, with
// alpha 0 where the Image holds MaskColour, and is drawn OVER.
#include "references.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <tuple>
#include <utility>

#include "display/drawing.h"
#include "shell/closing_wipe.h"
#include "shell/image_resources.h"

namespace {

constexpr Pixel black = 0x000000;
constexpr std::uint32_t opaqueBlack = 0xFF000000;
constexpr std::uint32_t transparent = 0x00000000;
constexpr std::size_t pagePixels = static_cast<std::size_t>(PageWidth) * PageHeight;

using SurfaceKey = std::tuple<Image*, DrawMode, int>;

std::map<SurfaceKey, SDL_Surface*> sdlSurfaces;
std::map<SurfaceKey, pixman_image_t*> pixmanImages;
std::map<int, pixman_image_t*> pixmanAlphaMasks;
// Keyed copies and the pixman wipe's pages; a deque keeps every buffer where it is.
std::deque<std::vector<std::uint32_t>> pixmanBuffers;
std::vector<std::uint32_t>* pixmanWorkPage = nullptr;
std::vector<std::uint32_t>* pixmanOverlay = nullptr;
pixman_image_t* pixmanWork = nullptr;
pixman_image_t* pixmanOverlayImage = nullptr;

int stride(const Image* image) {
    return image->width() * static_cast<int>(sizeof(Pixel));
}

SDL_Surface* sdlSurface(Image* image, DrawMode mode, int alpha) {
    const SurfaceKey key{image, mode, mode == DrawMode::Blend ? alpha : 0};
    if (const auto found = sdlSurfaces.find(key); found != sdlSurfaces.end()) {
        return found->second;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image->row(0), image->width(), image->height(), 32,
                                           stride(image), SDL_PIXELFORMAT_XRGB8888);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    if (mode == DrawMode::Masked) {
        SDL_SetColorKey(surface, SDL_TRUE, MaskColour);
    } else if (mode == DrawMode::Blend) {
        SDL_SetSurfaceAlphaMod(surface, static_cast<Uint8>(alpha));
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    }
    sdlSurfaces.emplace(key, surface);
    return surface;
}

pixman_image_t* pixmanOver(pixman_format_code_t format, std::uint32_t* pixels, int width,
                           int height) {
    return pixman_image_create_bits(format, width, height, pixels,
                                    width * static_cast<int>(sizeof(std::uint32_t)));
}

std::vector<std::uint32_t>& newPixmanBuffer(std::size_t pixels) {
    return pixmanBuffers.emplace_back(pixels, transparent);
}

pixman_image_t* pixmanImage(Image* image, DrawMode mode) {
    // Opaque and Blend read the Image's own pixels; only Masked needs the keyed copy.
    const SurfaceKey key{image, mode == DrawMode::Masked ? DrawMode::Masked : DrawMode::Opaque, 0};
    if (const auto found = pixmanImages.find(key); found != pixmanImages.end()) {
        return found->second;
    }
    pixman_image_t* made = nullptr;
    if (mode == DrawMode::Masked) {
        const auto count = static_cast<std::size_t>(image->width()) * image->height();
        std::vector<std::uint32_t>& keyed = newPixmanBuffer(count);
        const Pixel* source = image->row(0);
        for (std::size_t i = 0; i < count; ++i) {
            const Pixel colour = source[i] & RgbBits;
            keyed[i] = colour == MaskColour ? transparent : (opaqueBlack | colour);
        }
        made = pixmanOver(PIXMAN_a8r8g8b8, keyed.data(), image->width(), image->height());
    } else {
        made = pixmanOver(PIXMAN_x8r8g8b8, image->row(0), image->width(), image->height());
    }
    pixmanImages.emplace(key, made);
    return made;
}

pixman_image_t* pixmanAlphaMask(int alpha) {
    if (const auto found = pixmanAlphaMasks.find(alpha); found != pixmanAlphaMasks.end()) {
        return found->second;
    }
    const pixman_color_t level = {0, 0, 0, static_cast<std::uint16_t>(alpha * 257)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&level);
    pixmanAlphaMasks.emplace(alpha, mask);
    return mask;
}

pixman_color_t pixmanColour(Pixel colour) {
    const auto channel = [colour](int shift) {
        return static_cast<std::uint16_t>(((colour >> shift) & 0xFF) * 257);
    };
    return {channel(16), channel(8), channel(0), 0xFFFF};
}

void copyRows(Image& target, const Rect& box, const Image& source) {
    const auto bytes = static_cast<std::size_t>(box.width()) * sizeof(Pixel);
    for (int j = 0; j < box.height(); ++j) {
        std::memcpy(target.row(box.y1 + j) + box.x1, source.row(j), bytes);
    }
}

void fillRows(Image& target, const Rect& box, Pixel colour) {
    const auto count = static_cast<std::size_t>(box.width());
    for (int y = box.y1; y <= box.y2; ++y) {
        std::fill_n(target.row(y) + box.x1, count, colour);
    }
}

// At 180 degrees the moving edge runs from the centre straight up, so the fixed and
// the moving edge together are the centre column from top to bottom.
void drawWipeEdges(std::uint32_t* page, std::uint32_t colour) {
    for (int y = 0; y < PageHeight; ++y) {
        page[static_cast<std::size_t>(y) * PageWidth + wipeCentreX] = colour;
    }
}

void copyPage(Pixel* to, const Pixel* from) {
    std::memcpy(to, from, pagePixels * sizeof(Pixel));
}

}  // namespace

const char* engineName(Engine engine) {
    switch (engine) {
        case Engine::Tirvane:
            return "tirvane";
        case Engine::Floor:
            return "floor";
        case Engine::Sdl:
            return "sdl2";
        case Engine::Pixman:
            return "pixman";
    }
    return "?";
}

BoundPlan bindPlan(Engine engine, const Plan& plan, Image* target) {
    BoundPlan bound;
    bound.engine = engine;
    bound.target = target;
    bound.steps = plan;
    if (engine == Engine::Sdl) {
        bound.sdlTarget = sdlSurface(target, DrawMode::Opaque, 0);
        for (const PlanStep& step : plan) {
            const Rect& b = step.box;
            const SDL_Rect at = {b.x1, b.y1, b.width(), b.height()};
            bound.sdlSteps.push_back(
                {step.source == nullptr ? nullptr : sdlSurface(step.source, step.mode, step.alpha),
                 at, step.colour});
        }
    } else if (engine == Engine::Pixman) {
        bound.pixmanTarget = pixmanImage(target, DrawMode::Opaque);
        for (const PlanStep& step : plan) {
            PixmanStep made = {PIXMAN_OP_SRC, nullptr, nullptr, step.box,
                               pixmanColour(step.colour)};
            if (step.source != nullptr) {
                made.source = pixmanImage(step.source, step.mode);
                if (step.mode == DrawMode::Masked) {
                    made.op = PIXMAN_OP_OVER;
                } else if (step.mode == DrawMode::Blend) {
                    made.op = PIXMAN_OP_OVER;
                    made.mask = pixmanAlphaMask(step.alpha);
                }
            }
            bound.pixmanSteps.push_back(made);
        }
    }
    return bound;
}

void runPlan(const BoundPlan& bound) {
    switch (bound.engine) {
        case Engine::Tirvane:
            for (const PlanStep& step : bound.steps) {
                const Rect& b = step.box;
                if (step.source == nullptr) {
                    fillBox(bound.target, static_cast<float>(b.x1), static_cast<float>(b.y1),
                            static_cast<float>(b.x2), static_cast<float>(b.y2), step.colour);
                } else {
                    drawImage(bound.target, static_cast<float>(b.x1), static_cast<float>(b.y1),
                              step.source, step.mode, step.alpha);
                }
            }
            break;
        case Engine::Floor:
            for (const PlanStep& step : bound.steps) {
                if (step.source == nullptr) {
                    fillRows(*bound.target, step.box, step.colour);
                } else {
                    copyRows(*bound.target, step.box, *step.source);
                }
            }
            break;
        case Engine::Sdl:
            for (const SdlStep& step : bound.sdlSteps) {
                // SDL clips the destination rectangle in place, so it gets a copy.
                SDL_Rect at = step.at;
                if (step.source == nullptr) {
                    SDL_FillRect(bound.sdlTarget, &at, step.colour);
                } else {
                    SDL_BlitSurface(step.source, nullptr, bound.sdlTarget, &at);
                }
            }
            break;
        case Engine::Pixman:
            for (const PixmanStep& step : bound.pixmanSteps) {
                const Rect& b = step.box;
                if (step.source == nullptr) {
                    const pixman_rectangle16_t box = {static_cast<std::int16_t>(b.x1),
                                                      static_cast<std::int16_t>(b.y1),
                                                      static_cast<std::uint16_t>(b.width()),
                                                      static_cast<std::uint16_t>(b.height())};
                    pixman_image_fill_rectangles(PIXMAN_OP_SRC, bound.pixmanTarget, &step.colour, 1,
                                                 &box);
                } else {
                    pixman_image_composite32(step.op, step.source, step.mask, bound.pixmanTarget, 0,
                                             0, 0, 0, b.x1, b.y1, b.width(), b.height());
                }
            }
            break;
    }
}

void spanFill(Pixel* pixels, int width, int height, int x, int y, Pixel fill, Pixel border) {
    const auto open = [fill, border](Pixel p) { return p != border && p != fill; };
    const auto rowOf = [pixels, width](int row) {
        return pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    };
    if (x < 0 || y < 0 || x >= width || y >= height || !open(rowOf(y)[x])) {
        return;
    }
    // Each entry says: the run from left to right on row y - dy is painted, so row y
    // beside it is to be explored. Only the parent's row is skipped over its own run,
    // which makes each row of a plain region one pass of scanning and one of painting.
    struct Span {
        int y;
        int left;
        int right;
        int dy;
    };
    static std::vector<Span> spans;
    spans.clear();
    const auto push = [height](int row, int left, int right, int dy) {
        if (row + dy >= 0 && row + dy < height) {
            spans.push_back({row + dy, left, right, dy});
        }
    };
    push(y, x, x, 1);
    spans.push_back({y, x, x, -1});
    while (!spans.empty()) {
        const Span span = spans.back();
        spans.pop_back();
        Pixel* row = rowOf(span.y);
        int cx = span.left;
        while (cx >= 0 && open(row[cx])) {
            --cx;
        }
        int left = cx + 1;
        bool inRun = cx < span.left;
        if (inRun) {
            if (left < span.left) {
                push(span.y, left, span.left - 1, -span.dy);  // it leaks round the left end
            }
            cx = span.left + 1;
        }
        do {
            if (inRun) {
                while (cx < width && open(row[cx])) {
                    ++cx;
                }
                std::fill(row + left, row + cx, fill);
                push(span.y, left, cx - 1, span.dy);
                if (cx > span.right + 1) {
                    push(span.y, span.right + 1, cx - 1, -span.dy);  // and round the right end
                }
            }
            inRun = true;
            for (++cx; cx <= span.right && !open(row[cx]); ++cx) {
            }
            left = cx;
        } while (cx <= span.right);
    }
}

void wipeStepFloor(Image* lastFrame, bool withFill) {
    Pixel* work = pageImage(1).row(0);
    std::fill_n(work, pagePixels, MaskColour);
    drawWipeEdges(work, black);
    if (withFill) {
        spanFill(work, PageWidth, PageHeight, wipeSeedX, wipeSeedY, black, black);
    }
    copyPage(frameImage->row(0), work);
    copyPage(pageImage(0).row(0), lastFrame->row(0));
    copyPage(pageImage(0).row(0), frameImage->row(0));
}

void wipeStepSdl(Image* lastFrame, bool withFill) {
    SDL_Surface* work = sdlSurface(&pageImage(1), DrawMode::Opaque, 0);
    SDL_Surface* shown = sdlSurface(&pageImage(0), DrawMode::Opaque, 0);
    SDL_FillRect(work, nullptr, MaskColour);
    drawWipeEdges(pageImage(1).row(0), black);
    if (withFill) {
        spanFill(pageImage(1).row(0), PageWidth, PageHeight, wipeSeedX, wipeSeedY, black, black);
    }
    SDL_BlitSurface(work, nullptr, sdlSurface(frameImage, DrawMode::Opaque, 0), nullptr);
    SDL_BlitSurface(sdlSurface(lastFrame, DrawMode::Opaque, 0), nullptr, shown, nullptr);
    SDL_BlitSurface(sdlSurface(frameImage, DrawMode::Masked, 0), nullptr, shown, nullptr);
}

void wipeStepPixman(Image* lastFrame, bool withFill) {
    if (pixmanWork == nullptr) {
        pixmanWorkPage = &newPixmanBuffer(pagePixels);
        pixmanOverlay = &newPixmanBuffer(pagePixels);
        pixmanWork = pixmanOver(PIXMAN_a8r8g8b8, pixmanWorkPage->data(), PageWidth, PageHeight);
        pixmanOverlayImage =
            pixmanOver(PIXMAN_a8r8g8b8, pixmanOverlay->data(), PageWidth, PageHeight);
    }
    pixman_image_t* work = pixmanWork;
    pixman_image_t* overlay = pixmanOverlayImage;
    pixman_image_t* shown = pixmanImage(&pageImage(0), DrawMode::Opaque);
    const pixman_color_t clear = {0, 0, 0, 0};
    const pixman_rectangle16_t whole = {0, 0, PageWidth, PageHeight};
    pixman_image_fill_rectangles(PIXMAN_OP_SRC, work, &clear, 1, &whole);
    drawWipeEdges(pixmanWorkPage->data(), opaqueBlack);
    if (withFill) {
        spanFill(pixmanWorkPage->data(), PageWidth, PageHeight, wipeSeedX, wipeSeedY, opaqueBlack,
                 opaqueBlack);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, work, nullptr, overlay, 0, 0, 0, 0, 0, 0, PageWidth,
                             PageHeight);
    pixman_image_composite32(PIXMAN_OP_SRC, pixmanImage(lastFrame, DrawMode::Opaque), nullptr,
                             shown, 0, 0, 0, 0, 0, 0, PageWidth, PageHeight);
    pixman_image_composite32(PIXMAN_OP_OVER, overlay, nullptr, shown, 0, 0, 0, 0, 0, 0, PageWidth,
                             PageHeight);
}

const std::vector<std::uint32_t>& pixmanWipeOverlay() {
    static const std::vector<std::uint32_t> none;
    return pixmanOverlay == nullptr ? none : *pixmanOverlay;
}

void releaseReferences() {
    for (auto& [key, surface] : sdlSurfaces) {
        SDL_FreeSurface(surface);
    }
    sdlSurfaces.clear();
    for (auto& [key, image] : pixmanImages) {
        pixman_image_unref(image);
    }
    pixmanImages.clear();
    for (auto& [alpha, mask] : pixmanAlphaMasks) {
        pixman_image_unref(mask);
    }
    pixmanAlphaMasks.clear();
    for (pixman_image_t** page : {&pixmanWork, &pixmanOverlayImage}) {
        if (*page != nullptr) {
            pixman_image_unref(*page);
            *page = nullptr;
        }
    }
    pixmanBuffers.clear();
    pixmanWorkPage = nullptr;
    pixmanOverlay = nullptr;
}
