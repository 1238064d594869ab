// Compound documents by name: the structured-storage file created under an ANSI name, the
// streams created inside a storage, and the names and STGM flags both are created with.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

#include <string>

// The stream of a compound document that holds its bytes.
constexpr char kContentsName[] = "CONTENTS";

// name as structured storage takes it, in wide: UTF-16 of at most 260 units. STG_E_INVALIDNAME
// for a null name, one the ANSI code page does not convert, or a longer one.
HRESULT ConvertStorageName(const char *name, std::u16string *wide);
// Creates the compound document wide (a converted name) for mode with convert added and share,
// both left as ModeToStorageFlags leaves them. STG_E_INVALIDFLAG for a mode that reads nothing
// and writes nothing, else the result of creating it.
HRESULT CreateDocumentStorage(const std::u16string &wide, int32 *mode, int32 *share,
                              IStorage **storage);
// Creates the stream wide (a converted name) inside storage for mode without convert and
// transacted, exclusively, both left as ModeToStorageFlags leaves them. STG_E_INVALIDFLAG as
// above, else the result of creating it.
HRESULT CreateStreamInStorage(IStorage *storage, const std::u16string &wide, int32 *mode,
                              int32 *share, IStream **stream);
