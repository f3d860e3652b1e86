/*
 * Routes each log line to three sinks in turn: stderr, subject to a switch and a lowest level,
 * then an optional append-mode file, then every live capture. The sinks and settings are
 * file-level state, and writing, changing a setting and creating or destroying a capture all take
 * one mutex. Captures form a linked list with the newest at the head, and their search methods
 * read only their own collected lines.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {
std::mutex gMutex;
bool gStderr = true;
LogLevel gConsoleLevel = LogLevel::Info;
std::ofstream gFile;
std::string gFilePath;
LogCapture* gCapture = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
    }
}
} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(gMutex);
    if (gStderr && level >= gConsoleLevel) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (gFile.is_open()) {
        gFile << Prefix(level) << text << '\n';
        // Flushing per line puts it in the file at once and lets the check below see a failed
        // write.
        gFile.flush();
        if (!gFile) { // a full disk, a device that takes nothing: say so once and carry on without it
            std::fprintf(stderr, "[error] cannot write the log file %s; the log goes on without it\n", gFilePath.c_str());
            gFile.close();
        }
    }
    // Nested captures each get their own copy, so an inner one hides nothing from the outer ones.
    for (LogCapture* c = gCapture; c; c = c->outer) c->lines.push_back({level, std::string(text)});
}

bool Log::SetFile(const std::filesystem::path& path) {
    std::lock_guard lock(gMutex);
    if (gFile.is_open()) gFile.close();
    if (path.empty()) return true;
    gFile.clear();
    gFile.open(path, std::ios::app);
    gFilePath = path.string();
    return gFile.is_open();
}

bool Log::SetStderr(bool on) {
    std::lock_guard lock(gMutex);
    return std::exchange(gStderr, on);
}

LogLevel Log::SetConsoleLevel(LogLevel lowest) {
    std::lock_guard lock(gMutex);
    return std::exchange(gConsoleLevel, lowest);
}

LogCapture::LogCapture() {
    std::lock_guard lock(gMutex);
    outer = gCapture;
    gCapture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(gMutex);
    // Captures nest like scopes; unlink wherever this one sits.
    for (LogCapture** p = &gCapture; *p; p = &(*p)->outer) {
        // Going through the pointer to the link handles the head and a middle entry alike, so
        // captures may end in any order.
        if (*p == this) {
            *p = outer;
            break;
        }
    }
}

bool LogCapture::Contains(std::string_view fragment) const { return Find(fragment) >= 0; }

bool LogCapture::Has(std::string_view exactLine) const {
    for (const auto& l : lines)
        if (l.text == exactLine) return true;
    return false;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::Find(std::string_view fragment, int start) const {
    // A negative start searches from the first line; one past the end finds nothing.
    for (int i = start < 0 ? 0 : start; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].text.find(fragment) != std::string::npos) return i;
    return -1;
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& l : lines) {
        out += l.text;
        out += '\n';
    }
    return out;
}

} // namespace platform
