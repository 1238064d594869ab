// giflib's low-level reading, one record and one line at a time, so that nothing past the first
// image is read and that image's size is judged before any of its lines is decoded (the
// high-level reading would decode every frame of an animation, each as large as its header
// says). The picture is the file's logical screen, grown to hold the first image where that
// reaches past it; what the image leaves uncovered is transparent.
#include "render/GifPicture.h"

#include "render/PicturePixels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <gif_lib.h>

namespace render {

namespace {

struct Source {
    const unsigned char *bytes;
    size_t size;
    size_t at;
};

int ReadBytes(GifFileType *gif, GifByteType *data, int length) {
    Source *source = static_cast<Source *>(gif->UserData);
    const size_t count = std::min(size_t(length), source->size - source->at);
    if (count > 0)
        std::memcpy(data, source->bytes + source->at, count);
    source->at += count;
    return int(count);
}

// giflib's error codes as reasons: the one place they are converted.
std::string ReasonOf(int code) {
    if (code == D_GIF_ERR_READ_FAILED)
        return "its data ends early";
    const char *text = GifErrorString(code);
    return text != nullptr ? text : "giflib error " + std::to_string(code);
}

// The rows of an interlaced image in the order they are stored: four passes over the rows,
// each starting lower and stepping less far.
struct Interlacing {
    int start, step;
};
const Interlacing kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

// The records up to the first image's descriptor, read; false when the file ends or fails
// before it. The last graphic control extension before the image names its transparent colour.
bool ReadToImage(GifFileType *gif, int *transparent, std::string *reason) {
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            *reason = ReasonOf(gif->Error);
            return false;
        }
        if (type == IMAGE_DESC_RECORD_TYPE)
            return true;
        if (type == TERMINATE_RECORD_TYPE) {
            *reason = "it ends before its first image";
            return false;
        }
        int code = 0;
        GifByteType *block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
            *reason = ReasonOf(gif->Error);
            return false;
        }
        GraphicsControlBlock control;
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            *transparent = control.TransparentColor;
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                *reason = ReasonOf(gif->Error);
                return false;
            }
        }
    }
}

// The first image's lines into the picture's surface; false with the reason when they cannot
// be decoded.
bool ReadImage(GifFileType *gif, int transparent, DecodedPicture *picture) {
    const GifImageDesc &image = gif->Image;
    const ColorMapObject *colours = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
    if (colours == nullptr) {
        picture->reason = "it has no colour table";
        return false;
    }
    const bool covered = image.Left == 0 && image.Top == 0 && image.Width == picture->width &&
                         image.Height == picture->height;
    cairo_surface_t *surface =
        PixelSurface(picture, transparent != NO_TRANSPARENT_COLOR || !covered);
    if (surface == nullptr)
        return false;
    std::unique_ptr<GifPixelType[]> line(new (std::nothrow) GifPixelType[image.Width + 1]);
    if (!line) {
        cairo_surface_destroy(surface);
        picture->reason = "out of memory";
        return false;
    }
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const Interlacing whole[] = {{0, 1}};
    const Interlacing *passes = image.Interlace ? kPasses : whole;
    const size_t passCount = image.Interlace ? 4 : 1;
    for (size_t pass = 0; pass < passCount; ++pass) {
        for (int y = passes[pass].start; y < image.Height; y += passes[pass].step) {
            if (DGifGetLine(gif, line.get(), image.Width) == GIF_ERROR) {
                cairo_surface_destroy(surface);
                picture->reason = ReasonOf(gif->Error);
                return false;
            }
            uint32 *row =
                reinterpret_cast<uint32 *>(pixels + size_t(image.Top + y) * size_t(stride));
            for (int x = 0; x < image.Width; ++x) {
                const int index = line[x];
                if (index == transparent)
                    continue;
                // An index past the colour table is drawn black.
                const GifColorType colour =
                    index < colours->ColorCount ? colours->Colors[index] : GifColorType{0, 0, 0};
                row[image.Left + x] =
                    PremultipliedPixel(colour.Red, colour.Green, colour.Blue, 255);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    picture->surface = surface;
    return true;
}

} // namespace

DecodedPicture DecodeGif(const unsigned char *bytes, size_t size, uint64 room) {
    DecodedPicture picture;
    Source source = {bytes, size, 0};
    int error = 0;
    GifFileType *gif = DGifOpen(&source, ReadBytes, &error);
    if (gif == nullptr) {
        picture.reason = ReasonOf(error);
        return picture;
    }
    int transparent = NO_TRANSPARENT_COLOR;
    if (ReadToImage(gif, &transparent, &picture.reason)) {
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            picture.reason = ReasonOf(gif->Error);
        } else {
            const GifImageDesc &image = gif->Image;
            const double width = std::max<double>(gif->SWidth, double(image.Left) + image.Width);
            const double height = std::max<double>(gif->SHeight, double(image.Top) + image.Height);
            if (AdmitPicture(width, height, room, &picture))
                ReadImage(gif, transparent, &picture);
        }
    }
    DGifCloseFile(gif, &error);
    return picture;
}

} // namespace render
