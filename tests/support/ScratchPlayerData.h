#pragma once
// Keeps a test or benchmark process away from the player's own data folder:
// while the object lives, the player's data folder and $XDG_DATA_HOME (which
// the executables it starts read) point into a fresh temporary folder, removed
// with its contents afterwards. One static object per process does this for
// every test and benchmark (ScratchPlayerData.cpp in tests/ and bench/).

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Application.h"

namespace mh::test {

class ScratchPlayerData {
  public:
    ScratchPlayerData() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mh-player-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_dir = pattern;
        setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
        plat::Application::SetPersistentDataPath(m_dir + "/moneyhall");
    }
    ~ScratchPlayerData() {
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    ScratchPlayerData(const ScratchPlayerData&) = delete;
    ScratchPlayerData& operator=(const ScratchPlayerData&) = delete;

  private:
    std::string m_dir;
};

}  // namespace mh::test
