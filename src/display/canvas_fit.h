// How large the canvas is on a page of a given room and density. The canvas has one
// pixel for each device pixel it covers, and the browser backend scales the picture onto
// it by the nearest-pixel rule. On a desktop each picture pixel takes N x N device
// pixels, N the device pixel ratio rounded down, made smaller only when the room cannot
// hold it. On a phone or tablet the picture fills the room's width, or its height when
// the screen lies on its side: at a whole number of device pixels a pixel where that
// fills 85 % of it, else at the fraction that fills it.
#pragma once

// What the page knows of where the canvas goes, in CSS pixels.
struct CanvasRoom {
    double viewWidth;
    double viewHeight;
    double margin;  // kept free on every side of the canvas
    double ratio;   // device pixels a CSS pixel
    bool handheld;
};

struct CanvasFit {
    int across;  // the canvas's size in its own pixels, which are device pixels
    int down;
    int left;  // CSS pixels from the room's left edge to the canvas, on a whole device pixel
};

CanvasFit fitCanvas(const CanvasRoom& room);
