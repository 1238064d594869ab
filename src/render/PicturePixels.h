// What the decoders of pictures share: the sizes a picture is drawn at, the admission of a
// picture's declared size before anything of it is decoded, and the Cairo surface its pixels
// are written into.
#pragma once

#include "platform/types.h"
#include "render/DecodedPicture.h"

#include <cairo.h>

#include <string>

namespace render {

// True when a picture of width x height pixels can be drawn: at least a pixel, at most Cairo's
// kMaxImageSide a side and kMaxPicturePixels in all; else false with the reason.
bool DrawableSize(double width, double height, std::string *reason);

// Takes the size a picture's header declares into picture; true when the picture can be drawn
// and fits the room, so that it is decoded; else false, with picture->overBudget set or the
// reason given.
bool AdmitPicture(double width, double height, uint64 room, DecodedPicture *picture);

// A surface of the admitted picture's size, in ARGB32 with alpha or RGB24 without, all
// transparent black; null with the reason in picture when Cairo cannot make it.
cairo_surface_t *PixelSurface(DecodedPicture *picture, bool alpha);

// A pixel of Cairo's ARGB32, whose colours are premultiplied by its alpha, from straight ones.
inline uint32 PremultipliedPixel(uint32 red, uint32 green, uint32 blue, uint32 alpha) {
    if (alpha == 255)
        return 0xFF000000u | red << 16 | green << 8 | blue;
    const auto times = [alpha](uint32 colour) { return (colour * alpha + 127) / 255; };
    return alpha << 24 | times(red) << 16 | times(green) << 8 | times(blue);
}

} // namespace render
