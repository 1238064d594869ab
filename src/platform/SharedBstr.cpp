// SharedBstr: a BSTR shared by the copies of a handle, copied on the first change made through
// a handle that is not its only owner.
#include "platform/bstr.h"

#include "platform/bstrroom.h"

#include <cstring>
#include <new>
#include <string>

namespace platform {

struct SharedBstr::Shared {
    uint32 m_nRefs;
    BSTR m_bsText;
    // Units the BSTR's block can hold without reallocating, its length included.
    uint32 m_nRoom;
};

namespace {

const uint32 kFirstRoom = 16;

} // namespace

SharedBstr::SharedBstr(const char16_t *text) {
    if (text == nullptr)
        return;
    const size_t length = std::char_traits<char16_t>::length(text);
    if (length <= kMaxBstrLength)
        Assign(text, static_cast<uint32>(length));
}

SharedBstr::SharedBstr(const char16_t *units, uint32 length) {
    Assign(units, length);
}

SharedBstr::SharedBstr(const SharedBstr &other) : m_pShared(other.m_pShared) {
    if (m_pShared != nullptr)
        ++m_pShared->m_nRefs;
}

SharedBstr &SharedBstr::operator=(const SharedBstr &other) {
    if (other.m_pShared != nullptr)
        ++other.m_pShared->m_nRefs;
    Release();
    m_pShared = other.m_pShared;
    return *this;
}

SharedBstr::SharedBstr(SharedBstr &&other) noexcept : m_pShared(other.m_pShared) {
    other.m_pShared = nullptr;
}

SharedBstr &SharedBstr::operator=(SharedBstr &&other) noexcept {
    if (this != &other) {
        Release();
        m_pShared = other.m_pShared;
        other.m_pShared = nullptr;
    }
    return *this;
}

SharedBstr::~SharedBstr() {
    Release();
}

BSTR SharedBstr::Get() const {
    return m_pShared != nullptr ? m_pShared->m_bsText : nullptr;
}

uint32 SharedBstr::Length() const {
    return SysStringLen(Get());
}

bool SharedBstr::Assign(const char16_t *units, uint32 length) {
    // The new BSTR is made before the old one goes, so units may point into the old one.
    BSTR text = SysAllocStringLen(AsOle(units), length);
    if (text == nullptr)
        return false;
    if (!Replace(text, length)) {
        SysFreeString(text);
        return false;
    }
    return true;
}

bool SharedBstr::Append(char16_t unit) {
    const uint32 length = Length();
    if (length >= kMaxBstrLength)
        return false;
    if (m_pShared == nullptr || m_pShared->m_nRefs != 1 || m_pShared->m_nRoom <= length) {
        uint32 room = length < kFirstRoom ? kFirstRoom : length;
        room = room <= kMaxBstrLength - room ? room * 2 : kMaxBstrLength;
        if (!MakeUniqueWithRoom(room))
            return false;
    }
    BSTR text = m_pShared->m_bsText;
    text[length] = unit;
    SetBstrLength(text, length + 1);
    return true;
}

void SharedBstr::Clear() {
    Release();
}

BSTR SharedBstr::Copy() const {
    if (m_pShared == nullptr)
        return nullptr;
    return SysAllocStringLen(m_pShared->m_bsText, Length());
}

void SharedBstr::Attach(BSTR owned) {
    if (owned == nullptr) {
        Release();
    } else if (!Replace(owned, SysStringLen(owned))) {
        SysFreeString(owned);
        Release();
    }
}

bool SharedBstr::Replace(BSTR text, uint32 room) {
    if (m_pShared != nullptr && m_pShared->m_nRefs == 1) {
        if (m_pShared->m_bsText != text)
            SysFreeString(m_pShared->m_bsText);
        m_pShared->m_bsText = text;
        m_pShared->m_nRoom = room;
        return true;
    }
    Shared *shared = new (std::nothrow) Shared{1, text, room};
    if (shared == nullptr)
        return false;
    Release();
    m_pShared = shared;
    return true;
}

void SharedBstr::Release() {
    if (m_pShared != nullptr && --m_pShared->m_nRefs == 0) {
        SysFreeString(m_pShared->m_bsText);
        delete m_pShared;
    }
    m_pShared = nullptr;
}

bool SharedBstr::MakeUniqueWithRoom(uint32 room) {
    const uint32 length = Length();
    BSTR text = AllocBstrWithRoom(room);
    if (text == nullptr)
        return false;
    if (length > 0)
        std::memcpy(text, Get(), static_cast<size_t>(length) * 2u);
    SetBstrLength(text, length);
    if (!Replace(text, room)) {
        SysFreeString(text);
        return false;
    }
    return true;
}

} // namespace platform
