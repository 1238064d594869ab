// libjpeg reports errors by calling error_exit, which here jumps back to the decoding function:
// that function holds nothing but C objects across the jump, and frees them after it. Warnings
// (data that ends early, a damaged marker) let the decoder go on; the picture is drawn as far
// as it decodes and the warning is passed on.
#include "render/JpegPicture.h"

#include "render/Canvas.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace render {

namespace {

// A progressive JPEG may hold any number of scans, each decoded over the whole picture: more
// than this many is taken as a picture made to take the decoder's time.
const int kMaxScans = 500;
const JDIMENSION kMaxSide = JDIMENSION(kMaxImageSide);

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ExitWithError(j_common_ptr info) {
    ErrorManager *manager = reinterpret_cast<ErrorManager *>(info->err);
    info->err->format_message(info, manager->message);
    longjmp(manager->jump, 1);
}

void KeepWarning(j_common_ptr info, int level) {
    ErrorManager *manager = reinterpret_cast<ErrorManager *>(info->err);
    // Level -1 is a warning about the data; trace messages (0 and up) are not wanted.
    if (level < 0 && info->err->num_warnings++ == 0)
        info->err->format_message(info, manager->message);
}

void LimitScans(j_common_ptr info) {
    j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxScans) {
        ErrorManager *manager = reinterpret_cast<ErrorManager *>(info->err);
        std::snprintf(manager->message, sizeof manager->message,
                      "more than %d scans in a progressive JPEG", kMaxScans);
        longjmp(manager->jump, 1);
    }
}

void FreeCopy(void *copy) {
    std::free(copy);
}

// CMYK pixels (inverted, as Adobe writes them, when the Adobe marker says so) to Cairo's RGB24.
void CmykToRgb(const JSAMPLE *cmyk, uint32_t *row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[x] = (c * k / 255) << 16 | (m * k / 255) << 8 | (y * k / 255);
    }
}

// The decoding itself, with only C objects alive across the jump back from an error: the
// surface (null with the reason in message when the picture is not decoded), whether it was
// CMYK, and the number of warnings.
cairo_surface_t *Decode(const unsigned char *bytes, size_t size, ErrorManager *errors,
                        bool *cmykOut) {
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = ExitWithError;
    errors->base.emit_message = KeepWarning;
    errors->message[0] = 0;
    progress.progress_monitor = LimitScans;
    cairo_surface_t *volatile surface = nullptr;
    JSAMPLE *volatile cmykRow = nullptr;
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(&info);
        if (surface != nullptr)
            cairo_surface_destroy(surface);
        std::free(cmykRow);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kMaxSide || info.image_height > kMaxSide ||
        double(info.image_width) * info.image_height > kMaxPicturePixels) {
        std::snprintf(errors->message, sizeof errors->message,
                      "%u x %u pixels is more than a picture is drawn at (%u a side, %.0f in all)",
                      info.image_width, info.image_height, kMaxSide, kMaxPicturePixels);
        longjmp(errors->jump, 1);
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Cairo's RGB24 pixel is a native 32-bit word 0x00RRGGBB: on a little-endian machine its
    // bytes are the decoder's BGRX.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width),
                                         int(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(errors->message, sizeof errors->message, "%s",
                      cairo_status_to_string(cairo_surface_status(surface)));
        longjmp(errors->jump, 1);
    }
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (cmyk) {
        cmykRow = static_cast<JSAMPLE *>(std::malloc(size_t(info.output_width) * 4));
        if (cmykRow == nullptr) {
            std::snprintf(errors->message, sizeof errors->message, "out of memory");
            longjmp(errors->jump, 1);
        }
    }
    while (info.output_scanline < info.output_height) {
        unsigned char *row = pixels + size_t(info.output_scanline) * size_t(stride);
        JSAMPROW target = cmyk ? cmykRow : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk)
            CmykToRgb(cmykRow, reinterpret_cast<uint32_t *>(row), info.output_width,
                      info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(cmykRow);
    cairo_surface_mark_dirty(surface);
    *cmykOut = cmyk;
    return surface;
}

} // namespace

DecodedPicture DecodeJpeg(const unsigned char *bytes, size_t size, bool keepBytes) {
    DecodedPicture result;
    ErrorManager errors;
    bool cmyk = false;
    result.surface = Decode(bytes, size, &errors, &cmyk);
    if (result.surface == nullptr || errors.base.num_warnings > 0)
        result.reason = errors.message;
    // A CMYK JPEG is embedded as the pixels drawn here: readers differ on its inversion.
    if (result.surface == nullptr || !keepBytes || cmyk)
        return result;
    void *copy = std::malloc(size);
    if (copy == nullptr)
        return result;
    std::memcpy(copy, bytes, size);
    if (cairo_surface_set_mime_data(result.surface, CAIRO_MIME_TYPE_JPEG,
                                    static_cast<unsigned char *>(copy), size, FreeCopy,
                                    copy) != CAIRO_STATUS_SUCCESS)
        std::free(copy);
    return result;
}

} // namespace render
