// A picture's size is judged before its pixels are: a header can declare any size, and the
// decoders allocate and work in proportion to it.
#include "render/PicturePixels.h"

#include "render/Canvas.h"

#include <cstdio>

namespace render {

// The sizes come as doubles, so the product of two large declared sides cannot wrap round and slip
// under the limit. The reason is written only on refusal.
bool DrawableSize(double width, double height, std::string *reason) {
    char text[160];
    if (width < 1 || height < 1)
        std::snprintf(text, sizeof text, "%.0f x %.0f pixels: a picture needs a width and a height",
                      width, height);
    else if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxPicturePixels)
        std::snprintf(text, sizeof text,
                      "%.0f x %.0f pixels is more than a picture is drawn at (%d a side, %.0f in "
                      "all)",
                      width, height, kMaxImageSide, kMaxPicturePixels);
    else
        return true;
    *reason = text;
    return false;
}

bool AdmitPicture(double width, double height, uint64 room, DecodedPicture *picture) {
    if (!DrawableSize(width, height, &picture->reason))
        return false;
    // DrawableSize has bounded both sides by now, so these casts stay in range.
    picture->width = int(width);
    picture->height = int(height);
    picture->pixels = uint64(width) * uint64(height);
    // A picture that just fills the room is admitted: 1000 x 500 passes with a room of 500000 and
    // not with 499999. When over budget, the size stays filled in and no reason is set.
    picture->overBudget = picture->pixels > room;
    return !picture->overBudget;
}

cairo_surface_t *PixelSurface(DecodedPicture *picture, bool alpha) {
    cairo_surface_t *surface = cairo_image_surface_create(
        alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, picture->width, picture->height);
    // Cairo reports failure through the status of the surface it returns, never by a null pointer.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
        return surface;
    picture->reason = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return nullptr;
}

} // namespace render
