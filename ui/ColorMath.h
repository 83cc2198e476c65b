// The arithmetic of the colour panel's own controls, free of the window system: the colour
// table's picture and what a click on it picks, the two overlapping squares of the current
// colour control and which of them a click chooses, and the panel's level setting.
//
// Positions are client pixels of the control (left and top are 0).
#pragma once

#include "engine/ColorStyle.h"

#include <cstdint>

namespace app {

class Image;

// A rectangle in client pixels; right and bottom lie outside it.
struct COLOR_BOX {
  int32_t Left, Top, Right, Bottom;
};

// Fills a picture of three bytes a pixel (blue, green, red) with the colour table at a level:
// the pixel at column j, row i has blue i * 255 / (height - 1), green j * 255 / (width - 1) and
// red the level, so blue grows downwards, green to the right and the level is the component
// the table cannot show. A picture one pixel wide or high takes 0 for that component. The
// filler bytes that end each row are 0.
void FillColorTable(Image &picture, int32_t level);

// True with the colour (red in bits 0 to 7, green 8 to 15, blue 16 to 23, the rest 0) of the
// table picture's pixel at (x, y); false for a point outside the picture.
bool PickTableColor(const Image &picture, int32_t x, int32_t y, uint32_t &color);

// Puts a picked colour's red, green and blue into the colour being edited (Colors[0] with
// useFore, else Colors[1]), keeping that colour's alpha.
void ApplyPickedColor(COLORSTYLE &style, uint32_t picked);

// The squares of the current colour control in a client box, with integer division truncating
// toward zero: the back square covers the lower right two thirds, the front square the upper
// left two thirds.
COLOR_BOX BackColorSquare(const COLOR_BOX &client);
COLOR_BOX FrontColorSquare(const COLOR_BOX &client);

// Which colour a click at (x, y) chooses: 0 the front (fore) colour, which wins where the
// squares overlap, 1 the back colour, -1 neither.
int32_t ColorSquareAt(const COLOR_BOX &client, int32_t x, int32_t y);

// A loaded level brought into 0..255.
int32_t ClampColorLevel(int32_t level);

} // namespace app
