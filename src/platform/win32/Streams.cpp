// Memory streams and compound documents on Windows: the system's own, CreateStreamOnHGlobal
// over a block the stream owns and StgCreateDocfile.
#include "platform/streams.h"

namespace platform {

HRESULT CreateMemoryStream(IStream **stream) {
    if (stream == nullptr)
        return E_POINTER;
    *stream = nullptr;
    return CreateStreamOnHGlobal(nullptr, TRUE, stream);
}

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

HRESULT CreateCompoundDocument(const OLECHAR *name, DWORD flags, IStorage **storage) {
    if (storage == nullptr)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    return StgCreateDocfile(name, flags, 0, storage);
}

} // namespace platform
