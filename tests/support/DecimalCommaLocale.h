#pragma once
// Switches the process to a locale whose decimal separator is a comma while
// the object lives (C and C++ global locales), so tests can show that number
// reading ignores the locale. Machines without such a locale get one compiled
// into a temporary folder with localedef; available() is false when neither
// works.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

namespace mh::test {

class DecimalCommaLocale {
  public:
    DecimalCommaLocale() : m_previousC(std::setlocale(LC_ALL, nullptr)) {
        if (!TrySet()) {
            auto dir = std::filesystem::temp_directory_path() / "mh-locales";
            std::filesystem::create_directories(dir);
            std::string cmd =
                "localedef -i de_DE -f UTF-8 '" + (dir / kName).string() + "' >/dev/null 2>&1";
            if (std::system(cmd.c_str()) == 0 || std::filesystem::exists(dir / kName)) {
                setenv("LOCPATH", dir.c_str(), 1);
                TrySet();
            }
        }
    }
    ~DecimalCommaLocale() {
        std::locale::global(m_previousCpp);
        std::setlocale(LC_ALL, m_previousC.c_str());
    }
    bool available() const { return m_available; }

  private:
    static constexpr const char* kName = "de_DE.UTF-8";
    bool TrySet() {
        if (!std::setlocale(LC_ALL, kName)) return false;
        try {
            std::locale::global(std::locale(kName));
        } catch (...) {
            return false;
        }
        m_available = std::localeconv()->decimal_point[0] == ',';
        return m_available;
    }
    std::string m_previousC;
    std::locale m_previousCpp;
    bool m_available = false;
};

}  // namespace mh::test
