#include "velkora/platform/app/Logger.h"

#include <atomic>
#include <iostream>
#include <mutex>

#include "velkora/interface/VelkoraError.h"

namespace Velkora
{

namespace
{
// The log is the process's, as standard output is: its sink and level are
// configuration that callers set once, guarded so that threads may write.
struct Log
{
    std::mutex mutex;
    LogSink sink;
    std::atomic<int> level{LogWarning};
    bool atLineStart = true; //!< of standard output, as far as the log wrote it
};

Log& theLog()
{
    static Log log;
    return log;
}

void deliver(int kind, const std::string& text)
{
    Log& log = theLog();
    if (kind != LogProgress && kind > log.level.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> lock(log.mutex);
    if (log.sink) {
        log.sink(kind, text);
        return;
    }
    if (kind == LogProgress) {
        std::cout << text << std::flush;
        if (!text.empty()) {
            log.atLineStart = text.back() == '\n';
        }
    } else {
        // A line of its own, even after progress text that ends mid-line.
        std::cout << (log.atLineStart ? "" : "\n") << logLine(kind, text) << std::flush;
        log.atLineStart = true;
    }
}
} // namespace

std::string logLine(int kind, const std::string& message)
{
    return (kind == LogNote ? "Note: " : "Warning: ") + message + "\n";
}

void writelog_direct(const std::string& text)
{
    deliver(LogProgress, text);
}

void logWarning(const std::string& message)
{
    deliver(LogWarning, message);
}

void logNote(const std::string& message)
{
    deliver(LogNote, message);
}

void setLogLevel(int level)
{
    if (level < 0 || level > 2) {
        throw VelkoraError("setLogLevel", "The log level must be 0 (no messages), 1 (warnings) or 2 (warnings and "
                                          "notes), not {}.",
                           level);
    }
    theLog().level.store(level, std::memory_order_relaxed);
}

int logLevel()
{
    return theLog().level.load(std::memory_order_relaxed);
}

LogSink setLogSink(LogSink sink)
{
    Log& log = theLog();
    std::lock_guard<std::mutex> lock(log.mutex);
    LogSink previous = std::move(log.sink);
    log.sink = std::move(sink);
    return previous;
}

void _warn_deprecated(const std::string& method, const std::string& notice)
{
    logWarning(method + " is deprecated. " + notice);
}

} // namespace Velkora
