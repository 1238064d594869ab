// Compound documents by name: ANSI names converted for structured storage, and the storage and
// stream creation with the flags of an open mode (StorageFlags.h).
#include "file/CompoundDocument.h"

#include "file/OpenMode.h"
#include "file/StorageFlags.h"
#include "platform/streams.h"
#include "platform/text.h"

#include <cstring>

namespace {

// Names of storages and streams: at most 260 UTF-16 units.
const size_t kNameRoom = 261;

// The platform's OLE characters are UTF-16 units whatever their C++ type.
static_assert(sizeof(OLECHAR) == sizeof(char16_t), "OLECHAR is a UTF-16 unit");
const OLECHAR *OleText(const std::u16string &text) {
    return reinterpret_cast<const OLECHAR *>(text.c_str());
}

} // namespace

HRESULT ConvertStorageName(const char *name, std::u16string *wide) {
    if (name == nullptr)
        return STG_E_INVALIDNAME;
    if (!platform::AnsiToWide(name, std::strlen(name), wide) || wide->size() >= kNameRoom)
        return STG_E_INVALIDNAME;
    return S_OK;
}

HRESULT CreateDocumentStorage(const std::u16string &wide, int32 *mode, int32 *share,
                              IStorage **storage) {
    *mode |= kOpenConvert;
    uint32 flags = 0;
    if (!ModeToStorageFlags(mode, share, &flags))
        return STG_E_INVALIDFLAG;
    return platform::CreateCompoundDocument(OleText(wide), flags, storage);
}

HRESULT CreateStreamInStorage(IStorage *storage, const std::u16string &wide, int32 *mode,
                              int32 *share, IStream **stream) {
    *mode &= ~(kOpenConvert | kOpenTransacted);
    *share = (*share & ~(kShareRead | kShareWrite)) | kShareExclusive;
    uint32 flags = 0;
    if (!ModeToStorageFlags(mode, share, &flags))
        return STG_E_INVALIDFLAG;
    return storage->CreateStream(OleText(wide), flags, 0, 0, stream);
}
