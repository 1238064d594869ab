// Owners of BSTRs: SharedBstr, the shared handle the record buffer reads texts into and writes
// them from, and BstrHolder, the sole owner of one BSTR. Both free with SysFreeString.
#pragma once

#include "platform/com.h"
#include "platform/types.h"

namespace platform {

// The engine keeps UTF-16 text as char16_t; the system's OLECHAR (and so BSTR) is char16_t on
// POSIX but wchar_t on Windows, another 16-bit type. These two views cross that boundary; on
// POSIX they change nothing.
static_assert(sizeof(OLECHAR) == sizeof(char16_t), "OLECHAR is a UTF-16 unit");

inline const char16_t *Units(const OLECHAR *text) {
    return reinterpret_cast<const char16_t *>(text);
}
inline char16_t *Units(OLECHAR *text) {
    return reinterpret_cast<char16_t *>(text);
}
inline const OLECHAR *AsOle(const char16_t *units) {
    return reinterpret_cast<const OLECHAR *>(units);
}

// A reference-counted handle to one BSTR, or to none. Copies share the BSTR until one of them
// changes it: every change (Assign, Append, Clear, Attach) affects only the handle it is made
// through, so a text kept in one copy never changes behind its back. Get() stays valid until
// the next change made through this handle.
class SharedBstr {
public:
    SharedBstr() = default;
    // Holds a copy of the zero-terminated text; holds none when text is null.
    explicit SharedBstr(const char16_t *text);
    // Holds a copy of length units (embedded zeros kept); null units give length zero units.
    SharedBstr(const char16_t *units, uint32 length);
    SharedBstr(const SharedBstr &other);
    SharedBstr &operator=(const SharedBstr &other);
    SharedBstr(SharedBstr &&other) noexcept;
    SharedBstr &operator=(SharedBstr &&other) noexcept;
    ~SharedBstr();

    // The held BSTR, or null when none is held. Owned by the handle.
    BSTR Get() const;
    bool HasBstr() const { return m_pShared != nullptr; }
    // Length in UTF-16 units; 0 when none is held.
    uint32 Length() const;

    // Replaces the content with length units (null units: zero units). False when memory runs
    // out, the content then being unchanged.
    bool Assign(const char16_t *units, uint32 length);
    // Appends one unit, holding an empty BSTR first when none is held. Capacity grows
    // geometrically so appending unit by unit stays linear. False when memory runs out.
    bool Append(char16_t unit);
    // Holds none.
    void Clear();
    // A new BSTR with the same content for the caller to free, or null when none is held (or
    // memory runs out).
    BSTR Copy() const;
    // Takes ownership of owned (null: holds none). Should the handle's own bookkeeping fail to
    // allocate, owned is freed and the handle holds none.
    void Attach(BSTR owned);

private:
    struct Shared;

    void Release();
    // Makes text (owned, with room for room units) the handle's own BSTR, freeing the one it
    // replaces when no other handle shares it. False, with nothing changed, when memory runs out.
    bool Replace(BSTR text, uint32 room);
    // Makes the handle the only owner of a BSTR with room for at least room units, keeping the
    // current content.
    bool MakeUniqueWithRoom(uint32 room);

    Shared *m_pShared = nullptr;
};

// The sole owner of one BSTR; frees it on destruction. Move-only.
class BstrHolder {
public:
    BstrHolder() = default;
    explicit BstrHolder(BSTR owned) : m_bsText(owned) {}
    BstrHolder(const BstrHolder &) = delete;
    BstrHolder &operator=(const BstrHolder &) = delete;
    BstrHolder(BstrHolder &&other) noexcept : m_bsText(other.Detach()) {}
    BstrHolder &operator=(BstrHolder &&other) noexcept {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }
    ~BstrHolder() { SysFreeString(m_bsText); }

    BSTR Get() const { return m_bsText; }
    uint32 Length() const { return SysStringLen(m_bsText); }
    // Frees the held BSTR and takes owned instead.
    void Reset(BSTR owned = nullptr) {
        if (owned != m_bsText) {
            SysFreeString(m_bsText);
            m_bsText = owned;
        }
    }
    // Hands the BSTR to the caller; the holder then holds none.
    BSTR Detach() {
        BSTR text = m_bsText;
        m_bsText = nullptr;
        return text;
    }
    // For out-parameters: frees the held BSTR and gives the address to write a new one to.
    BSTR *Receive() {
        Reset();
        return &m_bsText;
    }

private:
    BSTR m_bsText = nullptr;
};

} // namespace platform
