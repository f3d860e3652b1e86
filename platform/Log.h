#pragma once
// The one debug log of the game: info, warning and error lines to stderr and optionally a file.
// The console may be limited to the more serious levels; the file and captures always get every line.
// Tests capture the lines (LogCapture) to assert on the exact texts the game writes.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Str.h"

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... Args> static void Info(const Args&... args) { Write(LogLevel::Info, Str(args...)); }
    template <class... Args> static void Warning(const Args&... args) { Write(LogLevel::Warning, Str(args...)); }
    template <class... Args> static void Error(const Args&... args) { Write(LogLevel::Error, Str(args...)); }

    // Also append every line to this file (empty path: stop). Returns false if it cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    // Silence stderr (tests and benchmarks); captures and the file still get every line. Returns the
    // setting it replaces.
    static bool SetStderr(bool on);
    // Lines below this level stay off stderr (default Info: every line). Returns the level it replaces.
    static LogLevel SetConsoleLevel(LogLevel lowest);
};

// Collects every line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    bool Has(std::string_view exactLine) const;
    int Count(std::string_view fragment) const;
    // Index of the first line containing fragment at or after start, or -1.
    int Find(std::string_view fragment, int start = 0) const;
    void Clear() { lines.clear(); }
    std::string Joined() const;

private:
    friend class Log;
    std::vector<LogLine> lines;
    LogCapture* outer = nullptr;
};

} // namespace platform
