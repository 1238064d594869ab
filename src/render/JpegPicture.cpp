// libjpeg reports errors by calling error_exit, which here jumps back to the decoding or encoding
// function: that function holds nothing but C objects across the jump, and frees them after it.
// Warnings (data that ends early, a damaged marker) let the decoder go on; the picture is drawn
// as far as it decodes and the warning is passed on.
//
// A picture to embed becomes a Cairo surface of its size that holds no pixels: Cairo's PDF and
// SVG surfaces take its size from the surface and its contents from the JPEG mime data, and
// never read its pixels. The decoder's own memory is bounded, and a progressive JPEG's scans
// by the work they make: each one passes over the whole picture.
#include "render/JpegPicture.h"

#include "render/PicturePixels.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace render {

namespace {

// More scans than this in a progressive JPEG are taken as a picture made to take the decoder's
// time, and so is more than kMaxScanPixels of scan work (the scans times the picture's pixels:
// 16 scans of the largest picture drawn; an encoder's progressions have about 10).
const int kMaxScans = 500;
const double kMaxScanPixels = 16 * kMaxPicturePixels;
// The memory the decoder may take for its own buffers: the coefficients a progressive JPEG of
// the largest picture keeps, in three components, with room to spare.
const long kMaxDecoderMemory = 512L << 20;
// A picture to embed is decoded at an eighth of its size to check it: libjpeg then decodes each
// block's coefficients in full and takes one pixel of it.
const unsigned kCheckScale = 8;
// A CMYK picture to embed is re-encoded in RGB at this quality, without colour subsampling.
const int kReencodeQuality = 95;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    double pixels; // of the picture being decoded, for the scan limit
    // The encoder's output, which libjpeg allocates and the caller frees, jump or not.
    unsigned char *encoded;
    unsigned long encodedSize;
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

// Called by the decoder as it goes, within a scan too, so that a picture is stopped as soon as
// its scans pass the limits.
void LimitScans(j_common_ptr info) {
    j_decompress_ptr decompress = reinterpret_cast<j_decompress_ptr>(info);
    ErrorManager *manager = reinterpret_cast<ErrorManager *>(info->err);
    const int scans = decompress->input_scan_number;
    if (scans > kMaxScans) {
        std::snprintf(manager->message, sizeof manager->message,
                      "more than %d scans in a progressive JPEG", kMaxScans);
        longjmp(manager->jump, 1);
    }
    if (scans * manager->pixels > kMaxScanPixels) {
        std::snprintf(manager->message, sizeof manager->message,
                      "%d scans of %.0f pixels in a progressive JPEG, more than the %.0f pixels "
                      "all scans of a picture are decoded with",
                      scans, manager->pixels, kMaxScanPixels);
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

// What Decode found besides the surface and the picture's size.
struct Decoding {
    bool decoded = false;
    bool cmyk = false;
};

// The decoding itself, with only C objects alive across the jump back from an error: the
// surface of the pixels (null with the reason in message when the picture is not decoded, or
// when it is only checked: a picture to embed that is not CMYK), the picture's size as its
// header declares it (AdmitPicture) and what was found.
cairo_surface_t *Decode(const unsigned char *bytes, size_t size, PictureUse use, uint64 room,
                        ErrorManager *errors, DecodedPicture *picture, Decoding *found) {
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = ExitWithError;
    errors->base.emit_message = KeepWarning;
    errors->message[0] = 0;
    errors->pixels = 0;
    progress.progress_monitor = LimitScans;
    cairo_surface_t *volatile surface = nullptr;
    JSAMPLE *volatile rowBuffer = nullptr;
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_decompress(&info);
        if (surface != nullptr)
            cairo_surface_destroy(surface);
        std::free(rowBuffer);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!AdmitPicture(info.image_width, info.image_height, room, picture)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    errors->pixels = double(picture->pixels);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    found->cmyk = cmyk;
    const bool checkOnly = use != PictureUse::kPixels && !cmyk;
    if (checkOnly) {
        info.scale_num = 1;
        info.scale_denom = kCheckScale;
    }
    // Cairo's RGB24 pixel is a native 32-bit word 0x00RRGGBB: on a little-endian machine its
    // bytes are the decoder's BGRX.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    unsigned char *pixels = nullptr;
    int stride = 0;
    if (!checkOnly) {
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width),
                                             int(info.output_height));
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            std::snprintf(errors->message, sizeof errors->message, "%s",
                          cairo_status_to_string(cairo_surface_status(surface)));
            longjmp(errors->jump, 1);
        }
        pixels = cairo_image_surface_get_data(surface);
        stride = cairo_image_surface_get_stride(surface);
    }
    if (cmyk || checkOnly) {
        rowBuffer = static_cast<JSAMPLE *>(std::malloc(size_t(info.output_width) * 4));
        if (rowBuffer == nullptr) {
            std::snprintf(errors->message, sizeof errors->message, "out of memory");
            longjmp(errors->jump, 1);
        }
    }
    while (info.output_scanline < info.output_height) {
        unsigned char *row =
            checkOnly ? nullptr : pixels + size_t(info.output_scanline) * size_t(stride);
        JSAMPROW target = row == nullptr || cmyk ? rowBuffer : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk)
            CmykToRgb(rowBuffer, reinterpret_cast<uint32_t *>(row), info.output_width,
                      info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(rowBuffer);
    if (surface != nullptr)
        cairo_surface_mark_dirty(surface);
    found->decoded = true;
    return surface;
}

// The surface's pixels as an RGB JPEG into errors->encoded, a buffer of malloc's that the caller
// frees; false with the reason in message when it cannot be made. Only C objects are alive
// across the jump back from an error.
bool EncodeRgb(cairo_surface_t *surface, ErrorManager *errors) {
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors->base);
    errors->base.error_exit = ExitWithError;
    errors->base.emit_message = KeepWarning;
    errors->encoded = nullptr;
    errors->encodedSize = 0;
    if (setjmp(errors->jump) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &errors->encoded, &errors->encodedSize);
    info.image_width = JDIMENSION(cairo_image_surface_get_width(surface));
    info.image_height = JDIMENSION(cairo_image_surface_get_height(surface));
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kReencodeQuality, TRUE);
    info.comp_info[0].h_samp_factor = 1;
    info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    unsigned char *pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels + size_t(info.next_scanline) * size_t(stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// A surface of width x height that holds no pixels, carrying the JPEG (taken, freed with free)
// as its mime data; null when Cairo cannot make it. Cairo keeps a copy of a surface drawn on a
// PDF or SVG page until the page is written, and makes that copy when the surface is let go:
// for a PDF the surface is an empty recording surface, whose copy costs nothing; an SVG takes
// only pictures that are no recordings, so for it a subsurface of one pixel, whose copy holds
// the picture's pixels once, while it is let go.
cairo_surface_t *EmbeddedSurface(PictureUse use, int width, int height, unsigned char *jpeg,
                                 size_t size) {
    cairo_surface_t *surface = nullptr;
    if (use == PictureUse::kEmbedded) {
        const cairo_rectangle_t extents = {0, 0, double(width), double(height)};
        surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extents);
    } else {
        cairo_surface_t *pixel = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        surface = cairo_surface_create_for_rectangle(pixel, 0, 0, width, height);
        cairo_surface_destroy(pixel);
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, jpeg, size, FreeCopy, jpeg) !=
            CAIRO_STATUS_SUCCESS) {
        std::free(jpeg);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

} // namespace

DecodedPicture DecodeJpeg(const unsigned char *bytes, size_t size, PictureUse use, uint64 room) {
    DecodedPicture result;
    ErrorManager errors;
    Decoding found;
    cairo_surface_t *pixels = Decode(bytes, size, use, room, &errors, &result, &found);
    if (result.overBudget)
        return result;
    if ((!found.decoded || errors.base.num_warnings > 0) && result.reason.empty())
        result.reason = errors.message;
    if (use == PictureUse::kPixels || !found.decoded) {
        result.surface = pixels;
        return result;
    }
    unsigned char *jpeg = nullptr;
    size_t jpegSize = size;
    if (found.cmyk) {
        // Readers differ on a CMYK JPEG's inversion: it is embedded as the colours drawn here.
        const bool encoded = EncodeRgb(pixels, &errors);
        cairo_surface_destroy(pixels);
        jpeg = errors.encoded;
        jpegSize = errors.encodedSize;
        if (!encoded) {
            std::free(jpeg);
            result.reason = errors.message;
            return result;
        }
    } else {
        jpeg = static_cast<unsigned char *>(std::malloc(size));
        if (jpeg == nullptr) {
            result.reason = "out of memory";
            return result;
        }
        std::memcpy(jpeg, bytes, size);
    }
    result.surface = EmbeddedSurface(use, result.width, result.height, jpeg, jpegSize);
    if (result.surface == nullptr)
        result.reason = "Cairo cannot hold the picture";
    return result;
}

} // namespace render
