#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace mh::test {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "mh-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* p = mkdtemp(pattern.data())) m_path = p;
    }
    /// A fresh folder kept until the test process ends (each test runs in a
    /// process of its own under ctest), then removed: for helpers that
    /// hand out paths.
    static std::filesystem::path ForThisTest(const std::string& prefix) {
        static std::vector<std::unique_ptr<TempDir>> kept;
        kept.push_back(std::make_unique<TempDir>(prefix));
        return kept.back()->path();
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

}  // namespace mh::test
