/*
 * Adapts the library's per-thread error stack and process-wide log to plain C calls. The error
 * functions reach the calling thread's Messages through the Application instance. The log
 * functions wrap a C function pointer and its user pointer in a LogSink for setLogSink. The
 * writer's sink repeats the line handling that standard output gets, while the callback's sink
 * passes kind and text unchanged.
 */
#include "velkora/platform/app/app_capi.h"

#include <memory>
#include <string>

#include "velkora/interface/handleAllExceptions.h"
#include "velkora/interface/stringResult.h"
#include "velkora/platform/app/Application.h"
#include "velkora/platform/app/Logger.h"
#include "velkora/version.h"

using namespace Velkora;

namespace
{
Application::Messages& messages()
{
    // Goes through the arrow operator of m_threadMessages to reach the Messages object of the
    // calling thread.
    return *Application::Instance()->m_threadMessages.operator->();
}
} // namespace

extern "C" {

int app_errorCount(void)
{
    // The cast cannot overflow, since the stack holds at most 100 entries.
    return static_cast<int>(messages().errorCount());
}

int app_lastError(int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        // Returns the size needed for the whole text plus its NUL, whether or not it fit.
        return deliverString("app_lastError", messages().lastError(), buflen, buf);
    });
}

int app_popError(void)
{
    messages().popError();
    return static_cast<int>(messages().errorCount());
}

int app_clearErrors(void)
{
    messages().clearErrors();
    return 0;
}

int app_version(int buflen, char* buf)
{
    return guarded(-1, -999, [&]() -> int {
        return deliverString("app_version", VELKORA_VERSION_STRING, buflen, buf);
    });
}

int app_setLogWriter(velkora_LogWriter writer, void* userData)
{
    return guarded(-1, -999, [&]() -> int {
        if (writer == nullptr) {
            // An empty LogSink makes the log write to standard output again.
            setLogSink(LogSink());
        } else {
            // As standard output shows the log: a message on a line of its own.
            auto atLineStart = std::make_shared<bool>(true);
            // The flag is held through a shared_ptr captured by value, so every copy of this
            // std::function shares one flag. The logger calls the sink under its mutex, so the
            // flag changes one call at a time.
            setLogSink([writer, userData, atLineStart](int kind, const std::string& text) {
                if (kind == LogProgress) {
                    writer(text.c_str(), userData);
                    if (!text.empty()) {
                        *atLineStart = text.back() == '\n';
                    }
                } else {
                    // For example, progress text "iter 3" without a newline followed by the
                    // warning "x" reaches the writer as "\nWarning: x\n".
                    const std::string line = (*atLineStart ? "" : "\n") + logLine(kind, text);
                    writer(line.c_str(), userData);
                    *atLineStart = true;
                }
            });
        }
        return 0;
    });
}

int app_setLogCallback(velkora_LogCallback callback, void* data)
{
    return guarded(-1, -999, [&]() -> int {
        if (callback == nullptr) {
            setLogSink(LogSink());
        } else {
            // Warnings and notes arrive here without the "Warning: " or "Note: " prefix and
            // without a line break.
            setLogSink([callback, data](int kind, const std::string& text) { callback(kind, text.c_str(), data); });
        }
        return 0;
    });
}

int app_setLogLevel(int level)
{
    return guarded(-1, -999, [&]() -> int {
        // A level outside 0 to 2 throws VelkoraError, which guarded turns into -1, leaving the
        // stored level unchanged.
        setLogLevel(level);
        return 0;
    });
}

int app_logLevel(void)
{
    // No guard is needed, since this is only an atomic load.
    return logLevel();
}

} // extern "C"
