// The parts of a registry key handle that are the same on both targets: moving the handle, and
// the typed values (strings with their terminating zero, little-endian DWORDs) on top of the raw
// ones that each target stores; the text form of a class identifier in key names and values.
#include "platform/registry.h"

#include <cstdio>

namespace platform {

RegistryKey::RegistryKey(RegistryKey &&other) noexcept : m_pImpl(other.m_pImpl) {
    other.m_pImpl = nullptr;
}

RegistryKey &RegistryKey::operator=(RegistryKey &&other) noexcept {
    if (this != &other) {
        Close();
        m_pImpl = other.m_pImpl;
        other.m_pImpl = nullptr;
    }
    return *this;
}

RegistryKey::~RegistryKey() {
    Close();
}

int32 RegistryKey::SetString(const char *name, const char *value) {
    if (value == nullptr)
        return ERROR_INVALID_PARAMETER;
    size_t length = 0;
    while (value[length] != '\0')
        ++length;
    // SetValue refuses what the target cannot store; the size must only fit its argument.
    if (length >= 0xFFFFFFFFu)
        return ERROR_INVALID_PARAMETER;
    return SetValue(name, kRegistryString, value, static_cast<uint32>(length + 1));
}

int32 RegistryKey::SetDword(const char *name, uint32 value) {
    const uint8 bytes[4] = {static_cast<uint8>(value), static_cast<uint8>(value >> 8),
                            static_cast<uint8>(value >> 16), static_cast<uint8>(value >> 24)};
    return SetValue(name, kRegistryDword, bytes, 4);
}

int32 RegistryKey::QueryString(const char *name, std::string *value) const {
    if (value == nullptr)
        return ERROR_INVALID_PARAMETER;
    uint32 type = 0;
    const int32 result = QueryValue(name, &type, value);
    if (result != ERROR_SUCCESS)
        return result;
    if (type != kRegistryString && type != kRegistryExpandString) {
        value->clear();
        return ERROR_INVALID_DATA;
    }
    if (!value->empty() && value->back() == '\0')
        value->pop_back();
    return ERROR_SUCCESS;
}

std::string RegistryGuidText(REFGUID guid) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

} // namespace platform
