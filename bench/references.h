// The compositors the program's drawing is measured against, all working on the
// program's own pixel buffers: the copy floor (plain memcpy and fill of the same bytes),
// SDL2's surface blitters and pixman. SDL stays here, out of the program.
#pragma once

#include <pixman.h>
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <array>
#include <vector>

#include "display/image.h"
#include "frame_plan.h"

enum class Engine { Tirvane, Floor, Sdl, Pixman };

inline constexpr std::array<Engine, 4> allEngines = {Engine::Tirvane, Engine::Floor, Engine::Sdl,
                                                     Engine::Pixman};

[[nodiscard]] const char* engineName(Engine engine);

struct SdlStep {
    SDL_Surface* source;  // nullptr: a fill
    SDL_Rect at;
    Uint32 colour;
};

struct PixmanStep {
    pixman_op_t op;
    pixman_image_t* source;  // nullptr: a fill
    pixman_image_t* mask;
    Rect box;
    pixman_color_t colour;
};

// A plan tied to one engine and one target with every handle looked up beforehand,
// so that running it does nothing but draw.
struct BoundPlan {
    Engine engine = Engine::Tirvane;
    Image* target = nullptr;
    Plan steps;
    SDL_Surface* sdlTarget = nullptr;
    std::vector<SdlStep> sdlSteps;
    pixman_image_t* pixmanTarget = nullptr;
    std::vector<PixmanStep> pixmanSteps;
};

// Tirvane runs the plan through drawImage and fillBox on an Image target.
[[nodiscard]] BoundPlan bindPlan(Engine engine, const Plan& plan, Image* target);
void runPlan(const BoundPlan& bound);

// A plain span-stack fill that paints as it goes: the region of pixels that are
// neither the border nor the fill colour, reached left, right, up and down.
void spanFill(Pixel* pixels, int width, int height, int x, int y, Pixel fill, Pixel border);

// One closing-wipe step at an angle where the moving edge runs straight up from the
// centre (180): page 1 filled, the edges, optionally the fill, grabbed into frameImage,
// then lastFrame and the overlay onto page 0. Floor and SDL2 use spanFill; pixman works
// on an a8r8g8b8 page where transparent stands for MaskColour.
void wipeStepFloor(Image* lastFrame, bool withFill);
void wipeStepSdl(Image* lastFrame, bool withFill);
void wipeStepPixman(Image* lastFrame, bool withFill);
// pixman's overlay of its last step: alpha 0 where the sector has not reached.
[[nodiscard]] const std::vector<std::uint32_t>& pixmanWipeOverlay();

// Frees every surface and pixman image made for the references.
void releaseReferences();
