/*
 * Sends log lines to one replaceable sink, or to standard error when none is set. Info, Warning
 * and Error all pass through Write, which holds the mutex while the sink runs, so a sink must not
 * log or call SetSink itself. LogCapture installs a sink that fills its store and puts the
 * previous one back at the end, so nested captures must end in reverse order.
 */
#include "engine/core/Logger.h"

#include <cstdio>
#include <mutex>

namespace kx {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

Logger::Sink& CurrentSink() {
    static Logger::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

void Logger::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Logger::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Logger::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Logger::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Logger::Sink Logger::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

struct LogCapture::Store {
    std::vector<Line> lines;
};

LogCapture::LogCapture() : store_(new Store) {
    previous_ = Logger::SetSink([s = store_](LogLevel level, std::string_view text) {
        // Needs no lock of its own: Write already holds the mutex that Lines and Clear take.
        s->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink must be replaced before the store is deleted, since the old one still points into
    // it.
    Logger::SetSink(std::move(previous_));
    delete store_;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(LogMutex());
    return store_->lines;
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : Lines()) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : Lines())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    store_->lines.clear();
}

}  // namespace kx
