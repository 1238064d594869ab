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

HRESULT CreateCompoundDocument(const OLECHAR *name, DWORD flags, IStorage **storage) {
    if (storage == nullptr)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    return StgCreateDocfile(name, flags, 0, storage);
}

} // namespace platform
