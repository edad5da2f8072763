// The two characters drawn in vector style: the player's heroine and the sleeping spirit of
// the four seasons in her four costumes, as conversation portraits and as small sprites.
#pragma once

#include "Canvas.h"

namespace assetgen {

enum class Accessory { Ribbon, Sakura, Sunflower, Maple, Snow, None };

struct Look {
    Rgb hair, hairLight, eyes, dress, dressTrim, collar, skin{0.99, 0.9, 0.85};
    bool longHair = true;
    bool sleepy = true;
    bool pillow = true;
    Accessory accessory = Accessory::None;
    double opacity = 1.0;
};

Look Heroine();
// 0 spring, 1 summer, 2 autumn, 3 winter.
Look Spirit(int season);

// A bust portrait on a 440 x 520 canvas looking right; facingLeft mirrors it.
void DrawPortrait(const Surface& s, const Look& look, bool facingLeft);
// A full small figure centred in the surface (about 64 x 80 at scale 1).
void DrawChibi(const Surface& s, const Look& look, double scale);
// The small emblems worn in the hair, also used by the backgrounds.
void DrawAccessory(cairo_t* cr, Accessory a, double x, double y, double size);
void SakuraPath(cairo_t* cr, double x, double y, double r, double turn);
void MaplePath(cairo_t* cr, double x, double y, double r, double turn);
void SnowPath(cairo_t* cr, double x, double y, double r, double width);

}  // namespace assetgen
