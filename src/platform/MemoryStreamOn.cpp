// A memory stream holding a copy of some bytes, on both targets: a new memory stream of the
// target's own kind, written once and rewound.
#include "platform/streams.h"

namespace platform {

HRESULT CreateMemoryStreamOn(const void *data, uint32 size, IStream **stream) {
    if (data == nullptr && size > 0)
        return E_POINTER;
    HRESULT result = CreateMemoryStream(stream);
    if (FAILED(result) || size == 0)
        return result;
    ULONG written = 0;
    result = (*stream)->Write(data, size, &written);
    if (SUCCEEDED(result) && written != size)
        result = STG_E_MEDIUMFULL;
    LARGE_INTEGER start;
    start.QuadPart = 0;
    if (SUCCEEDED(result))
        result = (*stream)->Seek(start, STREAM_SEEK_SET, nullptr);
    if (FAILED(result)) {
        (*stream)->Release();
        *stream = nullptr;
    }
    return result;
}

} // namespace platform
