// A private directory holding the two registry hive files for one test, named through
// SLEEVIO_MACHINE_HIVE and SLEEVIO_USER_HIVE; removed with everything in it afterwards.
#pragma once

#include "common/ScratchFolder.h"
#include "platform/ScopedEnvironment.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempHives {
public:
    TempHives()
        : m_sMachine(m_folder / "machine/machine.reg"), m_sUser(m_folder / "user/user.reg") {
        m_environment.Set("SLEEVIO_MACHINE_HIVE", m_sMachine.c_str());
        m_environment.Set("SLEEVIO_USER_HIVE", m_sUser.c_str());
    }
    TempHives(const TempHives &) = delete;
    TempHives &operator=(const TempHives &) = delete;

    bool IsReady() const { return !m_folder.Path().empty(); }
    const std::string &Directory() const { return m_folder.Path(); }
    const std::string &MachineHive() const { return m_sMachine; }
    const std::string &UserHive() const { return m_sUser; }

    // Makes the machine hive unwritable for any user, root included: its directory's place is
    // taken by a plain file.
    void BlockMachineHive() {
        m_sMachine = m_folder / "blocker/machine.reg";
        WriteText(m_folder / "blocker", "not a directory");
        m_environment.Set("SLEEVIO_MACHINE_HIVE", m_sMachine.c_str());
    }

    ScopedEnvironment &Environment() { return m_environment; }

    static std::string ReadText(const std::string &path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteText(const std::string &path, const std::string &text) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        std::ofstream(path, std::ios::binary) << text;
    }
    static bool Exists(const std::string &path) { return std::filesystem::exists(path); }

private:
    ScopedEnvironment m_environment;
    const testsupport::ScratchFolder m_folder;
    std::string m_sMachine;
    std::string m_sUser;
};
