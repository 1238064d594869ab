// Structured storage on POSIX: there is none, so compound documents cannot be created.
#include "platform/streams.h"

namespace platform {

HRESULT CreateCompoundDocument(const OLECHAR *, DWORD, IStorage **storage) {
    if (storage != nullptr)
        *storage = nullptr;
    return STG_E_UNIMPLEMENTEDFUNCTION;
}

} // namespace platform
