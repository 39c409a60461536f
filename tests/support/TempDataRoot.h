#pragma once
// A throw-away data root for tests that read text assets: files are written
// under a fresh temporary folder, which is the data root while the object
// lives; the previous root comes back afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "platform/Application.h"

namespace mh::test {

class TempDataRoot {
  public:
    TempDataRoot() : m_previous(plat::Application::dataRoot()) {
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() /
                ("mh-data-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
        plat::Application::SetDataRoot(m_dir.string());
    }
    ~TempDataRoot() {
        plat::Application::SetDataRoot(m_previous);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    /// Writes `content` byte for byte to `relativeFile` (with its extension).
    void Write(std::string_view relativeFile, std::string_view content) const {
        auto path = m_dir / std::string(relativeFile);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    const std::filesystem::path& dir() const { return m_dir; }

  private:
    std::string m_previous;
    std::filesystem::path m_dir;
};

}  // namespace mh::test
